#include "support/DeviceSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Corvane/host/EActiveSyncDevice.h"

namespace {

using Key = uint32_t;
using Open = int32_t NUV_WINAPI(uint32_t service, const char* path, int32_t create, Key* key);
using OpenEx = int32_t NUV_WINAPI(Key parent, const char* path, int32_t create, Key* key);
using Close = int32_t NUV_WINAPI(Key key);
using Delete = int32_t NUV_WINAPI(Key key);
using SetDword = int32_t NUV_WINAPI(Key key, const char* name, uint32_t value);
using SetString = int32_t NUV_WINAPI(Key key, const char* name, const char* value);

constexpr int32_t kCreate = 1;
constexpr int32_t kExistingOnly = 0;

}  // namespace

DeviceSettings::DeviceSettings() : library_(platform::Library::Load(ECeUtil::kLibraryName)) {
    EXPECT_TRUE(library_) << "the stand-in service library is missing";
    if (!library_) return;
    // What an earlier test left.
    if (const Key device = OpenDevice(false)) {
        Bind<Delete>("CeSvcDelete")(device);
        Bind<Close>("CeSvcClose")(device);
    }
}

DeviceSettings::~DeviceSettings() {
    if (!library_) return;
    if (const Key device = OpenDevice(false)) {
        Bind<Delete>("CeSvcDelete")(device);
        Bind<Close>("CeSvcClose")(device);
    }
}

template <class Function>
Function* DeviceSettings::Bind(const char* name) const {
    auto* function = reinterpret_cast<Function*>(platform::FindExport(library_.Get(), name));
    if (!function) throw std::logic_error(std::string("the stand-in lacks ") + name);
    return function;
}

Key DeviceSettings::OpenDevice(bool create) const {
    Key device = 0;
    const int32_t result = Bind<Open>("CeSvcOpen")(EActiveSyncDevice::kSelectedDeviceService, "",
                                                   create ? kCreate : kExistingOnly, &device);
    return result < 0 ? 0 : device;
}

void DeviceSettings::Select() {
    Bind<Close>("CeSvcClose")(OpenDevice(true));
}

void DeviceSettings::SetFileSync(std::optional<uint32_t> disabled) {
    const Key device = OpenDevice(true);
    Key files = 0;
    ASSERT_GE(Bind<OpenEx>("CeSvcOpenEx")(device, EActiveSyncDevice::kFileSyncKey, kCreate, &files),
              0);
    if (disabled) {
        EXPECT_GE(
            Bind<SetDword>("CeSvcSetDword")(files, EActiveSyncDevice::kDisabledValue, *disabled),
            0);
    }
    Bind<Close>("CeSvcClose")(files);
    Bind<Close>("CeSvcClose")(device);
}

void DeviceSettings::SetBriefcase(const char* path) {
    const Key device = OpenDevice(true);
    EXPECT_GE(Bind<SetString>("CeSvcSetString")(device, EActiveSyncDevice::kBriefcaseValue, path),
              0);
    Bind<Close>("CeSvcClose")(device);
}
