// The settings that the stand-in for the handheld device's service library answers with.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Module.h"

class DeviceSettings {
public:
    // No device is selected, until Select.
    DeviceSettings();
    // Forgets the device.
    ~DeviceSettings();
    DeviceSettings(const DeviceSettings&) = delete;
    DeviceSettings& operator=(const DeviceSettings&) = delete;

    void Select();
    // The key of its file synchronisation, with the value "Disabled" when there is one.
    void SetFileSync(std::optional<uint32_t> disabled);
    void SetBriefcase(const char* path);

private:
    template <class Function>
    Function* Bind(const char* name) const;
    // The device's own key, open; created when asked.
    uint32_t OpenDevice(bool create) const;

    platform::Library library_;
};
