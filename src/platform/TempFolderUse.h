#pragma once

#include <memory>

namespace platform {

// One use of the user's temporary folder, counted across the user's processes. On Linux a process
// that is killed stops counting; on Windows it counts until every other has ended.
class TempFolderUse {
public:
    TempFolderUse();
    ~TempFolderUse();

    // Ends the use. True if it was the last: then no new one begins while this object lives, so
    // that the caller can clean up. False also when the system would not count.
    bool Leave();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
