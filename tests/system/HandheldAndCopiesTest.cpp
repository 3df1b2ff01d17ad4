/*
 * Uploads the catalogue in two ways and looks at what is left on disk. The handheld tests need no
 * server: the archive must land in the device's briefcase folder, or the upload must fail when
 * there is no device. The carbon copy test plays both servers of an exchange and then reads the
 * copies, which must hide the passwords and keep the rest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NUVMbAPI.h"
#include "support/DeviceSettings.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "system/Catalogue.h"
#include "system/Host.h"
#include "system/Shop.h"

namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Handheld, TheArchiveGoesIntoTheDevicesFolderAndNothingIsSent) {
    const support::ScratchFolder scratch;
    // A briefcase without a drive lies in the documents folder, which Linux takes from here.
    const support::ScopedVariable documents("XDG_DOCUMENTS_DIR", scratch.Path().c_str());
    const std::string absolute = scratch.PathOf("briefcase");
    DeviceSettings device;
    device.Select();
    device.SetFileSync(0);
    // A path such as C:\x has its colon at index 1 and is given whole. Elsewhere the bare name is
    // given, to be found below the documents folder set above.
    device.SetBriefcase(absolute[1] == ':' ? absolute.c_str() : "briefcase");
    scratch.AddFolder("briefcase");
    host::Settings handheld;
    handheld.siteKind = MIB_SITE_HANDHELD;
    host::Host host(handheld);
    NMAConfig* config = catalogue::Build(host.Context(), catalogue::WriteBitmap(scratch));
    ASSERT_NE(config, nullptr);

    EXPECT_EQ(NMAFileUploadConfig(config, 0), 1u) << host.ErrorText();
    std::vector<std::filesystem::path> copied;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path() + "/briefcase/NUV"))
        copied.push_back(entry.path());
    ASSERT_EQ(copied.size(), 1u);
    const auto entries = host::ReadArchive(copied[0].string());
    ASSERT_EQ(entries.size(), 2u);
    // The document is the second entry. It names the picture dot.jpg, although the file given was
    // dot.bmp.
    EXPECT_EQ(entries[1].bytes, catalogue::ExpectedDocument("dot.jpg"));
    EXPECT_TRUE(host.Steps().empty());
    EXPECT_EQ(NMAConfigCancel(config), 1);
}

TEST(Handheld, WithoutADeviceTheUploadFails) {
    const support::ScratchFolder scratch;
    // Select is not called on it, unlike in the test above.
    const DeviceSettings noDevice;
    host::Settings handheld;
    handheld.siteKind = MIB_SITE_HANDHELD;
    host::Host host(handheld);
    NMAConfig* config = catalogue::Build(host.Context(), catalogue::WriteBitmap(scratch));
    ASSERT_NE(config, nullptr);

    EXPECT_EQ(NMAFileUploadConfig(config, 0), 0u);
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_HANDHELD_NOT_FOUND);
    EXPECT_EQ(NMAConfigCancel(config), 1);
}

TEST(CarbonCopies, HoldNoSecretHoweverTheBytesAreCut) {
    // 0 sends each answer whole. The small sizes split a password over several pieces, so hiding
    // that looked at one piece at a time would miss it.
    for (const size_t piece : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(piece);
        const support::ScratchFolder scratch;
        const support::Pieces pieces{.size = piece};
        // Made first, because the hosts answer has to name its port. The interface server then
        // plays its scripts by order of arrival: hosts on the first connection, the end of the
        // upload on the second.
        support::ScriptedServer uploads({shop::Exchange(shop::UploadAnswer(), pieces)});
        support::ScriptedServer interface(
            {shop::Exchange(shop::HostsAnswer(uploads.Port()), pieces),
             shop::Exchange(shop::EndAnswer(shop::kTaskId), pieces)});
        host::Settings settings;
        settings.interfaceURL = interface.Url("/xml");
        settings.backupURL = "";
        settings.carbonDir = scratch.PathOf("copies");
        host::Host host(settings);
        NMAConfig* config = catalogue::Build(host.Context(), catalogue::WriteBitmap(scratch));
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(NMAFileUploadConfig(config, 0), shop::kTaskId);
        EXPECT_EQ(NMAConfigCancel(config), 1);

        // The exchange itself carried the secrets.
        EXPECT_THAT(interface.Received(0), HasSubstr("sitepw=\"s3cr&amp;t&lt;pw&gt;\""));
        const auto copy = [&](const char* name) {
            return host::ReadFile(scratch.Path() + "/copies/" + name);
        };
        // Out is what the client sent and In what it received. The site's password is in both
        // requests to the interface, the host's password in the hosts answer.
        for (const char* name : {"MibGetHostOut.http", "MibEndUploadOut.http"}) {
            SCOPED_TRACE(name);
            EXPECT_THAT(copy(name), HasSubstr("sitepw=\"***\""));
            EXPECT_THAT(copy(name), Not(HasSubstr("s3cr")));
        }
        EXPECT_THAT(copy("MibGetHostIn.http"), HasSubstr("pw=\"***\""));
        EXPECT_THAT(copy("MibGetHostIn.http"), Not(HasSubstr(shop::kHostPassword)));
        // These show that the copies still hold the exchange, so the checks above do not pass
        // merely because a file is empty.
        EXPECT_THAT(copy("MibEndUploadIn.http"), HasSubstr("<task id=\"4242\""));
        EXPECT_THAT(copy("MibUploadOut.http"), HasSubstr("POST /upload"));
        EXPECT_THAT(copy("MibUploadIn.http"), HasSubstr("<upload errcode=\"0\">"));
    }
}

}  // namespace
