#include "connector/context/CNUVMbAPIInfos.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/EActiveSyncDevice.h"
#include "Corvane/host/ERegistryKey.h"
#include "connector/context/CMibeloURLs.h"
#include "connector/service/CMibSite.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "platform/Locale.h"
#include "platform/ModuleVersion.h"

namespace {

constexpr char kSettingsKey[] = "NUVMbAPI\\Settings";
constexpr char kInterfaceURLValue[] = "InterfaceURL";
constexpr char kBackupURLValue[] = "InterfaceURLBackup";
constexpr char kCarbonDirValue[] = "CarbonDir";
constexpr char kHandheldSubfolder[] = "NUV";

// Basic with the user's name, and the NTLM or Negotiate exchange when the proxy asks for one.
constexpr uint32_t kProxyAuthenticationAny = 0;

// The boxes that a block without sizes gets. The gateway and the handheld show smaller pictures.
constexpr CSize kSmallBox{100, 100};
constexpr CSize kBigBox{300, 300};
constexpr CSize kSmallBoxCompact{50, 50};
constexpr CSize kBigBoxCompact{240, 240};

// A text of the host's block, which need not end within its field.
template <size_t Size>
Chaine FieldText(const char (&field)[Size]) {
    return Chaine(std::string_view(field, strnlen(field, Size)));
}

NUVMbAPIInitParams CopyOfBlock(const NUVMbAPIInitParams& params) {
    NUVMbAPIInitParams copy{};
    std::memcpy(&copy, &params, std::min<size_t>(params.byteCount, sizeof copy));
    return copy;
}

bool HasCompactBoxes(MibSiteKind kind) {
    return kind == MIB_SITE_GATEWAY || kind == MIB_SITE_HANDHELD;
}

// A size without the other one is no box.
CSize BoxOf(uint32_t width, uint32_t height, CSize byDefault) {
    if (width == 0 || height == 0) return byDefault;
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

Chaine WholeText(const EInetURL& url) {
    Chaine text;
    return url.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included);
}

EInetURL ReadURL(const ERegistryKey& settings, const char* name, const Chaine& byDefault) {
    return EInetURL(settings.GetValue(name).ReadText(byDefault, ERegistryValue::Expand::Yes));
}

}  // namespace

CNUVMbAPIInfos::CNUVMbAPIInfos(const NUVMbAPIInitParams& params)
    : params_(CopyOfBlock(params)),
      proxy_(params_.useSystemProxy != 0 ? EHTTPProxy::ReadSystem::Yes
                                         : EHTTPProxy::ReadSystem::No) {
    if (!HasAppShortName()) SetAppShortName(GetProductName());

    // A handheld is reached through its folder: there is no server to look up.
    if (params_.siteKind == MIB_SITE_HANDHELD) {
        siteMode_ = MIB_SITE_HANDHELD;
    } else {
        const CMibeloURLs& table = CMibeloURLs::Instance();
        const ERegistryKey settings(kSettingsKey, RegistryRootCode::kMachineCompany);
        const Chaine byDefault = WholeText(table.Lookup({.kind = params_.siteKind}));
        interfaceURL_ = ReadURL(settings, kInterfaceURLValue, byDefault);
        backupURL_ = ReadURL(settings, kBackupURLValue, byDefault);
        carbonDir_ =
            settings.GetValue(kCarbonDirValue).ReadText(Chaine(), ERegistryValue::Expand::Yes);
        siteMode_ = table.GetKind(interfaceURL_);
    }

    if (params_.useSystemProxy == 0) {
        proxy_.SetServer(FieldText(params_.proxyServer), params_.proxyPort);
        proxy_.SetUser(FieldText(params_.proxyUser));
        proxy_.SetPassword(FieldText(params_.proxyPassword));
        proxy_.SetAuthenticationKind(kProxyAuthenticationAny);
    }

    const bool compact = HasCompactBoxes(params_.siteKind);
    imageBoxes_.Set(MIB_IMAGE_SMALL, BoxOf(params_.smallBoxWidth, params_.smallBoxHeight,
                                           compact ? kSmallBoxCompact : kSmallBox));
    imageBoxes_.Set(MIB_IMAGE_BIG, BoxOf(params_.bigBoxWidth, params_.bigBoxHeight,
                                         compact ? kBigBoxCompact : kBigBox));

    if (params_.language == MIB_LANG_USER_DEFAULT) params_.language = UserMibLangID();
}

CNUVMbAPIInfos::~CNUVMbAPIInfos() = default;

void CNUVMbAPIInfos::SetError(int32_t code, const Chaine& text) {
    // Both parts change together, or neither does.
    Chaine message = text;
    if (message.IsEmpty() && code > 0) {
        message = Chaine(static_cast<Message>(code), GetResourceModule());
    }
    lastErrorText_ = std::move(message);
    lastErrorCode_ = code;
}

void CNUVMbAPIInfos::SetError(const EInetException& failure) {
    SetError(failure.GetCode(), failure.GetMessage());
}

void CNUVMbAPIInfos::ReportProgress(uint32_t step, uint32_t doneLow, uint32_t doneHigh,
                                    uint32_t totalLow, uint32_t totalHigh) {
    if (params_.progress == nullptr) return;
    const NMABool goOn =
        params_.progress(step, doneLow, doneHigh, totalLow, totalHigh, params_.callerValue);
    // The end of an exchange cannot be cancelled any more.
    if (goOn == 0 && step != MIB_STEP_ENDED) throw EInetCancelException();
}

CSize CNUVMbAPIInfos::GetImageBox(MibImageType kind) const {
    const CSize* box = imageBoxes_.Lookup(kind);
    return box != nullptr ? *box : imageBoxes_.Get(MIB_IMAGE_SMALL);
}

Chaine CNUVMbAPIInfos::GetHostVersionText() const {
    const uint32_t build = params_.versionBuild;
    const uint32_t revision = params_.versionRevision;
    Chaine text;
    text.Format("%u.%u", static_cast<uint32_t>(params_.versionMajor),
                static_cast<uint32_t>(params_.versionMinor));
    if (build != 0 || revision != 0) text.Append(Chaine().Format(".%u", build));
    if (revision != 0) text.Append(Chaine().Format(".%u", revision));
    return text;
}

Chaine CNUVMbAPIInfos::GetProductName() const {
    return FieldText(params_.productName);
}

Chaine CNUVMbAPIInfos::GetReportEmail() const {
    return FieldText(params_.reportEmail);
}

CMibSite CNUVMbAPIInfos::GetSite() const {
    return {FieldText(params_.siteName), FieldText(params_.sitePassword)};
}

int32_t ReadSettingNumber(const char* name, int32_t byDefault) {
    const ERegistryKey settings(kSettingsKey, RegistryRootCode::kMachineCompany);
    return settings.GetValue(name).ReadNumber(byDefault);
}

Chaine GetHandheldFolder() {
    const Chaine briefcase = EActiveSyncDevice().GetBriefcasePath();
    return briefcase.IsEmpty() ? briefcase : briefcase.CombinePath(kHandheldSubfolder);
}

NUVMbAPIInitParams MakeInitParams(const Chaine& siteName, const Chaine& sitePassword,
                                  const Chaine& productName) {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    productName.CopyToBuffer(params.productName, sizeof params.productName, '\0');
    Chaine().LoadExePath().CopyToBuffer(params.hostPath, sizeof params.hostPath, '\0');
    if (const auto version = platform::ModuleProductVersion(nullptr)) {
        params.versionMajor = version->major;
        params.versionMinor = version->minor;
        params.versionBuild = version->build;
        params.versionRevision = version->revision;
    }
    params.siteKind = MIB_SITE_SHOP;
    siteName.CopyToBuffer(params.siteName, sizeof params.siteName, '\0');
    sitePassword.CopyToBuffer(params.sitePassword, sizeof params.sitePassword, '\0');
    params.useSystemProxy = 1;
    params.language = UserMibLangID();
    return params;
}

MibLangID ToMibLangID(uint16_t windowsLanguage) {
    using platform::PrimaryLanguage;
    switch (platform::PrimaryLanguageOf(windowsLanguage)) {
        case PrimaryLanguage::French: return MIB_LANG_FRENCH;
        case PrimaryLanguage::Spanish: return MIB_LANG_SPANISH;
        case PrimaryLanguage::German: return MIB_LANG_GERMAN;
        default: return MIB_LANG_OTHER;
    }
}

MibLangID UserMibLangID() {
    // A language identifier is the low word of its locale's.
    return ToMibLangID(
        static_cast<uint16_t>(platform::ResolveLcid(platform::kUserDefaultLcid) & UINT16_MAX));
}
