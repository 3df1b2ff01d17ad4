// The connected handheld device, as its synchronisation service describes it.
#pragma once

#include "Corvane/host/ECeUtil.h"
#include "Corvane/text/Chaine.h"

class EActiveSyncDevice {
public:
    // The settings of the device that is selected now, in the service library's numbering.
    static constexpr uint32_t kSelectedDeviceService = 8;
    static constexpr char kFileSyncKey[] = "Objects\\File";
    static constexpr char kDisabledValue[] = "Disabled";
    static constexpr char kBriefcaseValue[] = "Briefcase Path";

    // Binds the service library, if the machine has it.
    EActiveSyncDevice() = default;
    virtual ~EActiveSyncDevice() = default;

    // The folder whose files the device synchronises; a relative one lies in the user's documents.
    // Empty without the service library, without a device or when it synchronises no files.
    Chaine GetBriefcasePath() const;

private:
    ECeUtil ceUtil_;
};
