#pragma once

#include <functional>
#include <memory>

namespace platform {

// One use of the user's temporary folder, counted across the user's processes, whichever program
// they run. On Linux a process that is killed stops counting; on Windows it counts until every
// other has ended. A new use waits while the last one cleans up.
class TempFolderUse {
public:
    TempFolderUse();
    // Ends the use if Leave has not.
    ~TempFolderUse();
    TempFolderUse(const TempFolderUse&) = delete;
    TempFolderUse& operator=(const TempFolderUse&) = delete;

    // Ends the use. When it was the last, runs `cleanUp` before any new use can begin and returns
    // its answer; otherwise false, also when the system would not count or the use has ended.
    bool Leave(const std::function<bool()>& cleanUp);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
