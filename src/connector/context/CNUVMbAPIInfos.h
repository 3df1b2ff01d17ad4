// The API context: what InitNUVMbAPI returns to the host, and what every engine reports to.
#pragma once

#include <cstdint>

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/context/CSize.h"
#include "inet/EInetURL.h"
#include "inet/http/EInetProxy.h"

class CMibSite;
class EInetException;
enum class Message : uint32_t;

// The settings of one shop connection, fixed when it is made, and its last error, which each
// failure overwrites and no success clears. Serves one thread at a time.
class CNUVMbAPIInfos {
public:
    // Takes min(byteCount, sizeof) bytes of the block and zeros for the rest, then reads the
    // registry and the URL table (except in handheld mode), sets up the proxy and the picture
    // boxes. The caller has checked the block. Throws what the layers below throw.
    explicit CNUVMbAPIInfos(const NUVMbAPIInitParams& params);
    CNUVMbAPIInfos(const CNUVMbAPIInfos&) = delete;
    CNUVMbAPIInfos& operator=(const CNUVMbAPIInfos&) = delete;
    virtual ~CNUVMbAPIInfos();

    // ---- The last error

    // code := `code`; text := `text`, or the string-table text of `code` in the user's language
    // when `text` is empty.
    void SetError(int32_t code, const Chaine& text);
    void SetError(Message id) { SetError(static_cast<int32_t>(id), Chaine()); }
    // The code and text of a failure, as SetError takes them.
    void SetError(const EInetException& failure);
    int32_t GetLastErrorCode() const { return lastErrorCode_; }
    const Chaine& GetLastErrorText() const { return lastErrorText_; }

    // ---- Progress

    // Calls the host's callback, when it has one, with the caller's value. An answer of 0 at any
    // step but MIB_STEP_ENDED throws EInetCancelException.
    void ReportProgress(uint32_t step, uint32_t doneLow, uint32_t doneHigh, uint32_t totalLow,
                        uint32_t totalHigh);

    // ---- Settings

    const NUVMbAPIInitParams& GetParams() const { return params_; }
    const EInetURL& GetInterfaceURL() const { return interfaceURL_; }
    const EInetURL& GetBackupURL() const { return backupURL_; }
    // Empty when no copies of the traffic are wanted.
    const Chaine& GetCarbonDir() const { return carbonDir_; }
    const EHTTPProxy& GetProxy() const { return proxy_; }
    // A MibSiteKind: the kind of the interface URL, or MIB_SITE_HANDHELD.
    uint32_t GetSiteMode() const { return siteMode_; }
    // A MibLangID, never MIB_LANG_USER_DEFAULT.
    int32_t GetLanguage() const { return params_.language; }
    // The box of a picture kind; a kind without a box of its own gets the small one's.
    CSize GetImageBox(MibImageType kind) const;
    // "major.minor", then ".build" when build or revision is not 0, then ".revision" when it is
    // not 0.
    Chaine GetHostVersionText() const;
    Chaine GetProductName() const;
    Chaine GetReportEmail() const;
    // The site name and password of the block.
    CMibSite GetSite() const;

private:
    NUVMbAPIInitParams params_;
    EInetURL interfaceURL_;
    EInetURL backupURL_;
    Chaine carbonDir_;
    int32_t lastErrorCode_ = 0;
    Chaine lastErrorText_;
    EHTTPProxy proxy_;
    uint32_t siteMode_ = MIB_SITE_SHOP;
    FSortedMap<MibImageType, CSize> imageBoxes_;
};

// The number `name` of the library's settings key, or `byDefault` when it has none.
int32_t ReadSettingNumber(const char* name, int32_t byDefault);

// The handheld device's synchronised folder with the subfolder "NUV"; empty when no device gives
// a folder.
Chaine GetHandheldFolder();

// What FillInitNUVMbAPI gives, with the count of the whole block: the program's path and product
// version, the three texts cut to their fields, the system's proxy and the user's language.
NUVMbAPIInitParams MakeInitParams(const Chaine& siteName, const Chaine& sitePassword,
                                  const Chaine& productName);

// The MibLangID of a Windows language identifier, by its primary language; MIB_LANG_OTHER for any
// language but French, Spanish and German.
MibLangID ToMibLangID(uint16_t windowsLanguage);
// That of the user's default language.
MibLangID UserMibLangID();
