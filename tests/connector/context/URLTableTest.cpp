#include <gtest/gtest.h>

#include <string>

#include "NUVMbAPI.h"
#include "connector/context/CMibeloURLs.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using sInfo = CMibeloURLs::sInfo;

constexpr uint8_t kBackup = 1;
constexpr uint8_t kTest = 1;

constexpr char kShopURL[] = "http://" NUV_SHOP_HOST "/XMLInterface.asp";

Chaine TextOf(const EInetURL& url) {
    Chaine text;
    return url.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included);
}

// The table of a file of that content, or of no file for null.
CMibeloURLs TableOf(const support::ScratchFolder& folder, const char* content) {
    const std::string path = content ? folder.AddFile(CMibeloURLs::kFileName, content)
                                     : folder.PathOf(CMibeloURLs::kFileName);
    return CMibeloURLs(Chaine(path.c_str()));
}

void ExpectBuiltInRows(const CMibeloURLs& table) {
    EXPECT_EQ(TextOf(table.Lookup({.kind = MIB_SITE_SHOP})), kShopURL);
    EXPECT_EQ(table.GetKind(EInetURL(kShopURL)), MIB_SITE_SHOP);
}

TEST(URLTable, WithoutAFileTheBuiltInRowsServe) {
    const support::ScratchFolder folder;
    const CMibeloURLs table = TableOf(folder, nullptr);
    const struct {
        sInfo key;
        const char* url;
    } lookups[] = {
        {{MIB_SITE_SHOP}, kShopURL},
        {{MIB_SITE_GATEWAY}, "http://" NUV_GATEWAY_HOST "/flux/echange.php"},
        {{MIB_SITE_GATEWAY, kBackup}, "http://" NUV_GATEWAY_BACKUP_HOST "/flux/echange.php"},
        // Without a test server of its own, a kind has its live one.
        {{MIB_SITE_GATEWAY, kBackup, kTest}, "http://" NUV_GATEWAY_BACKUP_HOST "/flux/echange.php"},
        {{MIB_SITE_INVOICING_RVD},
         "http://" NUV_INVOICING_HOST "/facture/importtradov/xmlmakeRvd.asp"},
        {{MIB_SITE_INVOICING_RVD, 0, kTest},
         "http://" NUV_INVOICING_HOST "/facturetest/importtradov/xmlmakeRvd.asp"},
        {{MIB_SITE_INVOICING_DIR_WEB, 0, kTest},
         "http://" NUV_INVOICING_HOST "/facturetest/importtradov/xmlmakedir_web.asp"},
        {{MIB_SITE_INVOICING_DIR},
         "http://" NUV_INVOICING_HOST "/facture/importtradov/xmlmakedir.asp"},
        {{MIB_SITE_SHOP, kBackup}, ""},
        {{MIB_SITE_HANDHELD}, ""},
    };
    for (const auto& [key, url] : lookups) {
        EXPECT_EQ(TextOf(table.Lookup(key)), url)
            << key.kind << " " << int{key.backup} << " " << int{key.test};
    }

    const struct {
        const char* url;
        uint32_t kind;
    } kinds[] = {
        {kShopURL, MIB_SITE_SHOP},
        // The default port is no port, and letter case does not count in the host.
        {"http://" NUV_SHOP_HOST ":80/XMLInterface.asp", MIB_SITE_SHOP},
        {"HTTP://" NUV_GATEWAY_BACKUP_HOST "/flux/echange.php", MIB_SITE_GATEWAY},
        {"http://" NUV_INVOICING_HOST "/facturetest/importtradov/xmlmakedir.asp",
         MIB_SITE_INVOICING_DIR},
        {"http://" NUV_SHOP_HOST ":8080/XMLInterface.asp", MIB_SITE_UNKNOWN},
        {"http://elsewhere.invalid/", MIB_SITE_UNKNOWN},
        {"C:\\Orders\\in.xml", MIB_SITE_UNKNOWN},
        {"", MIB_SITE_UNKNOWN},
    };
    for (const auto& [url, kind] : kinds) {
        EXPECT_EQ(table.GetKind(EInetURL(url)), kind) << url;
    }
}

TEST(URLTable, TheProcesssTableHasNoFileBesideTheProgram) {
    ExpectBuiltInRows(CMibeloURLs::Instance());
    EXPECT_EQ(&CMibeloURLs::Instance(), &CMibeloURLs::Instance());
}

TEST(URLTable, TheRowsOfTheFileReplaceTheBuiltInOnes) {
    const support::ScratchFolder folder;
    const CMibeloURLs table = TableOf(folder, R"(<?xml version="1.0" encoding="UTF-8"?>
<urls>
  <itf server="lunado" url="http://gw.invalid/in" istest="0" isbackup="1"/>
  <itf server=" 5 13" url="http://numbered.invalid/x" istest="1" isbackup="0"/>
  <itf server="MIBELO" url="http://same.invalid/" istest="0" isbackup="0"/>
  <itf server="NUVPellio" url="http://SAME.invalid:80/" istest="0" isbackup="0"/>
  <itf server="NUVRvdOrders" url="http://lacking.invalid/" istest="0"/>
  <interface server="NUVDirOrders" url="http://other-name.invalid/" istest="0" isbackup="0"/>
</urls>
)");
    const struct {
        sInfo key;
        const char* url;
    } lookups[] = {
        {{MIB_SITE_GATEWAY, kBackup}, "http://gw.invalid/in"},
        {{MIB_SITE_GATEWAY}, ""},
        {{513, 0, kTest}, "http://numbered.invalid/x"},
        {{513}, ""},
        {{MIB_SITE_SHOP}, "http://same.invalid/"},
        {{MIB_SITE_INVOICING_DIR}, "http://SAME.invalid/"},
        {{MIB_SITE_INVOICING_RVD}, ""},
        {{MIB_SITE_INVOICING_DIR_WEB}, ""},
    };
    for (const auto& [key, url] : lookups) {
        EXPECT_EQ(TextOf(table.Lookup(key)), url) << key.kind << " " << int{key.backup};
    }

    const struct {
        const char* url;
        uint32_t kind;
    } kinds[] = {
        {"http://gw.invalid/in", MIB_SITE_GATEWAY},
        {"http://numbered.invalid/x", 513},
        // Of two rows with one URL, the later tells its kind.
        {"http://same.invalid/", MIB_SITE_INVOICING_DIR},
        {"http://lacking.invalid/", MIB_SITE_UNKNOWN},
        {"http://other-name.invalid/", MIB_SITE_UNKNOWN},
        {kShopURL, MIB_SITE_UNKNOWN},
    };
    for (const auto& [url, kind] : kinds) {
        EXPECT_EQ(table.GetKind(EInetURL(url)), kind) << url;
    }
}

TEST(URLTable, AFileThatCannotBeReadGivesTheBuiltInRowsAlone) {
    const char* contents[] = {
        "",
        "not a document",
        R"(<urls><itf server="513" url="http://early.invalid/" istest="0" isbackup="0"/></urls>)",
        R"(<?xml version="1.0"?><urls><itf server="513" url="http://early.invalid/" istest="0"
           isbackup="0"/><itf)",
        R"(<?xml version="1.0"?><urls><itf server="Mibelo" url="http://early.invalid/" istest="0"
           isbackup="0"/>)",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        const support::ScratchFolder folder;
        const CMibeloURLs table = TableOf(folder, content);
        ExpectBuiltInRows(table);
        EXPECT_EQ(TextOf(table.Lookup({513})), "");
        EXPECT_EQ(table.GetKind(EInetURL("http://early.invalid/")), MIB_SITE_UNKNOWN);
    }
}

TEST(URLTable, AFileWithoutRowsLeavesTheTableEmpty) {
    for (const char* content : {
             R"(<?xml version="1.0"?><urls/>)",
             R"(<?xml version="1.0"?><urls><interface server="Mibelo" url="http://a/" istest="0"
                isbackup="0"/></urls>)",
         }) {
        SCOPED_TRACE(content);
        const support::ScratchFolder folder;
        const CMibeloURLs table = TableOf(folder, content);
        EXPECT_EQ(TextOf(table.Lookup({MIB_SITE_SHOP})), "");
        EXPECT_EQ(table.GetKind(EInetURL(kShopURL)), MIB_SITE_UNKNOWN);
    }
}

TEST(URLTable, ServerNamesAreKnownInAnyCaseOrReadAsNumbers) {
    const struct {
        const char* server;
        uint32_t kind;
    } cases[] = {
        {"Mibelo", MIB_SITE_SHOP},
        {"lunado", MIB_SITE_GATEWAY},
        {"nuvrvdorders", MIB_SITE_INVOICING_RVD},
        {"NUVDIRORDERS", MIB_SITE_INVOICING_DIR_WEB},
        {"NuvPellio", MIB_SITE_INVOICING_DIR},
        {"513", 513},
        {" 1 024 ", MIB_SITE_HANDHELD},
        {"Shop", 0},
        {"", 0},
    };
    for (const auto& [server, kind] : cases) {
        EXPECT_EQ(CMibeloURLs::KindOfServer(server), kind) << server;
    }
}

}  // namespace
