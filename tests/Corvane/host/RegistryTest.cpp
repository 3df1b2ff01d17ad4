#include <cstdint>
#include <cstring>
#include <utility>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/ERegistryKey.h"
#include "Corvane/host/HostFixtures.h"
#include "support/Scratch.h"
#include "support/TestRegistry.h"
#include "support/Texts.h"

using platform::RegistryData;
using platform::RegistryRoot;
using Type = platform::RegistryData::Type;
using namespace std::string_view_literals;

namespace {

constexpr char kCompany[] = "NUVTestCo";
constexpr char kApplication[] = "NUVTestApp";

class RegistryTest : public HostTest {
protected:
    RegistryTest() {
        ProcessDico::Set(ProcessKey::kRegSociety, kCompany);
        ProcessDico::Set(ProcessKey::kRegAppName, kApplication);
    }
};

RegistryData Number(uint32_t value) {
    return {Type::Number, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

TEST_F(RegistryTest, RootCodesPlaceThePathInTheirBranch) {
    const struct {
        uint32_t code;
        const char* path;
        RegistryRoot root;
        const char* resolved;
    } cases[] = {
        {RegistryRootCode::kDefaultUser, "Control Panel", RegistryRoot::Users,
         ".Default\\Control Panel"},
        {RegistryRootCode::kUserApplication, "A", RegistryRoot::CurrentUser,
         "SOFTWARE\\NUVTestCo\\NUVTestApp\\A"},
        {RegistryRootCode::kMachineApplication, "A", RegistryRoot::LocalMachine,
         "SOFTWARE\\NUVTestCo\\NUVTestApp\\A"},
        {RegistryRootCode::kUserCompany, "A\\B", RegistryRoot::CurrentUser,
         "SOFTWARE\\NUVTestCo\\A\\B"},
        {RegistryRootCode::kMachineCompany, "", RegistryRoot::LocalMachine, "SOFTWARE\\NUVTestCo"},
        {RegistryRootCode::kNone, "A", RegistryRoot::None, ""},
        {0x80000001, "\\A\\B\\", RegistryRoot::CurrentUser, "A\\B"},
        {0x80000002, "\\\\A\\\\", RegistryRoot::LocalMachine, "\\A\\"},
        {RegistryRootCode::kMachineCompany, "\\\\A", RegistryRoot::LocalMachine,
         "SOFTWARE\\NUVTestCo\\A"},
    };
    for (const auto& [code, path, root, resolved] : cases) {
        const ERegistryKey key(path, code);
        EXPECT_EQ(key.GetData()->GetRoot(), root) << path;
        EXPECT_EQ(key.GetData()->GetPath(), resolved) << path;
        EXPECT_FALSE(key.GetData()->IsOpen());
    }
}

TEST_F(RegistryTest, WithoutRegistryNamesTheApplicationsIdentityNamesTheBranch) {
    Dictionary().RemoveAll();
    const ERegistryKey settings("NUVMbAPI\\Settings", RegistryRootCode::kMachineCompany);
    EXPECT_EQ(settings.GetData()->GetPath(), "SOFTWARE\\NUV\\NUVMbAPI\\Settings");

    ProcessDico::Set(ProcessKey::kAppShortName, "Gestion");
    const ERegistryKey application("", RegistryRootCode::kUserApplication);
    EXPECT_EQ(application.GetData()->GetPath(),
              Chaine("SOFTWARE\\") + GetAppSocietyID() + "\\" + GetAppShortName());
}

TEST_F(RegistryTest, ValuesReadByTheirType) {
    const support::ScopedVariable folder("NUVTESTFOLDER", "C:\\Temp");
    const auto value = [](const char* name, RegistryData data) {
        return TestRegistry::Value{RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\Values", name,
                                   std::move(data)};
    };
    const TestRegistry registry({
        value("Dword", Number(5)),
        value("Text", Text("12abc")),
        value("Quoted", Text("say \"\\hi\"")),
        value("Expand", {Type::ExpandableText, std::string("%NUVTESTFOLDER%\\x\0"sv)}),
        value("List", {Type::TextList, std::string("34\0second\0\0"sv)}),
        value("Unended", {Type::Text, "7 days"}),
        value("Spaced", Text("1 2")),
        value("SpacedSign", Text("- 5")),
        value("Signed", Text(" \t-42x")),
        value("Huge", Text("99999999999")),
        value("Short", {Type::Number, "\x05"}),
        value("Binary", {Type::Binary, "\x01\x02"}),
        value("", Text("default")),
    });
    const struct {
        const char* name;
        const char* raw;
        const char* expanded;
        int32_t number;
    } cases[] = {
        {"Dword", "", "", 5},
        {"Text", "12abc", "12abc", 12},
        {"Quoted", "say \"\\hi\"", "say \"\\hi\"", 0},
        {"Expand", "%NUVTESTFOLDER%\\x", "C:\\Temp\\x", 0},
        {"List", "34", "34", 34},
        {"Unended", "7 days", "7 days", 7},
        // A number is its leading digits, after blanks and a sign: a blank ends it.
        {"Spaced", "1 2", "1 2", 1},
        {"SpacedSign", "- 5", "- 5", 0},
        {"Signed", " \t-42x", " \t-42x", -42},
        {"Huge", "99999999999", "99999999999", INT32_MAX},
        {"Short", "", "", 5},
        {"Binary", "", "", 0},
        {"", "default", "default", 0},
        {"Missing", "none", "none", -1},
    };
    const ERegistryKey key("Values", RegistryRootCode::kUserCompany);
    for (const auto& [name, raw, expanded, number] : cases) {
        const ERegistryValue read = key.GetValue(name);
        EXPECT_EQ(read.ReadText("none", ERegistryValue::Expand::No), raw) << name;
        EXPECT_EQ(read.ReadText("none", ERegistryValue::Expand::Yes), expanded) << name;
        EXPECT_EQ(read.ReadNumber(-1), number) << name;
    }

    Chaine out;
    EXPECT_EQ(key.GetValue("Text").ReadText(out, "none", ERegistryValue::Expand::No), "12abc");
    EXPECT_EQ(out, "12abc");
}

TEST_F(RegistryTest, AMissingKeyGivesTheDefaultsAndIsNotCreated) {
    const TestRegistry registry({
        {RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\Other", "Value", Text("x")},
    });
    const ERegistryKey key("Missing", RegistryRootCode::kUserCompany);
    EXPECT_EQ(key.GetValue("Value").ReadText("default", ERegistryValue::Expand::No), "default");
    EXPECT_EQ(key.GetValue("Value").ReadNumber(7), 7);
    EXPECT_FALSE(key.GetData()->Exists());
    EXPECT_FALSE(TestRegistry::HasKey(RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\Missing"));

    const ERegistryKey empty;
    EXPECT_EQ(empty.GetValue("Value").ReadNumber(7), 7);
    EXPECT_EQ(ERegistryKey("Other", RegistryRootCode::kNone).GetValue("Value").ReadNumber(7), 7);
}

TEST_F(RegistryTest, AKeyOpensOnceWithTheLeastAccessAndReopensForMore) {
    const TestRegistry registry({
        {RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\Open", "Value", Number(1)},
    });
    const ERegistryKey key("Open", RegistryRootCode::kUserCompany);
    ERegistryKeyData& data = *key.GetData();
    EXPECT_EQ(data.GetAccess(), 0u);

    EXPECT_EQ(key.GetValue("Value").ReadNumber(0), 1);
    EXPECT_TRUE(data.IsOpen());
    EXPECT_EQ(data.GetAccess(), platform::kQueryValues);
    const auto* opened = data.Open(platform::kQueryValues, platform::RegistryKey::IfAbsent::Fail);
    EXPECT_EQ(key.GetValue("Value").ReadNumber(0), 1);
    EXPECT_EQ(data.Open(platform::kQueryValues, platform::RegistryKey::IfAbsent::Fail), opened);

    EXPECT_NE(data.Open(platform::kListSubKeys, platform::RegistryKey::IfAbsent::Fail), nullptr);
    EXPECT_EQ(data.GetAccess(), platform::kQueryValues | platform::kListSubKeys);
    EXPECT_EQ(key.GetValue("Value").ReadNumber(0), 1);

    EXPECT_FALSE(data.SetPath(RegistryRootCode::kUserCompany, "Elsewhere"));
    EXPECT_EQ(data.GetPath(), "SOFTWARE\\NUVTestCo\\Open");
}

TEST_F(RegistryTest, ValuesShareTheirKeyAndOutliveANewPathOfIt) {
    const TestRegistry registry({
        {RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\First", "Value", Number(1)},
        {RegistryRoot::CurrentUser, "SOFTWARE\\NUVTestCo\\Second", "Value", Number(2)},
    });
    ERegistryKey key("First", RegistryRootCode::kUserCompany);
    const ERegistryValue first = key.GetValue("Value");
    EXPECT_EQ(first.ReadNumber(0), 1);
    EXPECT_TRUE(key.GetData()->IsOpen());

    key.SetPath("Second", RegistryRootCode::kUserCompany);
    EXPECT_FALSE(key.GetData()->IsOpen());
    EXPECT_EQ(key.GetValue("Value").ReadNumber(0), 2);
    EXPECT_EQ(first.ReadNumber(0), 1);
}

}  // namespace
