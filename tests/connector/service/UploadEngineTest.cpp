/*
 * Runs whole uploads against scripted servers and checks the result, the last error, the progress
 * steps, the number of connections and the information block. A typical test builds a Shop, whose
 * scripts fix each answer beforehand, calls Upload and then reads back what the two servers
 * received. Tables of cases run at once, one thread per shop, and are judged after the threads are
 * joined, so the assertions stay on the test's own thread. Two tests need no server: one fills the
 * information block from a fresh engine, the other feeds the response reader from a string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connector/service/CMibFileUploadEngine.h"
#include "connector/service/CMibHTTPUploadResponse.h"
#include "connector/service/UploadShop.h"
#include "inet/EInetException.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineIStream.h"
#include "messages/Message.h"
#include "support/Texts.h"

namespace {

using support::Script;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using upload::Answer;
using upload::EndAnswer;
using upload::HostsAnswer;
using upload::kMaxUserCount;
using upload::kTaskId;
using upload::Shop;
using upload::ShopSettings;
using upload::SiteAnswer;
using upload::UploadAnswer;

// Zero means failure for both engine calls, so a host or a task that would come out as zero cannot
// count as a success.
constexpr uint32_t kFailed = 0;
// Differs from zero, so that a byte the library cleared can be told from one it left alone.
constexpr uint8_t kUntouched = 0xEE;
// Must be the number that kServerError begins with: the expected error text is made from this one,
// the scripted answer from the other.
constexpr int32_t kServerStatus = 500;
constexpr char kServerError[] = "500 Oops";

// The upload as the export runs it over HTTP.
uint32_t Upload(Shop& shop, MibUploadInfo* info = nullptr, uint32_t userCount = 0) {
    // One engine serves the whole upload, since EndUpload announces the archive that Upload posted
    // and CopyInfo gives what the host request brought back.
    CMibFileUploadEngine engine(shop.Context(), shop.ArchivePath(), userCount, 0);
    const uint32_t host = engine.Upload();
    // Leaves before CopyInfo, so after a failed host request or post the caller's block keeps its
    // bytes.
    if (host == 0) return kFailed;
    // Copied before the end of the upload is asked for: if EndUpload then fails, the block is
    // filled all the same, and the refusal test counts on that.
    if (info != nullptr) engine.CopyInfo(*info);
    return engine.EndUpload(host);
}

// The uploads of the shops, all at once.
std::vector<uint32_t> UploadAtOnce(const std::vector<std::unique_ptr<Shop>>& shops,
                                   std::vector<MibUploadInfo>& infos) {
    // Has its full size before the threads start. Each thread writes its own element and the
    // vector does not grow, so no lock is needed.
    std::vector<uint32_t> results(shops.size(), kFailed);
    std::vector<std::function<void()>> uploads;
    for (size_t i = 0; i < shops.size(); ++i) {
        // The index is captured by value because the loop has moved on by the time the thread
        // reads it. The references stay good because AtOnce joins the threads before this function
        // returns.
        uploads.emplace_back([&, i] { results[i] = Upload(*shops[i], &infos[i]); });
    }
    upload::AtOnce(uploads);
    return results;
}

// A block of bytes that the library has not written, with the caller's count.
MibUploadInfo BlankInfo(uint32_t count) {
    MibUploadInfo info;
    // Fills the padding between members too, which BytesOf compares along with the rest.
    std::memset(&info, kUntouched, sizeof info);
    // Set after the fill, which would otherwise overwrite it.
    info.byteCount = count;
    return info;
}

// Byte by byte rather than member by member, so a write to padding or past the caller's count
// shows up as well.
std::vector<uint8_t> BytesOf(const MibUploadInfo& info) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    return {bytes, bytes + sizeof info};
}

// Takes the wording from the library, so a reworded message needs no change to the expectations
// here.
Chaine TextOf(Message id) {
    return Chaine(id);
}

// A document with its declaration, without which the character set cannot be told.
std::string Xml(const std::string& body) {
    return "<?xml version=\"1.0\"?>" + body;
}

Script Answering(const std::string& answer) {
    return Script().ReadRequest().Send(answer);
}

// Connection 0 of the interface server is the host request and connection 1 the end of the upload;
// the post to the upload host comes between them.
TEST(UploadEngine, AnUploadAsksForAHostPostsTheArchiveAndAnnouncesIt) {
    ShopSettings settings;
    settings.carbonCopies = true;
    Shop shop(settings);
    // Covers the whole block, so no 0xEE may be left anywhere after the upload.
    MibUploadInfo info = BlankInfo(sizeof(MibUploadInfo));

    EXPECT_EQ(Upload(shop, &info, 25), kTaskId);

    const std::string hosts = shop.interface.Received(0);
    EXPECT_THAT(hosts, StartsWith("GET /itf HTTP/1.0\r\n"));
    EXPECT_THAT(hosts, HasSubstr("Content-Type: text/xml"));
    EXPECT_THAT(hosts, HasSubstr("code=\"1\""));
    EXPECT_THAT(hosts, HasSubstr("sitename=\"shop1\""));
    EXPECT_THAT(hosts, HasSubstr("nuvusercount=\"25\""));

    // To the first HTTP host of the answer, whatever the case of its scheme.
    const std::string post = shop.uploadHost.Received(0);
    // The hosts answer names the file as upload.asp, without a slash; the request must add it.
    EXPECT_THAT(post, StartsWith("POST /upload.asp HTTP/1.0\r\n"));
    EXPECT_THAT(post, HasSubstr("multipart/form-data"));
    EXPECT_THAT(post, HasSubstr("name=\"file\"; filename=\"shop1_20261229.zip\""));
    EXPECT_THAT(post, HasSubstr(upload::kArchiveBytes));

    const std::string end = shop.interface.Received(1);
    EXPECT_THAT(end, StartsWith("GET /itf HTTP/1.0\r\n"));
    EXPECT_THAT(end, HasSubstr("code=\"100\""));
    // The archive has 18 bytes, which is sizeof less the closing zero. The upload host's own
    // answer speaks of shop.zip and 22 bytes, so this shows that the announcement carries the
    // local name and size and not the echoed ones. The hostid is that of the HTTP host in the
    // hosts answer, not that of the FTP host before it.
    EXPECT_THAT(end,
                HasSubstr("<file name=\"shop1_20261229.zip\" size=\"" +
                          std::to_string(sizeof upload::kArchiveBytes - 1) + "\" hostid=\"7\"/>"));
    // An empty report address is announced all the same.
    EXPECT_THAT(end, HasSubstr("<report email=\"\"/>"));

    // Zero everywhere but in the two members set below. The maximum of 40 is the nuvmaxusercount
    // attribute that HostsAnswer sends.
    MibUploadInfo expected{};
    expected.byteCount = sizeof expected;
    expected.maxUserCount = kMaxUserCount;
    EXPECT_EQ(BytesOf(info), BytesOf(expected));
    // Sending may be reported many times over; Progress::Report keeps a run of equal steps as one
    // entry.
    EXPECT_THAT(shop.progress.steps, ElementsAre(MIB_STEP_UPLOAD_STARTS, MIB_STEP_SENDING_ARCHIVE,
                                                 MIB_STEP_REQUEST_STARTS, MIB_STEP_ENDED));
    EXPECT_EQ(shop.Context().GetLastErrorCode(), 0);
    // Joined, so that one comparison covers both servers and prints whatever either has noted.
    EXPECT_EQ(shop.interface.Failures() + shop.uploadHost.Failures(), "");

    // Each request leaves its copies, without the site's password.
    for (const char* request : {"MibGetHost", "MibUpload", "MibEndUpload"}) {
        // Six files in all, from copies/MibGetHostIn.http to copies/MibEndUploadOut.http.
        for (const char* direction : {"In", "Out"}) {
            const std::string copy = std::string("copies/") + request + direction + ".http";
            SCOPED_TRACE(copy);
            EXPECT_TRUE(shop.Folder().Has(copy));
            // The text looked for is the password that the Shop constructor puts into its
            // parameters. The two must change together, or this check would pass without testing
            // anything.
            EXPECT_THAT(shop.Folder().Read(copy), Not(HasSubstr("s3cret")));
        }
    }
}

// All the refusals share one table and one loop of checks. A case says what the servers answer;
// how far the upload should get follows from which answers it holds.
TEST(UploadEngine, EachRefusalEndsTheUploadWithItsOwnError) {
    const std::string kUpload = UploadAnswer("0");
    // Built by the exception class itself, since the engine is expected to hand on that very text.
    const Chaine kStatusText = EInetHTTPStatusException(kServerStatus).GetMessage();
    // For cases that go on to the post: the answer must carry the real port of the scripted upload
    // host. Cases that stop at the host request use kFixed and ignore the port.
    const auto kHosts = [](uint16_t port) { return HostsAnswer(port); };
    const auto kFixed = [](const std::string& answer) {
        // Copied into the lambda, as the argument is a temporary that is gone when the shop asks
        // for its scripts.
        return [answer](uint16_t /*port*/) { return answer; };
    };
    // The optional answers also give the expected connections. With neither, there are 0 to the
    // upload host and 1 to the interface server; with posted alone, 1 and 1; with both, 1 and 2.
    const struct {
        const char* what;
        std::function<std::string(uint16_t)> hosts;
        // Null when the archive is not posted, and then the end of upload is not asked either.
        std::optional<std::string> posted;
        // Present when the post succeeds, so it also tells whether the information block must have
        // been filled.
        std::optional<std::string> ended;
        Message code;
        // The text expected, when it is not simply the code's.
        std::optional<Chaine> text;
    } cases[] = {
        {"a refusal with errors",
         kFixed(Answer(SiteAnswer("status=\"0\"",
                                  "<errors><error code=\"10\" msg=\"first\"/>"
                                  "<error code=\"99\" msg=\"second\"/></errors>"))),
         std::nullopt, std::nullopt, Message::SiteError,
         TextOf(Message::SiteError) + "\r\n first\r\n second"},
        {"a refusal without errors", kFixed(Answer(SiteAnswer("status=\"3\""))), std::nullopt,
         std::nullopt, Message::SiteError,
         TextOf(Message::SiteError) + TextOf(Message::SiteNoErrorDescription)},
        {"an answer of version 2",
         kFixed(Answer(Xml("<response version=\"2\"><task status=\"1\"/></response>"))),
         std::nullopt, std::nullopt, Message::SiteBadVersion, std::nullopt},
        {"an answer without a task", kFixed(Answer(Xml("<response version=\"1\"/>"))), std::nullopt,
         std::nullopt, Message::SiteInternalError, std::nullopt},
        {"no host", kFixed(Answer(SiteAnswer("status=\"1\""))), std::nullopt, std::nullopt,
         Message::SiteNoServer, std::nullopt},
        {"no HTTP host",
         kFixed(Answer(SiteAnswer("status=\"1\"",
                                  "<hosts><host id=\"1\" protocol=\"ftp\" "
                                  "address=\"127.0.0.1\"/></hosts>"))),
         std::nullopt, std::nullopt, Message::SiteNoServer, std::nullopt},
        {"a host request failing in HTTP", kFixed(Answer("", kServerError)), std::nullopt,
         std::nullopt, Message::InetHttpStatusError, kStatusText},
        {"an archive too big", kHosts, UploadAnswer("2"), std::nullopt, Message::SiteArchiveTooBig,
         std::nullopt},
        {"an archive that could not be written", kHosts, UploadAnswer("4"), std::nullopt,
         Message::SiteServerWriteError, std::nullopt},
        {"another upload error", kHosts, UploadAnswer("7"), std::nullopt,
         Message::SiteInternalError, std::nullopt},
        {"an upload answer without a code", kHosts, UploadAnswer(""), std::nullopt,
         Message::SiteInternalError, std::nullopt},
        {"an upload answer of another kind", kHosts, Answer(Xml("<done/>")), std::nullopt,
         Message::SiteInternalError, std::nullopt},
        {"a post failing in HTTP", kHosts, Answer("", kServerError), std::nullopt,
         Message::InetHttpStatusError, kStatusText},
        {"an end of upload refused", kHosts, kUpload,
         Answer(SiteAnswer("status=\"0\"", "<errors><error code=\"21\"/></errors>")),
         Message::SiteError,
         TextOf(Message::SiteError) + "\r\n " + TextOf(Message::SiteFileNotFound)},
        {"an end of upload without a task", kHosts, kUpload,
         Answer(Xml("<response version=\"1\"/>")), Message::SiteInternalError, std::nullopt},
        // Neither can be given back as a success.
        {"a host whose id has no successor",
         [](uint16_t port) {
             // The id is the largest that 32 bits hold. One more wraps round to 0, the value that
             // stands for failure, so the upload has to stop before the post.
             return Answer(SiteAnswer("status=\"1\"",
                                      "<hosts><host id=\"4294967295\" protocol=\"HTTP\" "
                                      "address=\"127.0.0.1\" port=\"" +
                                          std::to_string(port) + "\" file=\"u\"/></hosts>"));
         },
         std::nullopt, std::nullopt, Message::SiteInternalError, std::nullopt},
        {"an end of upload without a task id", kHosts, kUpload, Answer(SiteAnswer("status=\"1\"")),
         Message::SiteInternalError, std::nullopt},
    };
    // Held by pointer because the library is given the address of each shop's progress, and a
    // growing vector moves its elements.
    std::vector<std::unique_ptr<Shop>> shops;
    for (const auto& refusal : cases) {
        std::vector<Script> uploads;
        // Without an answer to post, the upload host gets no script, and the check below expects
        // no connection to it.
        if (refusal.posted) uploads.push_back(Answering(*refusal.posted));
        // The Shop constructor calls this lambda itself, once the upload host has its port, so
        // capturing the case by reference is enough.
        shops.push_back(std::make_unique<Shop>(std::move(uploads), [&](uint16_t port) {
            std::vector<Script> scripts = {Answering(refusal.hosts(port))};
            if (refusal.ended) scripts.push_back(Answering(*refusal.ended));
            return scripts;
        }));
    }
    // Kept aside as the measure of an untouched block; every shop starts from a copy of it.
    const MibUploadInfo before = BlankInfo(sizeof before);
    std::vector<MibUploadInfo> infos(shops.size(), before);

    const std::vector<uint32_t> results = UploadAtOnce(shops, infos);

    for (size_t i = 0; i < shops.size(); ++i) {
        // Bound by position, so the names must follow the order of the struct's members.
        const auto& [what, hosts, posted, ended, code, text] = cases[i];
        SCOPED_TRACE(what);
        Shop& shop = *shops[i];
        EXPECT_EQ(results[i], kFailed);
        EXPECT_EQ(shop.Context().GetLastErrorCode(), static_cast<int32_t>(code));
        // A site error has its own text followed by a line for each error sent, as in "\r\n
        // first\r\n second". For error 21, sent without a msg, the library's own description takes
        // the place of the missing one.
        EXPECT_EQ(shop.Context().GetLastErrorText(), text.value_or(TextOf(code)));
        ASSERT_FALSE(shop.progress.steps.empty());
        // The ended step is reported after a failure too, so a caller can rely on it to close its
        // display.
        EXPECT_EQ(shop.progress.steps.back(), MIB_STEP_ENDED);
        // The block is filled once the archive is on the upload host, and only then.
        const bool stored = ended.has_value();
        // One comparison for both directions: a refused end of upload must have changed the block,
        // an archive too big must not have.
        EXPECT_EQ(BytesOf(infos[i]) == BytesOf(before), !stored);
        EXPECT_EQ(shop.uploadHost.Connections(), posted ? 1U : 0U);
        EXPECT_EQ(shop.interface.Connections(), ended ? 2U : 1U);
    }
}

TEST(UploadEngine, AFailedHostRequestIsTriedAgainAndThenOnTheBackupURL) {
    ShopSettings settings;
    settings.backupPath = "/backup";
    Shop shop(
        {Answering(UploadAnswer("0"))},
        [](uint16_t port) {
            // The scripts are played in the order of the connections, whatever path is asked for:
            // two failures, then the hosts, then the end of the upload.
            return std::vector<Script>{Answering(Answer("", kServerError)),
                                       Answering(Answer("", kServerError)),
                                       Answering(HostsAnswer(port)), Answering(EndAnswer())};
        },
        settings);

    EXPECT_EQ(Upload(shop), kTaskId);

    EXPECT_THAT(shop.interface.Received(0), StartsWith("GET /itf "));
    EXPECT_THAT(shop.interface.Received(1), StartsWith("GET /itf "));
    EXPECT_THAT(shop.interface.Received(2), StartsWith("GET /backup "));
    // The URL that answered is the one that hears of the upload.
    EXPECT_THAT(shop.interface.Received(3), StartsWith("GET /backup "));
    EXPECT_EQ(shop.interface.Failures() + shop.uploadHost.Failures(), "");
}

// The default settings write an empty backup URL to the registry. That must count as none, and it
// takes away the second try on the main URL as well.
TEST(UploadEngine, ThereIsNoSecondTryWithoutABackupURL) {
    Shop shop({}, [](uint16_t /*port*/) {
        // Two answers are ready although one is expected to be used, so a second try would be
        // answered and show in the count of connections.
        return std::vector<Script>{Answering(Answer("", kServerError)),
                                   Answering(Answer("", kServerError))};
    });

    EXPECT_EQ(Upload(shop), kFailed);

    EXPECT_EQ(shop.Context().GetLastErrorCode(),
              static_cast<int32_t>(Message::InetHttpStatusError));
    EXPECT_EQ(shop.interface.Connections(), 1U);
}

TEST(UploadEngine, ACancelEndsTheUploadAtItsStep) {
    // Here posts counts the connections to the upload host and requests those to the interface
    // server. A stop at the first step comes before both, and one at the sending step after the
    // host request.
    const struct {
        uint32_t step;
        std::vector<uint32_t> steps;
        uint32_t posts;
        uint32_t requests;
    } cases[] = {
        {MIB_STEP_UPLOAD_STARTS, {MIB_STEP_UPLOAD_STARTS, MIB_STEP_ENDED}, 0, 0},
        // The first report comes before the connection.
        {MIB_STEP_SENDING_ARCHIVE,
         {MIB_STEP_UPLOAD_STARTS, MIB_STEP_SENDING_ARCHIVE, MIB_STEP_ENDED},
         0,
         1},
        // The archive is on the upload host then, but not announced.
        {MIB_STEP_REQUEST_STARTS,
         {MIB_STEP_UPLOAD_STARTS, MIB_STEP_SENDING_ARCHIVE, MIB_STEP_REQUEST_STARTS,
          MIB_STEP_ENDED},
         1,
         1},
    };
    std::vector<std::unique_ptr<Shop>> shops;
    for (const auto& [step, steps, posts, requests] : cases) {
        shops.push_back(std::make_unique<Shop>());
        // Can be set after the shop is built, because the callback reads it through a pointer at
        // each report.
        shops.back()->progress.cancelAt = step;
    }
    // UploadAtOnce needs the blocks; this test does not look at them.
    std::vector<MibUploadInfo> infos(shops.size(), BlankInfo(sizeof(MibUploadInfo)));

    const std::vector<uint32_t> results = UploadAtOnce(shops, infos);

    for (size_t i = 0; i < shops.size(); ++i) {
        const auto& [step, steps, posts, requests] = cases[i];
        SCOPED_TRACE(step);
        const Shop& shop = *shops[i];
        EXPECT_EQ(results[i], kFailed);
        EXPECT_EQ(shops[i]->Context().GetLastErrorCode(),
                  static_cast<int32_t>(Message::InetCancelled));
        // After the stop, the ended step must follow directly, with no further step between.
        EXPECT_THAT(shop.progress.steps, ElementsAreArray(steps));
        EXPECT_EQ(shop.uploadHost.Connections(), posts);
        EXPECT_EQ(shop.interface.Connections(), requests);
    }
}

TEST(UploadEngine, TheInformationBlockTakesAsManyBytesAsItsCountSays) {
    NUVMbAPIInitParams params = MakeInitParams("shop1", "s3cret", "Books");
    params.useSystemProxy = 0;
    CNUVMbAPIInfos context(params);
    // Before any answer: the count, a maximum of 0 users and zeros.
    const CMibFileUploadEngine engine(context, "none.zip", 0, 0);
    // The counts reach from less than the count member itself, through the middle of the block, to
    // far more than the block holds.
    for (const uint32_t count :
         {0U, 2U, 4U, 6U, 8U, 100U, static_cast<uint32_t>(sizeof(MibUploadInfo)), UINT32_MAX}) {
        SCOPED_TRACE(count);
        MibUploadInfo info = BlankInfo(count);

        engine.CopyInfo(info);

        // The count is expected back as the caller gave it, even UINT32_MAX; clearing starts after
        // it.
        MibUploadInfo expected = BlankInfo(count);
        // Cuts a count beyond the block to the block's size. With 100, the bytes after byteCount
        // up to byte 100 become zero, and any after those keep 0xEE.
        const size_t covered = std::min<size_t>(count, sizeof expected);
        // A count that ends within byteCount leaves nothing to clear, and the subtraction below
        // would wrap round to a huge size.
        if (covered > sizeof expected.byteCount) {
            std::memset(reinterpret_cast<uint8_t*>(&expected) + sizeof expected.byteCount, 0,
                        covered - sizeof expected.byteCount);
        }
        EXPECT_EQ(BytesOf(info), BytesOf(expected));
    }
}

TEST(UploadResponse, TheAnswerIsReadWhateverPrecedesOrLacksInIt) {
    const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Has to stay longer than kNameLimit; otherwise substr returns the whole name and the case
    // says nothing about the cut.
    const std::string kLongName(60, 'n');
    const struct {
        std::string answer;
        // Whether Read throws. The values are checked in either case, since what was read before a
        // failure is kept.
        bool fails;
        // 1 is the result when no usable code is found. 65536 would be 0 if cut to 16 bits, so it
        // must come through whole; 4294967296 would be 0 if cut to 32, so it must become 1.
        uint32_t code;
        Chaine name;
        uint64_t size;
    } cases[] = {
        {kDeclaration + "<upload errcode=\"0\"><file name=\"a.zip\" size=\"1234\"/></upload>",
         false, 0, "a.zip", 1234},
        {"\r\n\n\r\n" + kDeclaration + "<upload errcode=\"4\"/>", false, 4, "", 0},
        {kDeclaration + "<upload errcode=\"0\"><file size=\"4294967295\"/></upload>", false, 0, "",
         UINT32_MAX},
        // No code is cut into a success.
        {kDeclaration + "<upload errcode=\"65536\"/>", false, 65536, "", 0},
        {kDeclaration + "<upload errcode=\"4294967296\"/>", false, 1, "", 0},
        {kDeclaration + "<upload errcode=\"0\"><file name=\"" + kLongName + "\"/></upload>", false,
         0, Chaine(kLongName.substr(0, CMibHTTPUploadResponse::kNameLimit)), 0},
        // Neither an absent code nor an absent answer is a success.
        {kDeclaration + "<upload><file name=\"a.zip\" size=\"3\"/></upload>", false, 1, "a.zip", 3},
        {kDeclaration + "<uploaded errcode=\"0\"/>", false, 1, "", 0},
        {kDeclaration, false, 1, "", 0},
        {"\r\n", false, 1, "", 0},
        // What was read before the answer broke off is kept.
        {kDeclaration + "<upload errcode=\"2\"><file name=\"a.zip\" size=\"12\"/></upl", true, 2,
         "a.zip", 12},
        // What has no declaration cannot tell its character set.
        {"<upload errcode=\"0\"/>", true, 1, "", 0},
    };
    for (const auto& [answer, fails, code, name, size] : cases) {
        SCOPED_TRACE(answer);
        // The braces matter: with parentheses this line would declare a function instead of a
        // stream.
        EInetChaineIStream in{Chaine(answer)};
        // A new response for each case, as values kept from the one before could hide a missing
        // one.
        CMibHTTPUploadResponse response;
        bool failed = false;
        try {
            // With no character set decided beforehand, the reader depends on the XML declaration,
            // hence the failure of the case without one.
            response.Read(in, CodeOf(Charset::Undecided));
        } catch (const EInetException&) {
            failed = true;
        }
        EXPECT_EQ(failed, fails);
        EXPECT_EQ(response.GetErrorCode(), code);
        EXPECT_EQ(response.GetFileName(), name);
        EXPECT_EQ(response.GetFileSize(), size);
    }
}

}  // namespace
