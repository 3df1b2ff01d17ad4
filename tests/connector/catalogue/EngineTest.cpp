/*
 * Drives the NMAConfig calls as a host program would and compares the XML they leave in the
 * archive character by character. An Upload pairs a context with the config begun on it: the Begin
 * calls open lists, the Add calls fill them, NMAConfigEnd builds the archive, and the document is
 * then read back from its data.xml entry. Errors are read from the context, where they stay until
 * replaced, so tests clear them between calls. While one document is being written a second
 * NMAConfigBegin fails, which is why the loops build and destroy one Upload per round.
 */
#include <gtest/gtest.h>

#include <string>

#include "Corvane/files/Folders.h"
#include "Corvane/host/ETempFolder.h"
#include "EngineFixture.h"
#include "NUVMbAPI.h"
#include "connector/catalogue/CMibBuildProductsEngine.h"
#include "connector/catalogue/CMibZipDataOStream.h"
#include "connector/service/CMibFileUploadEngine.h"
#include "messages/Message.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "support/FailingWrite.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace catalogue {
namespace {

constexpr int32_t kBadParameters = static_cast<int32_t>(Message::SiteBadParameters);
constexpr int32_t kInternalError = static_cast<int32_t>(Message::SiteInternalError);
constexpr char kDeclaration[] = "<?xml version=\"1.0\"?>\r\n";
constexpr char kRoot[] = "<data nuvbackoffice=\"Demo/15.0 NUVKitwell/12.1.745.0\">";

// One upload on a context of its own. The engine is freed at the end if the test did not.
class Upload {
public:
    // The context is declared before the config, so it exists when the config is begun and is
    // still there when the destructor cancels it. A failed begin leaves config_ null, which the
    // tests check for themselves.
    explicit Upload(const char* siteName = "shop", HostVersion version = {15, 0, 0, 0})
        : context_(MakeContext(siteName, version)),
          config_(NMAConfigBegin(HandleOf(*context_), 0)) {}
    ~Upload() {
        // Cancelling also deletes the archive, so a test leaves none behind.
        if (config_ != nullptr) NMAConfigCancel(config_);
    }
    // A copy would cancel the same config a second time.
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;

    NMAConfig* Config() const { return config_; }
    // Needs a config that is not null, so it must not be called after Cancel or a failed begin.
    CMibBuildProductsEngine& Engine() const { return *FromHandle(config_); }
    CNUVMbAPIInfos& Context() const { return *context_; }
    int32_t LastError() const { return context_->GetLastErrorCode(); }
    // Called before a step that should fail, so that the code read afterwards comes from that step
    // and not from an earlier one.
    void ClearError() const { context_->SetError(0, Chaine()); }

    // NMAConfigEnd, then the document in the archive ("" when there is none).
    std::string End() const {
        // Success is told by getting the same handle back; a failure gives null.
        if (NMAConfigEnd(config_) != config_) return "";
        return Document();
    }
    std::string Document() const {
        const auto entries = ReadArchive(Engine().GetZipPath());
        if (!entries || !entries->contains("data.xml")) return "";
        return entries->at("data.xml");
    }
    int Cancel() {
        const int result = NMAConfigCancel(config_);
        // Keeps the destructor from cancelling a config that is already freed.
        config_ = nullptr;
        return result;
    }

private:
    std::unique_ptr<CNUVMbAPIInfos> context_;
    NMAConfig* config_;
};

// The field mask stays zero, yet the sku is still written: it identifies the product and needs no
// bit.
NMAProduct ProductRecord(const char* sku) {
    NMAProduct product{};
    product.byteCount = sizeof product;
    Chaine(sku).CopyToBuffer(product.sku, sizeof product.sku, '\0');
    Chaine("Cup").CopyToBuffer(product.name, sizeof product.name, '\0');
    return product;
}

NMAUser UserRecord(const char* email) {
    NMAUser user{};
    user.byteCount = sizeof user;
    Chaine(email).CopyToBuffer(user.email, sizeof user.email, '\0');
    return user;
}

TEST(ConfigBegin, FollowedByEndGivesADocumentWithItsRootAlone) {
    struct Case {
        HostVersion version;
        const char* generator;
    };
    for (const auto& [version, generator] : {
             Case{{15, 0, 0, 0}, "Demo/15.0 NUVKitwell/12.1.745.0"},
             Case{{15, 0, 0, 7}, "Demo/15.0.0.7 NUVKitwell/12.1.745.0"},
             Case{{15, 0, 3, 0}, "Demo/15.0.3 NUVKitwell/12.1.745.0"},
         }) {
        Upload upload("shop", version);
        ASSERT_NE(upload.Config(), nullptr);
        const std::string document = upload.End();
        EXPECT_EQ(document,
                  std::string(kDeclaration) + "<data nuvbackoffice=\"" + generator + "\"/>\r\n");
        const auto entries = ReadArchive(upload.Engine().GetZipPath());
        ASSERT_TRUE(entries);
        // One entry, the document: without pictures nothing else is packed.
        EXPECT_EQ(entries->size(), 1U);
        EXPECT_TRUE(upload.Engine().IsArchiveComplete());
        // The document itself does not stay behind.
        EXPECT_FALSE(FileExists(CMibZipDataOStream::MakeDataPath()));
    }
}

TEST(ConfigBegin, WithoutAContextGivesNull) {
    EXPECT_EQ(NMAConfigBegin(nullptr, 0), nullptr);
}

TEST(ConfigBegin, ASecondOneFailsAndLeavesTheFirstDocumentWhole) {
    Upload first;
    ASSERT_EQ(NMAProductsBegin(first.Config(), 0, 0, 0), first.Config());
    ASSERT_EQ(NMAProductsAddDelProduct(first.Config(), "A1"), NMA_SUCCEEDED);

    Upload second;
    // The failed begin must report on its own context, and the destructor of this Upload then has
    // nothing to cancel.
    EXPECT_EQ(second.Config(), nullptr);
    EXPECT_NE(second.LastError(), 0);

    // Added after the failed begin, to show that the first document is still open and takes
    // records at the right place.
    EXPECT_EQ(NMAProductsAddDelProduct(first.Config(), "A2"), NMA_SUCCEEDED);
    EXPECT_EQ(first.End(), std::string(kDeclaration) + kRoot +
                               "\r\n\t<products version=\"1\" command=\"0\" commandcat=\"0\">"
                               "\r\n\t\t<product command=\"3\" sku=\"A1\"/>"
                               "\r\n\t\t<product command=\"3\" sku=\"A2\"/>"
                               "\r\n\t</products>\r\n</data>\r\n");
}

TEST(ConfigLists, AreWrittenInTheOrderBegunWithTheirAttributes) {
    Upload upload;
    NMAConfig* config = upload.Config();
    // The three numbers come out as command, commandcat and nuvnotsalesrepspecific, here 11, 2 and
    // 1.
    ASSERT_EQ(NMAUsersBegin(config, 11, 2, 1), config);
    EXPECT_EQ(NMAUsersAddDelUser(config, "a@b.fr"), NMA_SUCCEEDED);
    // No NMAUsersEnd came before this: beginning another family closes the open list, so </users>
    // precedes <products> in the document.
    ASSERT_EQ(NMAProductsBegin(config, 1, 4, 0), config);
    // Begun again while open: the first command stays.
    ASSERT_EQ(NMAProductsBegin(config, 2, 5, 0), config);
    EXPECT_EQ(NMAProductsAddDelProduct(config, "A1"), NMA_SUCCEEDED);
    EXPECT_EQ(NMAProductsEnd(config), NMA_SUCCEEDED);
    ASSERT_EQ(NMADiscountGridsBegin(config, 0, 0), config);
    EXPECT_EQ(NMADiscountGridsAddDelDiscountGrid(config, "G1"), NMA_SUCCEEDED);
    ASSERT_EQ(NMASalesRepsBegin(config, 3, 0), config);
    EXPECT_EQ(NMASalesRepsAddDelSalesRep(config, "R1"), NMA_SUCCEEDED);
    // The users list was closed when the products began, and a family gets one list per document.
    // Only the list that is still open may be begun again, as with the products above.
    ASSERT_EQ(NMAUsersBegin(config, 0, 0, 0), nullptr);
    EXPECT_EQ(upload.LastError(), kBadParameters);

    EXPECT_EQ(upload.End(), std::string(kDeclaration) + kRoot +
                                "\r\n\t<users version=\"1\" command=\"11\" commandcat=\"2\" "
                                "nuvnotsalesrepspecific=\"1\">"
                                "\r\n\t\t<user command=\"3\" email=\"a@b.fr\"/>"
                                "\r\n\t</users>"
                                "\r\n\t<products version=\"1\" command=\"1\" commandcat=\"4\">"
                                "\r\n\t\t<product command=\"3\" sku=\"A1\"/>"
                                "\r\n\t</products>"
                                "\r\n\t<discountgrids version=\"1\" command=\"0\">"
                                "\r\n\t\t<discountgrid command=\"3\" code=\"G1\"/>"
                                "\r\n\t</discountgrids>"
                                "\r\n\t<salesreps version=\"1\" command=\"3\">"
                                "\r\n\t\t<salesrep command=\"3\" code=\"R1\"/>"
                                "\r\n\t</salesreps>\r\n</data>\r\n");
}

TEST(ConfigLists, AFamilyBegunAgainFailsAndTheOpenListStays) {
    Upload upload;
    NMAConfig* config = upload.Config();
    ASSERT_EQ(NMAProductsBegin(config, 0, 0, 0), config);
    ASSERT_EQ(NMAUsersBegin(config, 0, 0, 0), config);
    // The products list was closed by the users list. The refused call must not close the users
    // list on its way out, so the next user still lands directly under its opening tag.
    EXPECT_EQ(NMAProductsBegin(config, 0, 0, 0), nullptr);
    EXPECT_EQ(upload.LastError(), kBadParameters);
    EXPECT_EQ(NMAUsersAddDelUser(config, "a@b.fr"), NMA_SUCCEEDED);
    EXPECT_NE(upload.End().find("<users version=\"1\" command=\"0\" commandcat=\"0\" "
                                "nuvnotsalesrepspecific=\"0\">\r\n\t\t<user command=\"3\""),
              std::string::npos);
}

TEST(ConfigLists, ARecordGoesIntoWhicheverListIsOpen) {
    Upload upload;
    NMAConfig* config = upload.Config();
    ASSERT_EQ(NMAUsersBegin(config, 0, 0, 0), config);
    const NMAProduct product = ProductRecord("A1");
    // The element's name comes from the kind of record, not from the open list, so a <product>
    // ends up inside <users>.
    EXPECT_EQ(NMAProductsAddProduct(config, &product), NMA_SUCCEEDED);
    const std::string document = upload.End();
    const size_t users = document.find("<users ");
    const size_t item = document.find("<product command=\"0\" sku=\"A1\"");
    ASSERT_NE(users, std::string::npos);
    EXPECT_NE(item, std::string::npos);
    EXPECT_LT(users, item);
    EXPECT_LT(item, document.find("</users>"));
}

TEST(ConfigLists, CallsOutOfTurnFailWithBadParametersAndWriteNothing) {
    Upload upload;
    NMAConfig* config = upload.Config();
    const NMAProduct product = ProductRecord("A1");
    NMAProduct tooLong = product;
    // One byte more than the record has, which is refused like a count of zero.
    tooLong.byteCount = sizeof tooLong + 1;
    NMAProduct empty = product;
    empty.byteCount = 0;

    // No list open yet.
    EXPECT_EQ(NMAProductsAddProduct(config, &product), NMA_FAILED);
    EXPECT_EQ(NMAProductsAddDelProduct(config, "A1"), NMA_FAILED);
    EXPECT_EQ(NMAProductsEnd(config), NMA_FAILED);

    ASSERT_EQ(NMAProductsBegin(config, 0, 0, 0), config);
    // The error is cleared for each record, so every one of the three has to set the code itself.
    for (const NMAProduct* record : {&tooLong, &empty, static_cast<NMAProduct*>(nullptr)}) {
        upload.ClearError();
        EXPECT_EQ(NMAProductsAddProduct(config, record), NMA_FAILED);
        EXPECT_EQ(upload.LastError(), kBadParameters);
    }
    for (const char* key : {"", static_cast<const char*>(nullptr)}) {
        upload.ClearError();
        EXPECT_EQ(NMAProductsAddDelProduct(config, key), NMA_FAILED);
        EXPECT_EQ(upload.LastError(), kBadParameters);
    }
    NMAUser user = UserRecord("a@b.fr");
    user.byteCount = sizeof user + 1;
    EXPECT_EQ(NMAUsersAddUser(config, &user), NMA_FAILED);

    // The shared End twice: the second fails, and so does an Add until a new family begins.
    EXPECT_EQ(NMAUsersEnd(config), NMA_SUCCEEDED);
    upload.ClearError();
    // The End functions do not look at the family: NMAUsersEnd above closed the products list, and
    // this one finds no list open.
    EXPECT_EQ(NMASalesRepsEnd(config), NMA_FAILED);
    EXPECT_EQ(upload.LastError(), kBadParameters);
    EXPECT_EQ(NMAProductsAddDelProduct(config, "A2"), NMA_FAILED);
    ASSERT_EQ(NMASalesRepsBegin(config, 0, 0), config);
    EXPECT_EQ(NMASalesRepsAddDelSalesRep(config, "R1"), NMA_SUCCEEDED);

    // The products element closes itself, which shows that none of the refused records, before,
    // during or after the list, left a trace.
    EXPECT_EQ(upload.End(), std::string(kDeclaration) + kRoot +
                                "\r\n\t<products version=\"1\" command=\"0\" commandcat=\"0\"/>"
                                "\r\n\t<salesreps version=\"1\" command=\"0\">"
                                "\r\n\t\t<salesrep command=\"3\" code=\"R1\"/>"
                                "\r\n\t</salesreps>\r\n</data>\r\n");
}

TEST(ConfigEnd, ASecondCallGivesNullAndLeavesTheLastError) {
    Upload upload;
    ASSERT_EQ(NMAConfigEnd(upload.Config()), upload.Config());
    // 7 is a mark of the test's own. A second End returns null without touching it, while the
    // other late calls below replace it with the code for bad parameters.
    upload.Context().SetError(7, "before");
    EXPECT_EQ(NMAConfigEnd(upload.Config()), nullptr);
    EXPECT_EQ(upload.LastError(), 7);

    // Once built, the document takes nothing more.
    const NMAProduct product = ProductRecord("A1");
    NMAConfig* config = upload.Config();
    EXPECT_EQ(NMAProductsBegin(config, 0, 0, 0), nullptr);
    EXPECT_EQ(upload.LastError(), kBadParameters);
    upload.ClearError();
    EXPECT_EQ(NMAProductsAddProduct(config, &product), NMA_FAILED);
    EXPECT_EQ(upload.LastError(), kBadParameters);
    upload.ClearError();
    EXPECT_EQ(NMAProductsAddDelProduct(config, "A1"), NMA_FAILED);
    EXPECT_EQ(upload.LastError(), kBadParameters);
    upload.ClearError();
    // The user count writes no element of its own, yet it is frozen with the rest once the
    // document is built.
    EXPECT_EQ(NMAUsersSetUserCount(config, 5), NMA_FAILED);
    EXPECT_EQ(upload.LastError(), kBadParameters);
}

TEST(ConfigEnd, ClosesTheOpenList) {
    Upload upload;
    ASSERT_EQ(NMADiscountGridsBegin(upload.Config(), 0, 0), upload.Config());
    // A list that got no records is written as one tag that closes itself.
    EXPECT_EQ(upload.End(), std::string(kDeclaration) + kRoot +
                                "\r\n\t<discountgrids version=\"1\" command=\"0\"/>"
                                "\r\n</data>\r\n");
}

TEST(ConfigUsers, CountTheUsersOfCommand11UnlessTheCountIsSet) {
    enum class SetCount { Never, Before, After };
    struct Case {
        uint16_t command;
        SetCount set;
        uint32_t count;
    };
    // Three users are added and a fourth is deleted. Counting gives 3; a count set by hand gives
    // 50 whether it comes before or after the users, so it is neither added to (53) nor
    // overwritten. With command 0 nothing is counted and the result is 0.
    for (const auto& [command, set, count] : {
             Case{NMA_USERS_COMMAND_COUNTED, SetCount::Never, 3},
             Case{NMA_USERS_COMMAND_COUNTED, SetCount::Before, 50},
             Case{NMA_USERS_COMMAND_COUNTED, SetCount::After, 50},
             Case{0, SetCount::Never, 0},
         }) {
        Upload upload;
        NMAConfig* config = upload.Config();
        if (set == SetCount::Before) {
            // Allowed although no list is open yet, unlike the calls that add records.
            ASSERT_EQ(NMAUsersSetUserCount(config, 50), NMA_SUCCEEDED);
        }
        ASSERT_EQ(NMAUsersBegin(config, command, 0, 0), config);
        for (const char* email : {"a@b.fr", "c@d.fr", "e@f.fr"}) {
            const NMAUser user = UserRecord(email);
            EXPECT_EQ(NMAUsersAddUser(config, &user), NMA_SUCCEEDED);
        }
        // Deletions do not count.
        EXPECT_EQ(NMAUsersAddDelUser(config, "g@h.fr"), NMA_SUCCEEDED);
        if (set == SetCount::After) {
            ASSERT_EQ(NMAUsersSetUserCount(config, 50), NMA_SUCCEEDED);
        }
        ASSERT_EQ(NMAConfigEnd(config), config);
        EXPECT_EQ(upload.Engine().GetUserCount(), count) << command;
        EXPECT_EQ(upload.Engine().IsUserCountExplicit(), set != SetCount::Never);
    }
}

TEST(ConfigArchive, IsNamedBySiteAndUtcTimeInTheTemporaryFolder) {
    // The name takes 2007, 05, 03, 14, 02, 09 and 0045: the third number, 4, is left out and the
    // last is padded to four digits. The clock has to be fixed before the Upload, since the name
    // is settled when the config begins.
    const FixedClock clock({2007, 5, 4, 3, 14, 2, 9, 45});
    struct Case {
        const char* site;
        const char* name;
    };
    // Slashes, backslashes and colons are removed from the site, so the name cannot lead out of
    // the folder: "..\..\x" becomes "....x" and "C:\x" becomes "Cx". A site of ".." leaves no
    // prefix at all.
    for (const auto& [site, name] : {
             Case{"shop", "shop200705031402090045.zip"},
             Case{"..\\..\\x", "....x200705031402090045.zip"},
             Case{"C:\\x", "Cx200705031402090045.zip"},
             Case{"a/b", "ab200705031402090045.zip"},
             Case{"..", "200705031402090045.zip"},
         }) {
        Upload upload(site);
        ASSERT_NE(upload.Config(), nullptr) << site;
        ASSERT_EQ(NMAConfigEnd(upload.Config()), upload.Config());
        const Chaine& path = upload.Engine().GetZipPath();
        EXPECT_EQ(path, ETempFolder::GetPath().CombinePath(name)) << site;
        EXPECT_TRUE(FileExists(path));
    }
}

TEST(ConfigArchive, AFileAtItsPathIsReplaced) {
    const FixedClock clock({2007, 5, 4, 3, 14, 2, 9, 45});
    const Chaine path = ETempFolder::GetPath().CombinePath("shop200705031402090045.zip");
    WriteFile(path, "not an archive");
    Upload upload;
    // The old file is already gone after the begin; the new archive takes its place when the
    // config ends.
    EXPECT_FALSE(FileExists(path));
    EXPECT_NE(upload.End(), "");
}

TEST(ConfigCancel, DeletesTheArchiveAndFreesTheEngine) {
    Upload built;
    ASSERT_EQ(NMAConfigEnd(built.Config()), built.Config());
    // Kept as a separate copy, because the engine is freed by the Cancel below while the path is
    // still needed.
    const Chaine path = built.Engine().GetZipPath();
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(built.Cancel(), 1);
    EXPECT_FALSE(FileExists(path));

    // Still writing: the archive is built, then deleted.
    const FixedClock clock({2007, 5, 4, 3, 14, 2, 9, 46});
    Upload writing;
    ASSERT_EQ(NMAProductsBegin(writing.Config(), 0, 0, 0), writing.Config());
    EXPECT_EQ(NMAProductsAddDelProduct(writing.Config(), "A1"), NMA_SUCCEEDED);
    EXPECT_EQ(writing.Cancel(), 1);
    EXPECT_FALSE(FileExists(ETempFolder::GetPath().CombinePath("shop200705031402090046.zip")));
    EXPECT_FALSE(FileExists(CMibZipDataOStream::MakeDataPath()));

    // Null is answered with 0, where a cancel that worked gives 1.
    EXPECT_EQ(NMAConfigCancel(nullptr), 0);
    EXPECT_EQ(NMAConfigDelete(nullptr), 0);
}

TEST(ConfigCancel, OfAnArchiveThatCannotBeDeletedFailsWithInternalError) {
    Upload upload;
    ASSERT_EQ(NMAConfigEnd(upload.Config()), upload.Config());
    const Chaine path = upload.Engine().GetZipPath();
    // A folder in the archive's place, which deleting a file cannot remove.
    ASSERT_FALSE(platform::RemoveFile(path.c_str()));
    ASSERT_FALSE(platform::CreateFolder(path.c_str(), nullptr));
    // The engine's own Cancel is called instead of NMAConfigCancel, so that the engine lives on
    // and its path and error can be examined.
    EXPECT_FALSE(upload.Engine().Cancel());
    EXPECT_EQ(upload.LastError(), kInternalError);
    // The path is kept after the failure, so a later cancel can try again.
    EXPECT_EQ(upload.Engine().GetZipPath(), path);
    ASSERT_TRUE(DeleteFolderTree(path, TopFolder::Remove));
    // Nothing is left at the path by now, and a missing archive does not count as a failed
    // deletion.
    EXPECT_EQ(upload.Cancel(), 1);
}

TEST(ConfigProductsList, BeginsAndEndsInOneCall) {
    const auto context = MakeContext();
    // Takes the context rather than a config: it begins the config and its products list together,
    // and NMAProductsEndList closes the list and builds the archive. The context is declared
    // first, so it outlives the config made on it.
    NMAConfig* config = NMAProductsBeginList(HandleOf(*context), 4, 5, 0);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(NMAProductsAddDelProduct(config, "A1"), NMA_SUCCEEDED);
    ASSERT_EQ(NMAProductsEndList(config), config);
    const auto entries = ReadArchive(FromHandle(config)->GetZipPath());
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->at("data.xml"),
              std::string(kDeclaration) + kRoot +
                  "\r\n\t<products version=\"1\" command=\"4\" commandcat=\"5\">"
                  "\r\n\t\t<product command=\"3\" sku=\"A1\"/>"
                  "\r\n\t</products>\r\n</data>\r\n");
    // The End has nothing left to close.
    EXPECT_EQ(NMAProductsEndList(config), nullptr);
    // Frees the config, which is not held by an Upload here.
    EXPECT_EQ(NMAProductsDeleteList(config), 1);

    EXPECT_EQ(NMAProductsBeginList(nullptr, 0, 0, 0), nullptr);
}

// The run numbered nth lets the writes before it through and fails that one. The loop stops at the
// first run that has fewer than nth writes, for then no failure happened and the whole document
// was written.
TEST(ConfigFailures, AFailedWriteFailsTheEndAndTheArchiveIsNotComplete) {
    // Every write of the upload fails in turn, until one run writes them all. The document
    // reaches the file in blocks, so it is long enough to need several.
    constexpr uint32_t kProducts = 4000;
    const support::ScratchFolder folder;
    bool allWritten = false;
    uint32_t failedRuns = 0;
    for (uint32_t nth = 1; !allWritten; ++nth) {
        Upload upload;
        ASSERT_NE(upload.Config(), nullptr);
        NMAConfig* config = upload.Config();
        // Once a call failed, every later one fails too: nothing more reaches the document.
        std::string outcomes;
        // Notes one sign per call, 4002 in a run: the begin, the products and the end. A correct
        // run reads "+++" up to the failure and "---" from there on, so no '+' may follow the
        // first '-'.
        const auto note = [&outcomes](bool succeeded) { outcomes += succeeded ? '+' : '-'; };
        {
            // Lives only in this block. The checks after it do their own file work and must not
            // meet the failure, and whether it happened has to be asked before it goes.
            const support::FailingWrite failing(nth);
            note(NMAProductsBegin(config, 0, 0, 0) == config);
            for (uint32_t i = 0; i < kProducts; ++i) {
                const std::string sku = "A" + std::to_string(i);
                note(NMAProductsAddDelProduct(config, sku.c_str()) == NMA_SUCCEEDED);
            }
            note(NMAConfigEnd(config) == config);
            allWritten = !failing.Happened();
        }
        const size_t firstFailure = outcomes.find('-');
        // Holds in both directions: a failed write must show up in some call's result, and no call
        // may fail without one.
        EXPECT_EQ(firstFailure == std::string::npos, allWritten) << nth;
        if (firstFailure != std::string::npos) {
            EXPECT_EQ(outcomes.find('+', firstFailure), std::string::npos) << outcomes;
        }
        EXPECT_EQ(upload.Engine().IsArchiveComplete(), allWritten) << nth;
        if (!allWritten) {
            EXPECT_NE(upload.LastError(), 0) << nth;
            // A further End changes nothing, and the cut archive is neither saved nor sent.
            EXPECT_EQ(NMAConfigEnd(config), nullptr);
            EXPECT_FALSE(upload.Engine().IsArchiveComplete());
            // Refused because the archive is not complete, and the target file must not even be
            // created.
            EXPECT_FALSE(SaveArchiveTo(upload.Engine(), Chaine(folder.PathOf("copy.zip").c_str())));
            EXPECT_EQ(upload.LastError(), kInternalError) << nth;
            EXPECT_FALSE(folder.Has("copy.zip"));
        }
        // Ends the test if the runs never get through, which would otherwise loop for ever.
        ASSERT_LT(nth, 100U);
        if (!allWritten) ++failedRuns;
    }
    // Blocks written while the list grew, and the last one, written by the End, each failed.
    EXPECT_GE(failedRuns, 3U);
}

TEST(ConfigFailures, TheArchiverFailingFailsTheEnd) {
    const FixedClock clock({2007, 5, 4, 3, 14, 2, 9, 47});
    Upload upload;
    ASSERT_NE(upload.Config(), nullptr);
    // A folder where the archive should go.
    const Chaine path = ETempFolder::GetPath().CombinePath("shop200705031402090047.zip");
    // Placed after the begin on purpose: the begin clears the archive's path, while the archiver
    // first needs it when the config ends.
    ASSERT_FALSE(platform::CreateFolder(path.c_str(), nullptr));
    EXPECT_EQ(NMAConfigEnd(upload.Config()), nullptr);
    // The archiver's failure has no message number of its own, so the code is kNoMessage and the
    // context's text tells what went wrong.
    EXPECT_EQ(upload.LastError(), EInetException::kNoMessage);
    EXPECT_NE(upload.Context().GetLastErrorText(), "");
    EXPECT_FALSE(upload.Engine().IsArchiveComplete());
    EXPECT_EQ(upload.Engine().GetZipPath(), path);
    // An archive that is not complete is not sent: the result is 0, and the error changes from the
    // archiver's to an internal one.
    EXPECT_EQ(NMAFileUploadConfig(upload.Config(), 0), 0U);
    EXPECT_EQ(upload.LastError(), kInternalError);
    // Removed before the Upload's destructor runs, so that its cancel does not meet a folder at
    // the archive's path.
    EXPECT_TRUE(DeleteFolderTree(path, TopFolder::Remove));
}

}  // namespace
}  // namespace catalogue
