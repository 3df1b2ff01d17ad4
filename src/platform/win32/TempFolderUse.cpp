// Each use takes one unit from a named semaphore.
#include "platform/TempFolderUse.h"

#include <windows.h>

#include <optional>
#include <system_error>

#include "platform/ProcessObjects.h"

namespace platform {
namespace {

constexpr char kSemaphoreName[] = "TempPath";
constexpr char kGateName[] = "TempPath_Gate";
constexpr LONG kUnits = 100000;

}  // namespace

struct TempFolderUse::State {
    // Keeps newcomers out while the last user cleans up.
    bool CloseGate() {
        try {
            gate.emplace(kGateName);
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    std::unique_ptr<void, decltype(&CloseHandle)> semaphore{nullptr, &CloseHandle};
    bool holdsUnit = false;
    std::optional<ProcessMutexLock> gate;
};

TempFolderUse::TempFolderUse() : state_(std::make_unique<State>()) {
    state_->CloseGate();
    state_->semaphore.reset(CreateSemaphoreA(nullptr, kUnits, kUnits, kSemaphoreName));
    state_->holdsUnit = state_->semaphore &&
                        WaitForSingleObject(state_->semaphore.get(), INFINITE) == WAIT_OBJECT_0;
    state_->gate.reset();
}

TempFolderUse::~TempFolderUse() {
    Leave();
}

bool TempFolderUse::Leave() {
    if (!std::exchange(state_->holdsUnit, false)) return false;
    const bool guarded = state_->CloseGate();
    LONG before = 0;
    if (ReleaseSemaphore(state_->semaphore.get(), 1, &before) && before == kUnits - 1)
        return guarded;
    state_->gate.reset();
    return false;
}

}  // namespace platform
