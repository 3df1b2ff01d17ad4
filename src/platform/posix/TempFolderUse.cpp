// Each use is a shared lock on the user's temporary folder itself, which the kernel drops with its
// process. Only an exclusive lock shows that no other use is left.
#include "platform/TempFolderUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Folder.h"

namespace platform {

struct TempFolderUse::State {
    ~State() {
        if (folder >= 0) close(folder);
    }

    int folder = -1;
    bool counted = false;
    pid_t owner = getpid();
};

TempFolderUse::TempFolderUse() : state_(std::make_unique<State>()) {
    state_->folder = open(TempFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Blocks while the last user of before cleans up.
    state_->counted =
        state_->folder >= 0 && TEMP_FAILURE_RETRY(flock(state_->folder, LOCK_SH)) == 0;
}

TempFolderUse::~TempFolderUse() = default;

bool TempFolderUse::Leave(const std::function<bool()>& cleanUp) {
    // A forked child shares its parent's lock, and must leave it alone.
    if (!std::exchange(state_->counted, false) || state_->owner != getpid()) return false;
    flock(state_->folder, LOCK_UN);
    const bool last = flock(state_->folder, LOCK_EX | LOCK_NB) == 0;
    const bool cleaned = last && cleanUp();
    close(std::exchange(state_->folder, -1));
    return cleaned;
}

}  // namespace platform
