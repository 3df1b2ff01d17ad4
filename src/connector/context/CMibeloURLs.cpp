#include "connector/context/CMibeloURLs.h"

#include <string_view>

#include "Corvane/host/SpecialNUVPath.h"
#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "inet/EInetException.h"
#include "inet/streams/Charset.h"
#include "xml/EXMLReader.h"

namespace {

// The hosts are the installation's: the build sets them.
constexpr char kShopHost[] = NUV_SHOP_HOST;
constexpr char kGatewayHost[] = NUV_GATEWAY_HOST;
constexpr char kGatewayBackupHost[] = NUV_GATEWAY_BACKUP_HOST;
constexpr char kInvoicingHost[] = NUV_INVOICING_HOST;

constexpr uint8_t kMain = 0;
constexpr uint8_t kBackup = 1;
constexpr uint8_t kLive = 0;
constexpr uint8_t kTest = 1;

struct BuiltInRow {
    CMibeloURLs::sInfo key;
    const char* host;
    const char* path;
};

constexpr BuiltInRow kBuiltInRows[] = {
    {{MIB_SITE_SHOP, kMain, kLive}, kShopHost, "/XMLInterface.asp"},
    {{MIB_SITE_GATEWAY, kMain, kLive}, kGatewayHost, "/flux/echange.php"},
    {{MIB_SITE_GATEWAY, kBackup, kLive}, kGatewayBackupHost, "/flux/echange.php"},
    {{MIB_SITE_INVOICING_RVD, kMain, kLive},
     kInvoicingHost,
     "/facture/importtradov/xmlmakeRvd.asp"},
    {{MIB_SITE_INVOICING_DIR_WEB, kMain, kLive},
     kInvoicingHost,
     "/facture/importtradov/xmlmakedir_web.asp"},
    {{MIB_SITE_INVOICING_DIR, kMain, kLive},
     kInvoicingHost,
     "/facture/importtradov/xmlmakedir.asp"},
    {{MIB_SITE_INVOICING_RVD, kMain, kTest},
     kInvoicingHost,
     "/facturetest/importtradov/xmlmakeRvd.asp"},
    {{MIB_SITE_INVOICING_DIR_WEB, kMain, kTest},
     kInvoicingHost,
     "/facturetest/importtradov/xmlmakedir_web.asp"},
    {{MIB_SITE_INVOICING_DIR, kMain, kTest},
     kInvoicingHost,
     "/facturetest/importtradov/xmlmakedir.asp"},
};

constexpr struct {
    const char* name;
    MibSiteKind kind;
} kServerNames[] = {
    {"Mibelo", MIB_SITE_SHOP},
    {"Lunado", MIB_SITE_GATEWAY},
    {"NUVRvdOrders", MIB_SITE_INVOICING_RVD},
    {"NUVDirOrders", MIB_SITE_INVOICING_DIR_WEB},
    {"NUVPellio", MIB_SITE_INVOICING_DIR},
};

// Empty when the program has no parameter folder: a file is never looked for in the current one.
Chaine PathOfTableFile() {
    const Chaine folder = SpecialNUVPath::GetPath(FolderRole::AppParamsRoot, PathMode::Existing);
    return folder.IsEmpty() ? folder : folder.CombinePath(CMibeloURLs::kFileName);
}

}  // namespace

const CMibeloURLs& CMibeloURLs::Instance() {
    static const CMibeloURLs table(PathOfTableFile());
    return table;
}

CMibeloURLs::CMibeloURLs(const Chaine& path) {
    try {
        if (!path.IsEmpty() && path.FileExists() && ReadFile(path)) return;
    } catch (const EInetException&) {
        // A damaged file is no error for the host. The reader fails before any row is taken, so
        // none of the file's rows stands beside the built-in ones.
    }
    AddBuiltInRows();
}

void CMibeloURLs::Add(const sInfo& key, const EInetURL& url) {
    urls_.Set(key, url);
    kinds_.Set(url, key);
}

const EInetURL& CMibeloURLs::Lookup(const sInfo& key) const {
    static const EInetURL none;
    if (const EInetURL* url = urls_.Lookup(key)) return *url;
    const EInetURL* live = urls_.Lookup({.kind = key.kind, .backup = key.backup, .test = kLive});
    return live != nullptr ? *live : none;
}

uint32_t CMibeloURLs::GetKind(const EInetURL& url) const {
    if (const sInfo* key = kinds_.Lookup(url)) return key->kind;
    if (!url.IsFile()) return MIB_SITE_UNKNOWN;

    const Chaine folder = GetHandheldFolder();
    Chaine path;
    url.GetFullPath(path, EInetURL::PathForm::LocalFile);
    return !folder.IsEmpty() && path.IsInFolder(folder) ? MIB_SITE_HANDHELD : MIB_SITE_UNKNOWN;
}

uint32_t CMibeloURLs::KindOfServer(const Chaine& server) {
    for (const auto& [name, kind] : kServerNames) {
        if (server.EqualsNoCase(name)) return kind;
    }
    return static_cast<uint32_t>(server.ToInt());
}

void CMibeloURLs::AddBuiltInRows() {
    for (const auto& [key, host, path] : kBuiltInRows) {
        Add(key, EInetURL(Chaine("http://") + host + path));
    }
}

bool CMibeloURLs::ReadFile(const Chaine& path) {
    EXMLReader reader;
    const EXMLElement* root = reader.Read(path, static_cast<uint32_t>(Charset::Undecided));
    if (root == nullptr) return false;

    const Chaine rowName(kRowName);
    for (uint32_t i = 0, count = root->CountChildren(rowName); i < count; ++i) {
        const EXMLElement& row = root->FindChild(rowName, static_cast<int32_t>(i));
        const EVariant* server = row.FindAttribute(kServerAttribute);
        const EVariant* url = row.FindAttribute(kURLAttribute);
        const EVariant* test = row.FindAttribute(kTestAttribute);
        const EVariant* backup = row.FindAttribute(kBackupAttribute);
        if (server == nullptr || url == nullptr || test == nullptr || backup == nullptr) continue;

        Add({.kind = KindOfServer(server->ToChaine()),
             .backup = backup->ToBool() ? kBackup : kMain,
             .test = test->ToBool() ? kTest : kLive},
            EInetURL(url->ToChaine()));
    }
    return true;
}
