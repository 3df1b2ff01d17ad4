/*
 * Drives the upload and save exports with an engine whose archive is already built, and checks the
 * result, the context's last error, the traffic and the files left on disk. A Shop supplies the
 * context, the servers and the scratch folder; BuiltEngine runs the engine from Open to Close on
 * that context, and its handle goes to the exports. The engine works on the shop's context, so a
 * shop has to outlive its engine. The same upload call yields a task id on a normal site and a
 * plain "copied" result in handheld mode.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "connector/catalogue/CMibBuildProductsEngine.h"
#include "connector/service/CMibFileUploadEngine.h"
#include "connector/service/UploadShop.h"
#include "messages/Message.h"
#include "support/DeviceSettings.h"
#include "support/FailingWrite.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using support::Script;
using testing::HasSubstr;
using testing::IsEmpty;
using upload::Shop;
using upload::ShopSettings;

// The upload exports return 0 on failure and 1 when the archive was copied to a device; an upload
// over the network gives upload::kTaskId instead.
constexpr unsigned int kNoTask = 0;
constexpr unsigned int kCopied = 1;

// Turns backslashes into slashes so that the library's path also opens where a backslash is an
// ordinary character. A file that cannot be opened reads as an empty string, so a caller that
// compares two results should know that one of them is not empty.
std::string ReadFile(const Chaine& path) {
    std::string name(path.View());
    std::ranges::replace(name, '\\', '/');
    std::ostringstream content;
    content << std::ifstream(name, std::ios::binary).rdbuf();
    return content.str();
}

// An engine whose archive is built: the document and nothing else.
class BuiltEngine {
public:
    // The user count has to be set between Open and Close, while the catalogue is still being
    // written. A count of 0 means that SetUserCount is not called at all. The expectations record
    // a failure but do not stop the construction.
    explicit BuiltEngine(CNUVMbAPIInfos& context, uint32_t userCount = 0) : engine(context) {
        EXPECT_TRUE(engine.Open());
        if (userCount != 0) {
            EXPECT_TRUE(engine.SetUserCount(userCount));
        }
        EXPECT_TRUE(engine.Close());
        EXPECT_TRUE(engine.IsArchiveComplete());
    }

    // The handle points into this object and is valid only while it lives.
    NMAConfig* Handle() { return ToHandle(&engine); }
    Chaine ArchiveName() const { return engine.GetZipPath().GetFileName(); }
    std::string ArchiveBytes() const { return ReadFile(engine.GetZipPath()); }

    CMibBuildProductsEngine engine;
};

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

// Both the upload and the copy must refuse an engine that has no finished archive, whether it was
// not closed yet or was cancelled after closing. The refusal has to come before any connection,
// progress report or file.
TEST(FileFamily, NothingLeavesBeforeTheArchiveIsBuiltWhole) {
    const struct {
        const char* what;
        std::function<void(CMibBuildProductsEngine&)> prepare;
    } cases[] = {
        {"while the catalogue is written", [](CMibBuildProductsEngine& e) { e.Open(); }},
        {"once the archive is deleted",
         [](CMibBuildProductsEngine& e) { e.Open() && e.Close() && e.Cancel(); }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        Shop shop;
        CMibBuildProductsEngine engine(shop.Context());
        prepare(engine);
        // The count starts at 0, so the check at the end shows that a refused upload leaves it
        // alone.
        MibUploadInfo info{sizeof info, 0, {}};
        const std::string copy = shop.Folder().PathOf("copy.zip");

        EXPECT_EQ(NMAFileUploadConfigEx(ToHandle(&engine), &info, 0), kNoTask);
        EXPECT_EQ(shop.Context().GetLastErrorCode(), CodeOf(Message::SiteInternalError));
        EXPECT_EQ(NMAFileSaveConfigTo(ToHandle(&engine), copy.c_str(), 0), NMA_FAILED);
        EXPECT_EQ(shop.Context().GetLastErrorCode(), CodeOf(Message::SiteInternalError));

        EXPECT_EQ(shop.interface.Connections(), 0U);
        EXPECT_THAT(shop.progress.steps, IsEmpty());
        EXPECT_FALSE(shop.Folder().Has("copy.zip"));
        EXPECT_EQ(info.maxUserCount, 0U);
    }
}

TEST(FileFamily, EachUploadExportSendsTheBuiltArchive) {
    const struct {
        const char* what;
        std::function<unsigned int(NMAConfig*, MibUploadInfo*)> upload;
        // What the caller's info holds afterwards. Two of the exports take no info, so there it
        // keeps its initial 0.
        uint32_t maxUserCount;
    } cases[] = {
        {"NMAFileUploadConfigEx",
         [](NMAConfig* c, MibUploadInfo* info) { return NMAFileUploadConfigEx(c, info, 0); },
         upload::kMaxUserCount},
        {"NMAFileUploadConfig",
         [](NMAConfig* c, MibUploadInfo* /*info*/) { return NMAFileUploadConfig(c, 0); }, 0},
        {"NMAFileUploadProducts",
         [](NMAConfig* c, MibUploadInfo* /*info*/) { return NMAFileUploadProducts(c, 0); }, 0},
    };
    // Shops and engines are held by pointer, so their addresses stay put while the vectors grow.
    // The engines are declared after the shops and are therefore destroyed before them.
    std::vector<std::unique_ptr<Shop>> shops;
    std::vector<std::unique_ptr<BuiltEngine>> engines;
    // Infos and results get their full size up front: the uploads write into their own elements,
    // which must not move.
    std::vector<MibUploadInfo> infos(std::size(cases), MibUploadInfo{sizeof(MibUploadInfo), 0, {}});
    std::vector<unsigned int> results(std::size(cases), kNoTask);
    std::vector<std::function<void()>> uploads;
    for (size_t i = 0; i < std::size(cases); ++i) {
        shops.push_back(std::make_unique<Shop>());
        engines.push_back(std::make_unique<BuiltEngine>(shops.back()->Context(), 25));
        // The index is captured by value because the loop variable is gone by the time the upload
        // runs.
        uploads.emplace_back(
            [&, i] { results[i] = cases[i].upload(engines[i]->Handle(), &infos[i]); });
    }

    upload::AtOnce(uploads);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Shop& shop = *shops[i];
        const BuiltEngine& built = *engines[i];
        EXPECT_EQ(results[i], upload::kTaskId);
        EXPECT_THAT(shop.interface.Received(0), HasSubstr("nuvusercount=\"25\""));
        const std::string post = shop.uploadHost.Received(0);
        EXPECT_THAT(post,
                    HasSubstr("filename=\"" + std::string(built.ArchiveName().View()) + "\""));
        // The archive is binary, but std::string keeps zero bytes, so this finds the whole archive
        // in the posted body.
        EXPECT_THAT(post, HasSubstr(built.ArchiveBytes()));
        EXPECT_EQ(infos[i].maxUserCount, cases[i].maxUserCount);
        // The archive stays for another upload or a copy.
        EXPECT_TRUE(built.engine.GetZipPath().FileExists());
    }
}

TEST(FileFamily, TheArchiveIsCopiedToAFileOrIntoAFolder) {
    Shop shop;
    BuiltEngine built(shop.Context());
    const support::ScratchFolder& folder = shop.Folder();
    const std::string bytes = built.ArchiveBytes();
    // ReadFile gives an empty string for a missing file, and comparing copies with that would
    // prove nothing.
    ASSERT_FALSE(bytes.empty());
    const std::string name(built.ArchiveName().View());

    const struct {
        const char* what;
        std::string destination;
        // Where the copy lands, in the scratch folder; empty when the copy must fail.
        std::string copy;
    } cases[] = {
        {"into a folder", folder.AddFolder("out"), "out/" + name},
        {"to a new file", folder.PathOf("new.zip"), "new.zip"},
        {"over a longer file", folder.AddFile("old.zip", std::string(10000, 'x')), "old.zip"},
        {"into a missing folder", folder.PathOf("missing/a.zip"), ""},
        {"to nowhere", "", ""},
        {"over the archive itself", std::string(built.engine.GetZipPath().View()), ""},
    };
    for (const auto& [what, destination, copy] : cases) {
        SCOPED_TRACE(what);
        // Clears the code left by the case before, so that the code checked below comes from this
        // call.
        shop.Context().SetError(0, "none yet");

        const int result = NMAFileSaveConfigTo(built.Handle(), destination.c_str(), 0);

        if (copy.empty()) {
            EXPECT_EQ(result, NMA_FAILED);
            EXPECT_EQ(shop.Context().GetLastErrorCode(), CodeOf(Message::SiteBadFileName));
        } else {
            EXPECT_EQ(result, NMA_SUCCEEDED);
            EXPECT_EQ(shop.Context().GetLastErrorCode(), 0);
            // Equality of the whole content also shows that the 10000 bytes of the older, longer
            // file were cut off and left no tail.
            EXPECT_EQ(folder.Read(copy), bytes);
        }
        // No failure harms the archive.
        EXPECT_EQ(built.ArchiveBytes(), bytes);
    }
    EXPECT_THAT(shop.progress.steps, IsEmpty());
}

TEST(FileFamily, ACopyThatCannotBeWrittenWholeLeavesNothingBehind) {
    Shop shop;
    BuiltEngine built(shop.Context());
    const std::string destination = shop.Folder().PathOf("copy.zip");

    // Declared outside the block so that the simulated failure has ended before the folder and the
    // archive are examined.
    int result = NMA_SUCCEEDED;
    {
        // The copy fails at its first write.
        const support::FailingWrite failing(1);
        result = NMAFileSaveConfigTo(built.Handle(), destination.c_str(), 0);
        // Makes sure that the copy really met the simulated failure and did not fail earlier for
        // another reason.
        EXPECT_TRUE(failing.Happened());
    }

    EXPECT_EQ(result, NMA_FAILED);
    EXPECT_EQ(shop.Context().GetLastErrorCode(), CodeOf(Message::SiteBadFileName));
    EXPECT_FALSE(shop.Folder().Has("copy.zip"));
    EXPECT_TRUE(built.engine.GetZipPath().FileExists());
}

// With the handheld site kind, the export that otherwise uploads copies the archive into the NUV
// folder under the device's briefcase. It then returns 1, reports no progress and leaves the
// caller's info untouched.
TEST(FileFamily, InHandheldModeTheArchiveGoesIntoTheDevicesFolder) {
    ShopSettings handheld;
    handheld.siteKind = MIB_SITE_HANDHELD;
    const struct {
        const char* what;
        // Null for no device.
        const char* briefcase;
        unsigned int result;
        int32_t code;
    } cases[] = {
        {"without a device", nullptr, kNoTask, CodeOf(Message::SiteHandheldNotFound)},
        {"with a device", "Sync", kCopied, 0},
        {"with a device whose folder cannot be made", "Missing/Sync", kNoTask, NMA_ERROR_SYSTEM},
    };
    for (const auto& [what, briefcase, result, code] : cases) {
        SCOPED_TRACE(what);
        // The lambda hands over no scripts, since this mode is expected to copy files and not to
        // talk to a server.
        Shop shop(
            {}, [](uint16_t /*port*/) { return std::vector<Script>(); }, handheld);
        const support::ScratchFolder& folder = shop.Folder();
        // "Sync" exists beforehand while "Missing" does not, so the briefcase "Missing/Sync" lacks
        // its parent folder and the copy ends in a system error.
        folder.AddFolder("Sync");
        // A relative briefcase lies in the documents folder; here that is the scratch folder
        // wherever the variable is read, else the briefcase is given whole.
        const support::ScopedVariable documents("XDG_DOCUMENTS_DIR", folder.Path().c_str());
        DeviceSettings device;
        // Without a briefcase nothing is selected, which is the case of no device.
        if (briefcase != nullptr) {
            const Chaine whole = folder.PathOf(briefcase).c_str();
            device.Select();
            device.SetFileSync(0);
            device.SetBriefcase(whole.IsAbsolutePath() ? whole.c_str() : briefcase);
        }
        BuiltEngine built(shop.Context());
        MibUploadInfo info{sizeof info, 0, {}};
        // Non-zero filler makes a write to the reserved bytes, even one of zeros, show up in the
        // comparison with the snapshot taken next.
        std::memset(info.reserved, 1, sizeof info.reserved);
        const MibUploadInfo before = info;

        EXPECT_EQ(NMAFileUploadConfigEx(built.Handle(), &info, 0), result);

        EXPECT_EQ(shop.Context().GetLastErrorCode(), code);
        if (result == kCopied) {
            EXPECT_EQ(folder.Read("Sync/NUV/" + std::string(built.ArchiveName().View())),
                      built.ArchiveBytes());
        }
        // Unlike an upload to a server, a copy to a device does not fill in the maximum user
        // count, so the structure must be byte for byte the same.
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
        EXPECT_THAT(shop.progress.steps, IsEmpty());
    }
}

}  // namespace
