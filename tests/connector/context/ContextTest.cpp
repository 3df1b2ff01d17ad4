/*
 * Checks the exported C functions that fill a parameter block, open a context from it, read its
 * settings back and give its last error. A test usually takes a block from Block, changes some
 * fields, passes it to Open and looks at the result through ParamsOf or, behind the C interface,
 * through Infos. The byteCount at the start of a block governs how much of it is read or written,
 * so many cases move that number around the edge of a field. A TestRegistry has to stand before
 * the context is opened. The last tests depend on the user's language of the machine.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/HostFixtures.h"
#include "NUVMbAPI.h"
#include "connector/context/CMibeloURLs.h"
#include "connector/context/CNUVMbAPIApp.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/exports/Guarded.h"
#include "connector/service/CMibSite.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "platform/ModuleVersion.h"
#include "support/DeviceSettings.h"
#include "support/Faults.h"
#include "support/Scratch.h"
#include "support/TestRegistry.h"
#include "support/Texts.h"

namespace {

using platform::RegistryData;
using platform::RegistryRoot;

constexpr char kCompany[] = "NUVTestCo";
// The company in this key is the text of kCompany, which the fixture puts into the process
// dictionary. The two must agree, or the contexts would look for their settings elsewhere.
constexpr char kSettingsKey[] = "SOFTWARE\\NUVTestCo\\NUVMbAPI\\Settings";
constexpr char kShopURL[] = "http://" NUV_SHOP_HOST "/XMLInterface.asp";
constexpr char kGatewayURL[] = "http://" NUV_GATEWAY_HOST "/flux/echange.php";
// Blocks are filled with this byte before a call. It is neither zero nor a letter of the test
// texts, so a byte that was written, even with zero, can be told from one left alone.
constexpr uint8_t kUntouched = 0xAB;

using Context = std::unique_ptr<NMAContext, decltype(&ExitNUVMbAPI)>;

// The handle is owned by the returned pointer, which ends the context with ExitNUVMbAPI. A refused
// block gives a null pointer, for which unique_ptr does not call its deleter.
Context Open(const NUVMbAPIInitParams& params) {
    return {InitNUVMbAPI(&params), &ExitNUVMbAPI};
}

// The context must not be null, since the result of FromHandle is dereferenced at once. The
// reference is good only while the context lives; in Infos(Open(params)).GetLanguage() the
// temporary context lasts to the end of the full expression.
CNUVMbAPIInfos& Infos(const Context& context) {
    return *FromHandle(context.get());
}

// The count has to be set before the call, because GetNUVMbAPIParams reads it to learn how much it
// may write. The result is a copy, so it can be used after the context has ended.
NUVMbAPIParams ParamsOf(const Context& context) {
    NUVMbAPIParams out{};
    out.byteCount = sizeof out;
    EXPECT_EQ(GetNUVMbAPIParams(context.get(), &out), 1);
    return out;
}

// Registry text data carries its closing NUL as part of the data, hence the character added here.
RegistryData Expandable(const std::string& text) {
    return {RegistryData::Type::ExpandableText, text + '\0'};
}

TestRegistry::Value Setting(const char* name, const RegistryData& data) {
    return {RegistryRoot::LocalMachine, kSettingsKey, name, data};
}

// Each test plays a host of its own company, whose process dictionary starts empty.
class ContextTest : public HostTest {
protected:
    // This runs before the body of a test, so the company is known by the time the first context
    // looks for its settings.
    ContextTest() { ProcessDico::Set(ProcessKey::kRegSociety, kCompany); }

    // The steps have a fixed order: byteCount first, because FillInitNUVMbAPI refuses a count of
    // 0, and siteKind last, because the fill sets it to MIB_SITE_SHOP. Fields that a test wants
    // different must likewise be changed after this call.
    static NUVMbAPIInitParams Block(MibSiteKind kind) {
        NUVMbAPIInitParams params{};
        params.byteCount = sizeof params;
        EXPECT_EQ(FillInitNUVMbAPI(&params, "shop", "secret", "Host"), 1);
        params.siteKind = kind;
        return params;
    }
};

// ---- FillInitNUVMbAPI

TEST_F(ContextTest, FillInitWritesOnlyTheCallersCountOfBytes) {
    const Chaine program = Chaine().LoadExePath();
    ASSERT_GE(program.GetLength(), 4U);
    // A count of 8 leaves room for the count itself and four characters of hostPath; the next one
    // ends after two characters of siteName. Both are filled as far as they reach, while 0 and one
    // byte more than the structure are refused.
    const struct {
        uint32_t count;
        int filled;
    } cases[] = {
        {8, 1},
        {offsetof(NUVMbAPIInitParams, siteName) + 2, 1},
        {sizeof(NUVMbAPIInitParams), 1},
        {0, 0},
        {sizeof(NUVMbAPIInitParams) + 1, 0},
    };
    for (const auto& [count, filled] : cases) {
        SCOPED_TRACE(count);
        // The caller's block ends with its count, and the sanitizer watches that end.
        std::vector<uint8_t> bytes(filled ? count : sizeof(NUVMbAPIInitParams), kUntouched);
        // The count lies in the first four bytes of the block. For a refused count the vector has
        // the size of the whole structure, since 0 bytes could not even hold the count, and the
        // comparison with before then covers every field.
        std::memcpy(bytes.data(), &count, sizeof count);
        const std::vector<uint8_t> before = bytes;
        auto* block = reinterpret_cast<NUVMbAPIInitParams*>(bytes.data());

        ASSERT_EQ(FillInitNUVMbAPI(block, "shop", "secret", "Host"), filled);
        if (!filled) {
            EXPECT_EQ(bytes, before);
            continue;
        }
        EXPECT_EQ(block->byteCount, count);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4]), 4),
                  std::string(program.View().substr(0, 4)));
        // Reading siteName is allowed only where the count covers two of its characters. With a
        // count of 8 the vector ends long before that field.
        if (count > offsetof(NUVMbAPIInitParams, siteName) + 1) {
            EXPECT_EQ(std::string(block->siteName, 2), "sh");
        }
    }
}

TEST_F(ContextTest, FillInitGivesTheDefaultsAndCutsTheTextsToTheirFields) {
    const std::string name(200, 'n');
    const std::string password(200, 'p');
    const std::string product(40, 'P');
    NUVMbAPIInitParams params;
    // Filling the block with a non-zero byte first is what gives the checks for zero below their
    // meaning: a field that the function skipped would still hold 0xAB.
    std::memset(&params, kUntouched, sizeof params);
    params.byteCount = sizeof params;
    ASSERT_EQ(FillInitNUVMbAPI(&params, name.c_str(), password.c_str(), product.c_str()), 1);

    EXPECT_EQ(params.byteCount, sizeof params);
    EXPECT_EQ(Chaine(params.hostPath), Chaine().LoadExePath());
    // The texts are longer than their fields, so 40 characters come back as 31 and 200 as 127,
    // each followed by a NUL.
    EXPECT_EQ(std::string(params.productName), product.substr(0, 31));
    EXPECT_EQ(std::string(params.siteName), name.substr(0, 127));
    EXPECT_EQ(std::string(params.sitePassword), password.substr(0, 127));
    // The version of the test program's own resource, where the system has them.
    const platform::ProductVersion expected{NUV_TEST_HOST_VERSION};
    EXPECT_EQ((platform::ProductVersion{params.versionMajor, params.versionMinor,
                                        params.versionBuild, params.versionRevision}),
              expected);
    EXPECT_EQ(params.useSystemProxy, 1U);
    EXPECT_EQ(params.siteKind, MIB_SITE_SHOP);
    EXPECT_EQ(params.language, MIB_LANG_FRENCH);
    EXPECT_EQ(params.progress, nullptr);
    EXPECT_EQ(params.callerValue, 0U);
    // Everything else is zero.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&params);
    // Each pair holds a start and an end offset; the second number is where the range stops, not a
    // length. The fields between these ranges have values of their own, checked above.
    for (const auto& [offset, size] :
         {std::pair{offsetof(NUVMbAPIInitParams, proxyServer),
                    offsetof(NUVMbAPIInitParams, siteKind)},
          std::pair{offsetof(NUVMbAPIInitParams, reserved), offsetof(NUVMbAPIInitParams, siteName)},
          std::pair{offsetof(NUVMbAPIInitParams, reportEmail),
                    offsetof(NUVMbAPIInitParams, progress)}}) {
        for (size_t i = offset; i < size; ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
    }
}

TEST_F(ContextTest, FillInitRefusesMissingTextsButTakesAnEmptyPassword) {
    const struct {
        const char* site;
        const char* password;
        const char* product;
        int filled;
    } cases[] = {
        {"shop", "", "Host", 1},      {nullptr, "p", "Host", 0}, {"", "p", "Host", 0},
        {"shop", nullptr, "Host", 0}, {"shop", "p", nullptr, 0}, {"shop", "p", "", 0},
    };
    // Null and empty differ for the password alone: "" is accepted and a null pointer refused,
    // whereas the site and the product are refused in both forms. A refusal leaves the whole block
    // as it was, its count included.
    for (const auto& [site, password, product, filled] : cases) {
        NUVMbAPIInitParams params;
        std::memset(&params, kUntouched, sizeof params);
        params.byteCount = sizeof params;
        const NUVMbAPIInitParams before = params;
        EXPECT_EQ(FillInitNUVMbAPI(&params, site, password, product), filled)
            << (site ? site : "null") << ", " << (password ? password : "null");
        if (!filled) {
            EXPECT_EQ(std::memcmp(&params, &before, sizeof params), 0);
        }
    }
    EXPECT_EQ(FillInitNUVMbAPI(nullptr, "shop", "p", "Host"), 0);
}

// ---- InitNUVMbAPI and ExitNUVMbAPI

TEST_F(ContextTest, InitRefusesABlockWithoutCountHostPathOrSiteName) {
    const TestRegistry none({});
    constexpr uint32_t kWhole = sizeof(NUVMbAPIInitParams);
    constexpr uint32_t kToSiteName = offsetof(NUVMbAPIInitParams, siteName);
    // One byte of siteName is enough, as the 's' of "shop" is already a name that is not empty. A
    // count that stops right before the field gives no name, so the same block is refused.
    const struct {
        const char* hostPath;
        const char* siteName;
        uint32_t count;
        bool accepted;
    } cases[] = {
        {"C:\\Host.exe", "shop", kWhole, true},
        {"C:\\Host.exe", "shop", kToSiteName + 1, true},
        {"C:\\Host.exe", "shop", kToSiteName, false},
        {"", "shop", kWhole, false},
        {"C:\\Host.exe", "", kWhole, false},
        {"C:\\Host.exe", "shop", 0, false},
        {"C:\\Host.exe", "shop", kWhole + 1, false},
    };
    for (const auto& [hostPath, siteName, count, accepted] : cases) {
        SCOPED_TRACE(testing::Message() << count << " '" << hostPath << "' '" << siteName << "'");
        NUVMbAPIInitParams params = Block(MIB_SITE_HANDHELD);
        Chaine(hostPath).CopyToBuffer(params.hostPath, sizeof params.hostPath, 0);
        Chaine(siteName).CopyToBuffer(params.siteName, sizeof params.siteName, 0);
        // The count is changed last, after Block has filled the structure at its full size; a
        // smaller count set earlier would have left later fields unfilled.
        params.byteCount = count;
        EXPECT_EQ(Open(params) != nullptr, accepted);
    }
    EXPECT_EQ(InitNUVMbAPI(nullptr), nullptr);
    // Called directly because a Context holding null never passes it on: ending no context must be
    // accepted too.
    ExitNUVMbAPI(nullptr);
}

TEST_F(ContextTest, InitReadsNoByteBeyondTheCountAndNoTextBeyondItsField) {
    NUVMbAPIInitParams full = Block(MIB_SITE_HANDHELD);
    full.sitePassword[0] = 'x';
    full.smallBoxWidth = full.smallBoxHeight = 7;
    full.language = MIB_LANG_GERMAN;
    // A product name without its NUL.
    std::memset(full.productName, 'P', sizeof full.productName);

    // The copy stops right before sitePassword. The password, the box sizes and the language set
    // above must therefore have no effect: the password is empty, the small box is 50 by 50
    // instead of 7 by 7, and the language is French instead of German.
    const uint32_t count = offsetof(NUVMbAPIInitParams, sitePassword);
    std::vector<uint8_t> bytes(count);
    std::memcpy(bytes.data(), &full, count);
    // The bytes copied from full still carry the count of the whole structure. Without this line
    // the context would be told to read beyond the end of the vector.
    std::memcpy(bytes.data(), &count, sizeof count);
    const Context context = Open(*reinterpret_cast<const NUVMbAPIInitParams*>(bytes.data()));
    ASSERT_NE(context, nullptr);

    EXPECT_EQ(Infos(context).GetSite().GetName(), "shop");
    EXPECT_EQ(Infos(context).GetSite().GetPassword(), "");
    // All characters of the field belong to the name when it has no NUL; reading must stop at the
    // end of the field, not run on into the next one.
    EXPECT_EQ(Infos(context).GetProductName(), Chaine('P', sizeof full.productName));
    EXPECT_EQ(Infos(context).GetImageBox(MIB_IMAGE_SMALL), (CSize{50, 50}));
    EXPECT_EQ(Infos(context).GetLanguage(), MIB_LANG_FRENCH);
    EXPECT_EQ(Infos(context).GetParams().byteCount, count);
}

TEST_F(ContextTest, TheFirstContextNamesTheApplicationWhenTheHostHasNot) {
    const TestRegistry none({});
    {
        const Context context = Open(Block(MIB_SITE_HANDHELD));
        EXPECT_EQ(ProcessDico::Get(ProcessKey::kAppShortName, "none"), "Host");
    }
    // A name already present stands. The second context has the product name "Host" as well, but
    // must leave "Own" in place.
    ProcessDico::Set(ProcessKey::kAppShortName, "Own");
    const Context context = Open(Block(MIB_SITE_HANDHELD));
    EXPECT_EQ(ProcessDico::Get(ProcessKey::kAppShortName, "none"), "Own");
}

TEST_F(ContextTest, RefusedMemoryGivesNoContextAndChangesNoBlock) {
    const TestRegistry registry({Setting("CarbonDir", Text("C:\\Copies"))});
    const NUVMbAPIInitParams params = Block(MIB_SITE_SHOP);
    // The process's table is built once, and kept.
    CMibeloURLs::Instance();

    uint32_t refused = 0;
    // Each round moves the refused allocation one further, so that every point of the two calls
    // fails once. The loop ends with the first n at which both succeed.
    for (uint32_t n = 1;; ++n) {
        NUVMbAPIInitParams filled;
        std::memset(&filled, kUntouched, sizeof filled);
        filled.byteCount = sizeof filled;
        const NUVMbAPIInitParams before = filled;
        int fillResult = 0;
        NMAContext* context = nullptr;
        {
            // The watch covers only the two calls and ends with this block, as the checks and
            // messages below need memory themselves.
            const support::AllocationWatch watch(n);
            fillResult = FillInitNUVMbAPI(&filled, "shop", "secret", "Host");
            context = InitNUVMbAPI(&params);
        }
        if (fillResult == 0) {
            EXPECT_EQ(std::memcmp(&filled, &before, sizeof filled), 0) << n;
        }
        // Success must also be complete: the folder from the registry has to be there, so a
        // refusal swallowed while the settings were read would show. The temporary Context takes
        // over the handle, which is why this branch leaves without calling ExitNUVMbAPI.
        if (fillResult == 1 && context != nullptr) {
            EXPECT_STREQ(ParamsOf(Context(context, &ExitNUVMbAPI)).carbonDir, "C:\\Copies");
            break;
        }
        // The handle may be null or not here, since the fill can fail in a round where the context
        // was made. Either way this round's context is ended before the next.
        ExitNUVMbAPI(context);
        ++refused;
    }
    // Without this, a fault that never struck would let the loop end in its first round and the
    // test would pass having checked nothing.
    EXPECT_GT(refused, 0U);
}

// ---- Settings

TEST_F(ContextTest, HandheldModeReadsNoRegistry) {
    const TestRegistry registry({Setting("InterfaceURL", Text("http://elsewhere.invalid/in")),
                                 Setting("CarbonDir", Text("C:\\Copies"))});
    const struct {
        MibSiteKind kind;
        const char* url;
        const char* carbonDir;
        MibSiteKind mode;
    } cases[] = {
        {MIB_SITE_HANDHELD, "", "", MIB_SITE_HANDHELD},
        {MIB_SITE_SHOP, "http://elsewhere.invalid/in", "C:\\Copies", MIB_SITE_UNKNOWN},
    };
    // The same registry serves both rounds. The shop takes its URL and folder from it, and its
    // mode is unknown because that URL is not one of the table's; its backup has no setting and
    // falls back to the shop's address. The handheld gets empty texts for all three and keeps its
    // mode.
    for (const auto& [kind, url, carbonDir, mode] : cases) {
        const Context context = Open(Block(kind));
        const NUVMbAPIParams params = ParamsOf(context);
        EXPECT_STREQ(params.interfaceURL, url);
        EXPECT_STREQ(params.backupURL, kind == MIB_SITE_HANDHELD ? "" : kShopURL);
        EXPECT_STREQ(params.carbonDir, carbonDir);
        EXPECT_EQ(params.siteMode, mode);
    }
}

TEST_F(ContextTest, WithoutSettingsTheTableGivesBothURLsAndTheMode) {
    const TestRegistry none({});
    const struct {
        const char* url;
        MibSiteKind kind;
        MibSiteKind mode;
    } cases[] = {
        {kShopURL, MIB_SITE_SHOP, MIB_SITE_SHOP},
        // The backup's default is the main server too.
        {kGatewayURL, MIB_SITE_GATEWAY, MIB_SITE_GATEWAY},
        {"http://" NUV_INVOICING_HOST "/facture/importtradov/xmlmakedir.asp",
         MIB_SITE_INVOICING_DIR, MIB_SITE_INVOICING_DIR},
        {"", 0x300, MIB_SITE_UNKNOWN},
    };
    // The mode is found from the URL, and the URL from the kind. The kind 0x300 has no entry in
    // the table, so both URLs stay empty and the mode is unknown, although the context itself is
    // made.
    for (const auto& [url, kind, mode] : cases) {
        const Context context = Open(Block(kind));
        const NUVMbAPIParams params = ParamsOf(context);
        EXPECT_STREQ(params.interfaceURL, url);
        EXPECT_STREQ(params.backupURL, url);
        EXPECT_STREQ(params.carbonDir, "");
        EXPECT_EQ(params.siteMode, mode);
    }
}

TEST_F(ContextTest, SettingsOfTheRegistryHaveTheirVariablesExpanded) {
    // The variables must be set before the context is opened. They are used in one URL and in the
    // folder; the user, port, query and fragment around the variable have to come through
    // unchanged.
    const support::ScopedVariable host("NUV_TEST_HOST", "main.invalid");
    const support::ScopedVariable folder("NUV_TEST_FOLDER", "D:\\Traffic");
    const TestRegistry registry({
        Setting("InterfaceURL", Expandable("http://user:pw@%NUV_TEST_HOST%:8080/in.asp?a=1#f")),
        Setting("InterfaceURLBackup", Text("http://backup.invalid/b.asp")),
        Setting("CarbonDir", Expandable("%NUV_TEST_FOLDER%\\Copies")),
    });
    const Context context = Open(Block(MIB_SITE_SHOP));
    const NUVMbAPIParams params = ParamsOf(context);
    EXPECT_STREQ(params.interfaceURL, "http://user:pw@main.invalid:8080/in.asp?a=1#f");
    EXPECT_STREQ(params.backupURL, "http://backup.invalid/b.asp");
    EXPECT_STREQ(params.carbonDir, "D:\\Traffic\\Copies");
    EXPECT_EQ(params.siteMode, MIB_SITE_UNKNOWN);
}

TEST_F(ContextTest, AFileInTheHandheldFolderMeansHandheldMode) {
    // The folder matches in any letter case, and a file in a folder below it counts too, as
    // In\orders.xml shows. D:\Sync\Other lies beside it and does not count. Without a device the
    // same path means nothing, and with one a URL of the table still goes by the table.
    const struct {
        const char* url;
        bool device;
        MibSiteKind mode;
    } cases[] = {
        {"D:\\Sync\\NUV\\orders.xml", true, MIB_SITE_HANDHELD},
        {"d:\\SYNC\\nuv\\In\\orders.xml", true, MIB_SITE_HANDHELD},
        {"D:\\Sync\\Other\\orders.xml", true, MIB_SITE_UNKNOWN},
        {"D:\\Sync\\NUV\\orders.xml", false, MIB_SITE_UNKNOWN},
        {kShopURL, true, MIB_SITE_SHOP},
    };
    for (const auto& [url, device, mode] : cases) {
        SCOPED_TRACE(url);
        const TestRegistry registry({Setting("InterfaceURL", Text(url))});
        DeviceSettings settings;
        if (device) {
            settings.Select();
            settings.SetFileSync(0);
            settings.SetBriefcase("D:\\Sync");
            // The folder is the briefcase with NUV added. It is checked first, so that a wrong
            // device setup is not mistaken for a wrong mode.
            ASSERT_EQ(GetHandheldFolder(), "D:\\Sync\\NUV");
        }
        EXPECT_EQ(ParamsOf(Open(Block(MIB_SITE_SHOP))).siteMode, mode);
    }
    // The settings of the last round are gone by now, and the folder with them; a device left
    // selected would change the mode in later tests.
    EXPECT_EQ(GetHandheldFolder(), "");
}

TEST_F(ContextTest, TheProxyOfTheBlockReplacesTheSystems) {
    const TestRegistry none({});
    // A port written after the server's name is split off and used when the port field is 0. With
    // no port in the text the field counts, and with neither the default port does.
    const struct {
        const char* server;
        uint16_t port;
        const char* host;
        uint16_t expectedPort;
    } cases[] = {
        {"proxy.invalid:3128", 0, "proxy.invalid", 3128},
        {"proxy.invalid", 8080, "proxy.invalid", 8080},
        {"proxy.invalid", 0, "proxy.invalid", EHTTPProxy::kDefaultPort},
    };
    for (const auto& [server, port, host, expectedPort] : cases) {
        NUVMbAPIInitParams params = Block(MIB_SITE_SHOP);
        // FillInitNUVMbAPI sets this to 1, so it has to be cleared for the block's own proxy to be
        // taken.
        params.useSystemProxy = 0;
        Chaine(server).CopyToBuffer(params.proxyServer, sizeof params.proxyServer, 0);
        params.proxyPort = port;
        Chaine("me").CopyToBuffer(params.proxyUser, sizeof params.proxyUser, 0);
        Chaine("pw").CopyToBuffer(params.proxyPassword, sizeof params.proxyPassword, 0);
        const Context context = Open(params);
        const EHTTPProxy& proxy = Infos(context).GetProxy();
        EXPECT_EQ(proxy.GetHost(), host) << server;
        EXPECT_EQ(proxy.GetPort(), expectedPort) << server;
        EXPECT_EQ(proxy.GetUser(), "me");
        EXPECT_EQ(proxy.GetPassword(), "pw");
        EXPECT_EQ(proxy.GetAuthenticationKind(), 0U);
    }
}

TEST_F(ContextTest, PictureBoxesNeedBothSizesAndDependOnTheKind) {
    const TestRegistry none({});
    const struct {
        MibSiteKind kind;
        uint32_t smallWidth, smallHeight, bigWidth, bigHeight;
        CSize small, big;
    } cases[] = {
        {MIB_SITE_SHOP, 0, 0, 0, 0, {100, 100}, {300, 300}},
        {MIB_SITE_GATEWAY, 0, 0, 0, 0, {50, 50}, {240, 240}},
        {MIB_SITE_HANDHELD, 0, 0, 0, 0, {50, 50}, {240, 240}},
        {MIB_SITE_SHOP, 64, 48, 640, 480, {64, 48}, {640, 480}},
        {MIB_SITE_SHOP, 64, 0, 0, 480, {100, 100}, {300, 300}},
        {MIB_SITE_GATEWAY, 0, 48, 640, 0, {50, 50}, {240, 240}},
    };
    for (const auto& [kind, smallWidth, smallHeight, bigWidth, bigHeight, small, big] : cases) {
        SCOPED_TRACE(testing::Message() << kind << ": " << smallWidth << " " << bigWidth);
        NUVMbAPIInitParams params = Block(kind);
        params.smallBoxWidth = smallWidth;
        params.smallBoxHeight = smallHeight;
        params.bigBoxWidth = bigWidth;
        params.bigBoxHeight = bigHeight;
        const Context context = Open(params);
        EXPECT_EQ(Infos(context).GetImageBox(MIB_IMAGE_SMALL), small);
        EXPECT_EQ(Infos(context).GetImageBox(MIB_IMAGE_BIG), big);
        EXPECT_EQ(Infos(context).GetImageBox(7), small);
    }
}

TEST_F(ContextTest, TheLanguageOfTheBlockStandsUnlessItAsksForTheUsers) {
    // MIB_LANG_USER_DEFAULT is replaced by the language of the user, so the French expected for it
    // holds only on a machine set to French. The other two values pass through as they are.
    const struct {
        int language;
        int32_t expected;
    } cases[] = {
        {MIB_LANG_USER_DEFAULT, MIB_LANG_FRENCH},
        {MIB_LANG_SPANISH, MIB_LANG_SPANISH},
        {MIB_LANG_OTHER, MIB_LANG_OTHER},
    };
    for (const auto& [language, expected] : cases) {
        NUVMbAPIInitParams params = Block(MIB_SITE_HANDHELD);
        params.language = language;
        EXPECT_EQ(Infos(Open(params)).GetLanguage(), expected) << language;
    }
}

TEST(ContextLanguage, WindowsLanguagesGoByTheirPrimaryLanguage) {
    // The low ten bits of a Windows language identifier are the primary language, the rest the
    // regional variant. 0x040C and 0x100C both give 0x0C, which is French; 0x0407 and 0x0807 both
    // give 0x07, which is German.
    const struct {
        uint16_t windows;
        MibLangID expected;
    } cases[] = {
        {0x040C, MIB_LANG_FRENCH}, {0x100C, MIB_LANG_FRENCH}, {0x0C0A, MIB_LANG_SPANISH},
        {0x0407, MIB_LANG_GERMAN}, {0x0807, MIB_LANG_GERMAN}, {0x0409, MIB_LANG_OTHER},
        {0x0410, MIB_LANG_OTHER},  {0, MIB_LANG_OTHER},
    };
    for (const auto& [windows, expected] : cases) {
        EXPECT_EQ(GetMibLangID(windows), expected) << windows;
    }
}

TEST_F(ContextTest, TheHostVersionTextDropsTheZerosAtItsEnd) {
    const struct {
        uint16_t major, minor, build, revision;
        const char* text;
    } cases[] = {
        {12, 1, 0, 0, "12.1"},
        {12, 1, 745, 0, "12.1.745"},
        {12, 1, 0, 3, "12.1.0.3"},
        {0, 0, 0, 0, "0.0"},
    };
    for (const auto& [major, minor, build, revision, text] : cases) {
        NUVMbAPIInitParams params = Block(MIB_SITE_HANDHELD);
        params.versionMajor = major;
        params.versionMinor = minor;
        params.versionBuild = build;
        params.versionRevision = revision;
        EXPECT_EQ(Infos(Open(params)).GetHostVersionText(), text);
    }
}

TEST_F(ContextTest, TheBlockGivesTheSiteTheReportAddressAndTheProduct) {
    NUVMbAPIInitParams params = Block(MIB_SITE_HANDHELD);
    Chaine("me@shop.invalid").CopyToBuffer(params.reportEmail, sizeof params.reportEmail, 0);
    const Context context = Open(params);
    EXPECT_EQ(Infos(context).GetSite().GetName(), "shop");
    EXPECT_EQ(Infos(context).GetSite().GetPassword(), "secret");
    EXPECT_EQ(Infos(context).GetReportEmail(), "me@shop.invalid");
    EXPECT_EQ(Infos(context).GetProductName(), "Host");
}

// ---- GetNUVMbAPIParams

TEST_F(ContextTest, GetParamsWritesOnlyTheFieldsThatTheCountCovers) {
    const TestRegistry registry({Setting("CarbonDir", Text("C:\\Copies"))});
    const Context context = Open(Block(MIB_SITE_SHOP));
    const NUVMbAPIParams all = ParamsOf(context);
    // The fields stand in the order of their offsets, so the first fieldsWritten of them are those
    // that must be filled in a case.
    const struct {
        size_t offset;
        size_t size;
    } fields[] = {
        {offsetof(NUVMbAPIParams, interfaceURL), sizeof all.interfaceURL},
        {offsetof(NUVMbAPIParams, carbonDir), sizeof all.carbonDir},
        {offsetof(NUVMbAPIParams, siteMode), sizeof all.siteMode},
        {offsetof(NUVMbAPIParams, backupURL), sizeof all.backupURL},
    };
    // A field is written whole or not at all. interfaceURL ends at byte 1028, so 1027 writes no
    // field and 1028 writes one; 2313 leaves backupURL untouched for want of a single byte. The
    // whole block has 2314 bytes, and 2315 is refused like 0.
    const struct {
        uint32_t count;
        int filled;
        int fieldsWritten;
    } cases[] = {
        {4, 1, 0},    {1027, 1, 0}, {1028, 1, 1}, {1289, 1, 2}, {1290, 1, 3},
        {2313, 1, 3}, {2314, 1, 4}, {0, 0, 0},    {2315, 0, 0},
    };
    for (const auto& [count, filled, fieldsWritten] : cases) {
        SCOPED_TRACE(count);
        NUVMbAPIParams out;
        std::memset(&out, kUntouched, sizeof out);
        out.byteCount = count;
        EXPECT_EQ(GetNUVMbAPIParams(context.get(), &out), filled);
        EXPECT_EQ(out.byteCount, count);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&out);
        for (int i = 0; i < 4; ++i) {
            const auto& [offset, size] = fields[i];
            if (i < fieldsWritten) {
                EXPECT_EQ(std::memcmp(bytes + offset,
                                      reinterpret_cast<const uint8_t*>(&all) + offset, size),
                          0)
                    << "field " << i;
            } else {
                EXPECT_EQ(std::vector<uint8_t>(bytes + offset, bytes + offset + size),
                          std::vector<uint8_t>(size, kUntouched))
                    << "field " << i;
            }
        }
    }
    EXPECT_STREQ(all.carbonDir, "C:\\Copies");
    EXPECT_EQ(GetNUVMbAPIParams(context.get(), nullptr), 0);
}

TEST_F(ContextTest, TextsAreCutToTheirFieldsAndEndWithNuls) {
    const std::string path = "http://long.invalid/" + std::string(1100, 'a');
    const TestRegistry registry({Setting("InterfaceURL", Text(path))});
    const Context context = Open(Block(MIB_SITE_SHOP));
    NUVMbAPIParams out;
    std::memset(&out, kUntouched, sizeof out);
    out.byteCount = sizeof out;
    ASSERT_EQ(GetNUVMbAPIParams(context.get(), &out), 1);
    EXPECT_EQ(std::string(out.interfaceURL), path.substr(0, sizeof out.interfaceURL - 1));
    EXPECT_STREQ(out.backupURL, kShopURL);
    // Everything after the address must be NUL up to the end of the field, not just the next byte;
    // a 0xAB left from the fill above would show here.
    EXPECT_EQ(std::vector<char>(out.backupURL + std::strlen(kShopURL), std::end(out.backupURL)),
              std::vector<char>(sizeof out.backupURL - std::strlen(kShopURL), '\0'));
}

// ---- The last error

TEST_F(ContextTest, ANullContextGivesEachFunctionsFailure) {
    NUVMbAPIParams out;
    std::memset(&out, kUntouched, sizeof out);
    out.byteCount = sizeof out;
    EXPECT_EQ(GetLastNMAErrorCode(nullptr), NMA_ERROR_NONE);
    EXPECT_STREQ(GetLastNMAErrorMsg(nullptr), "");
    EXPECT_EQ(GetNUVMbAPIParams(nullptr, &out), 0);
    // The failing call must not touch the caller's block, so the first character is still the fill
    // byte.
    EXPECT_EQ(out.interfaceURL[0], static_cast<char>(kUntouched));
}

TEST_F(ContextTest, AnErrorWithoutTextTakesThatOfItsIdAndOutlivesASuccess) {
    const Context context = Open(Block(MIB_SITE_HANDHELD));
    EXPECT_EQ(GetLastNMAErrorCode(context.get()), NMA_ERROR_NONE);
    EXPECT_STREQ(GetLastNMAErrorMsg(context.get()), "");

    // An empty text is replaced by the message that belongs to the code, where there is one;
    // NMA_ERROR_SYSTEM has none and stays empty. A text given with the error is kept as it is.
    const struct {
        int32_t code;
        Chaine text;
        Chaine expected;
    } cases[] = {
        {NMA_ERROR_NO_SERVER, "",
         u"Il n'y a pas de serveur disponible pour envoyer les données !"_ansi},
        {NMA_ERROR_SITE, u"Le serveur distant a renvoyé une erreur : 12"_ansi,
         u"Le serveur distant a renvoyé une erreur : 12"_ansi},
        {NMA_ERROR_SYSTEM, u"Accès refusé."_ansi, u"Accès refusé."_ansi},
        {NMA_ERROR_SYSTEM, "", ""},
    };
    for (const auto& [code, text, expected] : cases) {
        Infos(context).SetError(code, text);
        // A successful call between setting the error and reading it: success must not clear the
        // last error.
        ParamsOf(context);
        EXPECT_EQ(GetLastNMAErrorCode(context.get()), code);
        EXPECT_EQ(Chaine(GetLastNMAErrorMsg(context.get())), expected);
    }
}

TEST_F(ContextTest, FailuresThatReachTheBoundaryBecomeTheLastError) {
    const Context context = Open(Block(MIB_SITE_HANDHELD));
    // A cancel and an exhausted memory get their own code and a fixed text, while a plain
    // EInetException keeps the code and text it carries.
    const struct {
        void (*fail)();
        int32_t code;
        Chaine text;
    } cases[] = {
        {[] { throw EInetCancelException(); }, NMA_ERROR_CANCELLED,
         u"Opération abandonnée par l'utilisateur !"_ansi},
        {[] { throw EInetException(Chaine("own")); }, EInetException::kNoMessage, "own"},
        {[] { throw std::bad_alloc(); }, NMA_ERROR_INTERNAL, "Erreur interne !"},
    };
    for (const auto& [fail, code, text] : cases) {
        // The work throws before it can return. Guarded has to turn that into the failure value it
        // was given, because no exception may cross the C interface.
        const auto work = [throwing = fail](CNUVMbAPIInfos&) {
            throwing();
            return NMA_SUCCEEDED;
        };
        EXPECT_EQ(Guarded(FromHandle(context.get()), NMA_FAILED, work), NMA_FAILED);
        EXPECT_EQ(GetLastNMAErrorCode(context.get()), code);
        EXPECT_EQ(Chaine(GetLastNMAErrorMsg(context.get())), text);
    }
}

// ---- Progress

struct Call {
    uint32_t step, doneLow, doneHigh, totalLow, totalHigh;
    friend bool operator==(const Call&, const Call&) = default;
};

struct Host {
    std::vector<Call> calls;
    NMABool answer = 1;
};

// The context hands callerValue back unread, so it can carry the address of the test's Host. That
// object must outlive the calls, which is why the test declares it before the context.
NMABool NMA_CALL Report(unsigned int step, unsigned int doneLow, unsigned int doneHigh,
                        unsigned int totalLow, unsigned int totalHigh, NMAUIntPtr callerValue) {
    auto* host = reinterpret_cast<Host*>(callerValue);
    host->calls.push_back({step, doneLow, doneHigh, totalLow, totalHigh});
    return host->answer;
}

TEST_F(ContextTest, TheCallbackCancelsAtAnyStepButTheEnd) {
    Host host;
    NUVMbAPIInitParams params = Block(MIB_SITE_HANDHELD);
    params.progress = &Report;
    params.callerValue = reinterpret_cast<NMAUIntPtr>(&host);
    const Context context = Open(params);

    // The five numbers all differ, so a low half exchanged with a high half, or done with total,
    // would show in the recorded call.
    Infos(context).ReportProgress(MIB_STEP_SENDING_ARCHIVE, 5, 1, 100, 2);
    host.answer = 0;
    // The host answers 0 here and nothing may be thrown, since there is nothing left to cancel at
    // the end. The same answer at the next step must throw.
    Infos(context).ReportProgress(MIB_STEP_ENDED, 0, 0, 0, 0);
    try {
        Infos(context).ReportProgress(MIB_STEP_UPLOAD_STARTS, 0, 0, 0, 0);
        ADD_FAILURE() << "not cancelled";
    } catch (const EInetException& cancel) {
        EXPECT_EQ(cancel.GetCode(), NMA_ERROR_CANCELLED);
    }
    // The end is reported to the host like any other step; only its answer is ignored.
    EXPECT_EQ(host.calls, (std::vector<Call>{{MIB_STEP_SENDING_ARCHIVE, 5, 1, 100, 2},
                                             {MIB_STEP_ENDED, 0, 0, 0, 0},
                                             {MIB_STEP_UPLOAD_STARTS, 0, 0, 0, 0}}));

    // Without a callback nothing is asked, and nothing cancels.
    Infos(Open(Block(MIB_SITE_HANDHELD))).ReportProgress(MIB_STEP_UPLOAD_STARTS, 0, 0, 0, 0);
}

// ---- The application object

TEST(ContextApplication, StartingMakesThisModuleTheResourceModule) {
    // The module is a value shared by the process. It is cleared so that the check sees what
    // InitInstance sets, and put back afterwards for the tests that follow.
    const platform::Module before = GetResourceModule();
    GetResourceModule() = nullptr;
    CNUVMbAPIApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(GetResourceModule(), platform::ThisModule());
    GetResourceModule() = before;
}

// ---- In other languages

// What FillInitNUVMbAPI gives, and what a context makes of a block that asks for the user's
// language.
int32_t FilledLanguage() {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    EXPECT_EQ(FillInitNUVMbAPI(&params, "shop", "", "Host"), 1);
    return params.language;
}

Context OpenInUsersLanguage() {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    EXPECT_EQ(FillInitNUVMbAPI(&params, "shop", "", "Host"), 1);
    // Handheld mode reads no registry, which matters because these tests set up no TestRegistry.
    params.siteKind = MIB_SITE_HANDHELD;
    // This replaces the language that the fill has just worked out, so that InitNUVMbAPI has to
    // find the user's language by itself.
    params.language = MIB_LANG_USER_DEFAULT;
    return Open(params);
}

// No language is given to either function, so the answer comes from the machine. Spanish here,
// another language in the next test and German in the last each need a machine set up to match.
TEST(InASpanishMachine, TheUsersLanguageIsSpanish) {
    EXPECT_EQ(FilledLanguage(), MIB_LANG_SPANISH);
    EXPECT_EQ(Infos(OpenInUsersLanguage()).GetLanguage(), MIB_LANG_SPANISH);
}

TEST(InAnAmericanMachine, TheUsersLanguageIsAnotherOne) {
    EXPECT_EQ(FilledLanguage(), MIB_LANG_OTHER);
    EXPECT_EQ(Infos(OpenInUsersLanguage()).GetLanguage(), MIB_LANG_OTHER);
}

TEST(InAGermanMachine, TheUsersLanguageAndTheErrorTextsAreGerman) {
    EXPECT_EQ(FilledLanguage(), MIB_LANG_GERMAN);
    const Context context = OpenInUsersLanguage();
    EXPECT_EQ(Infos(context).GetLanguage(), MIB_LANG_GERMAN);
    // The error is given by its message alone, and its text is chosen in the context's language.
    Infos(context).SetError(Message::SiteInternalError);
    EXPECT_STREQ(GetLastNMAErrorMsg(context.get()), "Interner Fehler !");
}

}  // namespace
