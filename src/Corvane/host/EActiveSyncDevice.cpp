#include "Corvane/host/EActiveSyncDevice.h"

#include <algorithm>

namespace {

// What the service's settings store gives a path: the longest path and its terminator, and one.
constexpr uint32_t kPathBufferSize = 262;
constexpr uint32_t kEnabled = 0;
constexpr uint32_t kDisabled = 1;

}  // namespace

Chaine EActiveSyncDevice::GetBriefcasePath() const {
    using Opening = ECeUtil::Opening;
    Chaine result;
    ECeUtil::Key device = 0;
    if (ceUtil_.CeSvcOpen(kSelectedDeviceService, "", Opening::ExistingOnly, &device) < 0) {
        return result;
    }

    // Files count as not synchronised unless the device says otherwise.
    uint32_t disabled = kDisabled;
    ECeUtil::Key files = 0;
    if (ceUtil_.CeSvcOpenEx(device, kFileSyncKey, Opening::ExistingOnly, &files) >= 0) {
        if (ceUtil_.CeSvcGetDword(files, kDisabledValue, &disabled) < 0) disabled = kDisabled;
        ceUtil_.CeSvcClose(files);
    }

    char path[kPathBufferSize] = {};
    if (disabled == kEnabled &&
        ceUtil_.CeSvcGetString(device, kBriefcaseValue, path, kPathBufferSize) >= 0) {
        result.Assign(std::string_view(path, std::ranges::find(path, '\0') - path));
    }

    // Without a documents folder the path stays as the device gave it.
    Chaine documents;
    if (!result.IsEmpty() && !result.IsAbsolutePath() &&
        !documents.LoadMyDocumentsFolder().IsEmpty()) {
        if (result.StartsWith("\\")) {
            documents.RemoveTrailingSeparator();
            result = documents + result;
        } else {
            result = documents.CombinePath(result);
        }
    }

    ceUtil_.CeSvcClose(device);
    return result;
}
