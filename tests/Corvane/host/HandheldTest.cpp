#include <gtest/gtest.h>

#include <optional>

#include "Corvane/host/EActiveSyncDevice.h"
#include "support/DeviceSettings.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using Opening = ECeUtil::Opening;

// Binds a library of another name.
class OtherCeUtil : public ECeUtil {
public:
    explicit OtherCeUtil(const char* library) : ECeUtil(library) {}
};

// The documents folder without its separator at the end, followed by `path`.
Chaine InDocuments(const char* path) {
    Chaine documents;
    documents.LoadMyDocumentsFolder().RemoveTrailingSeparator();
    return documents + '\\' + path;
}

TEST(Handheld, TheBriefcaseIsFoundOnlyWhenTheDeviceSynchronisesFiles) {
    // Only Linux reads this; with it, the documents folder there ends with a separator.
    const support::ScopedVariable documents("XDG_DOCUMENTS_DIR", "C:\\Docs\\");
    constexpr std::nullopt_t kNone = std::nullopt;
    const struct {
        bool selected;
        bool fileSync;
        std::optional<uint32_t> disabled;
        const char* briefcase;
        Chaine expected;
    } cases[] = {
        {false, false, kNone, nullptr, ""},
        {true, false, kNone, "D:\\Sync", ""},
        {true, true, kNone, "D:\\Sync", ""},
        {true, true, 1, "D:\\Sync", ""},
        {true, true, 0, nullptr, ""},
        {true, true, 0, "", ""},
        {true, true, 0, "D:\\Sync", "D:\\Sync"},
        {true, true, 0, "\\\\server\\share\\Sync", "\\\\server\\share\\Sync"},
        {true, true, 0, "My Documents\\Sync", InDocuments("My Documents\\Sync")},
        {true, true, 0, "\\Sync", InDocuments("Sync")},
    };
    ASSERT_FALSE(Chaine().LoadMyDocumentsFolder().IsEmpty());
    for (const auto& [selected, fileSync, disabled, briefcase, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "briefcase " << (briefcase ? briefcase : "none")
                                        << ", disabled " << disabled.value_or(99));
        DeviceSettings settings;
        if (selected) settings.Select();
        if (fileSync) settings.SetFileSync(disabled);
        if (briefcase) settings.SetBriefcase(briefcase);
        EXPECT_EQ(EActiveSyncDevice().GetBriefcasePath(), expected);
    }
}

TEST(Handheld, ALibraryThatLacksAnEntryPointCountsAsAbsent) {
    const DeviceSettings settings;
    const ECeUtil complete;
    ECeUtil::Key key = 0;
    ASSERT_GE(complete.CeSvcOpen(EActiveSyncDevice::kSelectedDeviceService, "",
                                 Opening::CreateMissing, &key),
              0);
    ASSERT_NE(complete.CeSvcClose(key), ECeUtil::kNotBound);

    for (const char* library : {"ceutil_partial.dll", "nuv_absent.dll"}) {
        SCOPED_TRACE(library);
        const OtherCeUtil absent(library);
        uint32_t number = 0;
        char text[8] = {};
        EXPECT_EQ(absent.CeSvcOpen(EActiveSyncDevice::kSelectedDeviceService, "",
                                   Opening::CreateMissing, &key),
                  ECeUtil::kNotBound);
        EXPECT_EQ(absent.CeSvcOpenEx(key, "Objects", Opening::CreateMissing, &key),
                  ECeUtil::kNotBound);
        EXPECT_EQ(absent.CeSvcGetDword(key, "Disabled", &number), ECeUtil::kNotBound);
        EXPECT_EQ(absent.CeSvcGetString(key, "Briefcase Path", text, sizeof text),
                  ECeUtil::kNotBound);
        EXPECT_EQ(absent.CeSvcClose(key), ECeUtil::kNotBound);
    }
}

}  // namespace
