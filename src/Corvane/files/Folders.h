// Testing, creating and deleting folders by their path texts.
#pragma once

#include "Corvane/text/Chaine.h"
#include "platform/Folder.h"

// Whether the path names a file, a folder or the root of a volume.
bool PathExists(const char* path);

// Whether the path names a folder or a share. "X:", and any text that ends with a backslash, is
// taken to without a look at the disk.
bool FolderPathExists(const char* path);

// Both create the folder and its missing parents, and are true when it exists afterwards. What was
// created before a failure stays. CreateFolderTree normalises the path first.
bool CreateFolderPath(const Chaine& folder, const platform::SecurityAttributes* security = nullptr);
bool CreateFolderTree(const char* path, const platform::SecurityAttributes* security = nullptr);

enum class TopFolder { Keep, Remove };
enum class OnFailure { Stop, AskToRetry };

// Deletes all that the folder holds, read-only or not. A link or junction is removed and never
// followed; when it is the folder itself and that is kept, nothing is done. Stops at the first
// entry that stays, and is then false; true for an absent folder.
bool DeleteFolderTreeEx(const Chaine& folder, TopFolder top, OnFailure onFailure);

inline bool DeleteFolderTree(const Chaine& folder, TopFolder top) {
    return DeleteFolderTreeEx(folder, top, OnFailure::Stop);
}

inline Chaine JoinPathWithText(const Chaine& folder, const char* name) {
    return Chaine::JoinPaths(folder, name);
}
