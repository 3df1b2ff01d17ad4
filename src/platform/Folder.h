#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace platform {

// The system's own description of who may use a new folder: SECURITY_ATTRIBUTES on Windows, a
// mode_t on Linux. Null gives the default.
struct SecurityAttributes;

Error CreateFolder(const char* path, const SecurityAttributes* security);

// Whether the path, which ends with a separator, is the root of a volume or share that is there.
bool VolumeExists(const char* root);

// The user's folder for temporary files, with a separator at the end; empty when there is none.
std::string TempFolder();

// A folder opened to be emptied. Its entries are reached by their bare names, whatever characters
// those hold, and no link or junction is ever followed.
class Folder {
public:
    enum class Kind { File, Folder, Link };

    struct Entry {
        std::string name;
        Kind kind;
    };

    // The current folder, whose entries may be named by any path text.
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The entry that a path text without a trailing separator names in the current folder.
    [[nodiscard]] static Error Locate(const char* path, Entry& entry);

    // Becomes the sub-folder `entry` of `parent`.
    [[nodiscard]] Error Open(const Folder& parent, const Entry& entry);

    // Every entry but "." and "..".
    [[nodiscard]] Error List(std::vector<Entry>& entries) const;

    // Removes a file, a link or an empty folder, read-only or not.
    [[nodiscard]] Error Remove(const Entry& entry) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
