// Each use takes one unit from a named semaphore; a named mutex keeps newcomers out while the last
// user cleans up.
#include "platform/TempFolderUse.h"

#include <windows.h>

#include <optional>
#include <system_error>
#include <utility>

#include "platform/ProcessObjects.h"

namespace platform {
namespace {

constexpr char kSemaphoreName[] = "TempPath";
constexpr char kGateName[] = "TempPath_Gate";
constexpr LONG kUnits = 100000;

// Empty when the system refuses the mutex: then the caller goes on unguarded.
std::optional<ProcessMutexLock> CloseGate() {
    try {
        return std::optional<ProcessMutexLock>(std::in_place, kGateName);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace

struct TempFolderUse::State {
    // The count of units there were before this one came back.
    std::optional<LONG> GiveUnitBack() {
        LONG before = 0;
        if (!std::exchange(holdsUnit, false) || !ReleaseSemaphore(semaphore.get(), 1, &before)) {
            return std::nullopt;
        }
        return before;
    }

    std::unique_ptr<void, decltype(&CloseHandle)> semaphore{nullptr, &CloseHandle};
    bool holdsUnit = false;
};

TempFolderUse::TempFolderUse() : state_(std::make_unique<State>()) {
    const auto gate = CloseGate();
    state_->semaphore.reset(CreateSemaphoreA(nullptr, kUnits, kUnits, kSemaphoreName));
    state_->holdsUnit = state_->semaphore &&
                        WaitForSingleObject(state_->semaphore.get(), INFINITE) == WAIT_OBJECT_0;
}

TempFolderUse::~TempFolderUse() {
    state_->GiveUnitBack();
}

bool TempFolderUse::Leave(const std::function<bool()>& cleanUp) {
    if (!state_->holdsUnit) return false;
    // Without the gate, a newcomer could find its folder deleted under it: better leave it behind.
    const auto gate = CloseGate();
    const auto before = state_->GiveUnitBack();
    return gate && before == kUnits - 1 && cleanUp();
}

}  // namespace platform
