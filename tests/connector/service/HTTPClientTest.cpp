/*
 * Runs the HTTP client against a scripted local server and checks the headers and body it sends,
 * the progress it reports and the carbon copies it writes. Host builds the API context from a
 * company name, a test registry and a progress callback; the client is made on that context, and
 * Exchange takes it through one complete request and answer. The reports come back through the
 * callback into Host::progress, where a test can also ask for a stop. Sending again requires a new
 * Open, which also sets the request name that the copies are filed under.
 */
#include "connector/service/CMibHTTPClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Corvane/host/ProcessDico.h"
#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/service/CMibRequest.h"
#include "inet/EInetException.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/streams/EInetIStream.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "support/TestRegistry.h"
#include "support/Texts.h"

namespace {

using support::Script;
using support::ScriptedServer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Reuse = EHTTPSendRequest::Reuse;

// The host program's company names the key of its settings.
constexpr char kCompany[] = "NUVServiceTests";
// The middle part has to equal kCompany, since the host's company name selects the key that is
// read.
constexpr char kSettingsKey[] = "SOFTWARE\\NUVServiceTests\\NUVMbAPI\\Settings";
// There is no Content-Length, so the body ends when the server closes the connection. The host's
// password is there for the carbon copy test, which expects it to be masked.
constexpr char kAnswer[] =
    "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n"
    "<?xml version=\"1.0\"?><response version=\"1\"><task id=\"3\" status=\"1\"><hosts>"
    "<host id=\"7\" protocol=\"http\" address=\"up.test\" userid=\"me\" pw=\"hostpw\"/>"
    "</hosts></task></response>";

// One call of the progress callback. Only the low halves of the 64-bit counts are kept, which is
// enough for percentages.
struct Report {
    uint32_t step;
    uint32_t done;
    uint32_t total;

    bool operator==(const Report&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it to show reports in failure
// messages.
void PrintTo(const Report& report, std::ostream* out) {
    *out << report.step << ": " << report.done << " of " << report.total;
}

// The reports that the host's callback saw, and the one that it answers with a stop.
struct Progress {
    // The caller value carries the address of the Progress object, as a plain callback has no
    // other way to reach it. Returning 0 asks the library to stop. An empty cancelAt compares
    // unequal to any number, so by default nothing is stopped, not even a report of 0.
    static NMABool NMA_CALL Record(unsigned int step, unsigned int doneLow,
                                   unsigned int /*doneHigh*/, unsigned int totalLow,
                                   unsigned int /*totalHigh*/, NMAUIntPtr callerValue) {
        auto& progress = *reinterpret_cast<Progress*>(callerValue);
        progress.reports.push_back({step, doneLow, totalLow});
        return progress.cancelAt == doneLow ? 0 : 1;
    }

    std::vector<Report> reports;
    std::optional<uint32_t> cancelAt;
};

// No folder gives no registry value at all, which differs from a value that is present but empty.
std::vector<TestRegistry::Value> CarbonSettings(const std::optional<std::string>& carbonDir) {
    if (!carbonDir) return {};
    return {{platform::RegistryRoot::LocalMachine, kSettingsKey, "CarbonDir", Text(*carbonDir)}};
}

// A context of the host program "Books" 12.1.745, whose settings name the carbon-copy folder.
class Host {
public:
    // The registry is filled in the initialiser list and the context is made in the body, so the
    // settings are in place before the context can read them.
    explicit Host(const std::optional<std::string>& carbonDir = std::nullopt)
        : registry_(CarbonSettings(carbonDir)) {
        ProcessDico::Set(ProcessKey::kRegSociety, Chaine(kCompany));
        NUVMbAPIInitParams params =
            MakeInitParams(Chaine("shop1"), Chaine("s3cret"), Chaine("Books"));
        params.useSystemProxy = 0;
        params.language = MIB_LANG_FRENCH;
        params.versionMajor = 12;
        params.versionMinor = 1;
        params.versionBuild = 745;
        // The expected user agent, "Books/12.1.745 " with a space right after the build, shows
        // that a revision of 0 is left out.
        params.versionRevision = 0;
        params.progress = &Progress::Record;
        // The callback writes through this address for as long as the context reports. progress is
        // declared before context and so is destroyed after it.
        params.callerValue = reinterpret_cast<NMAUIntPtr>(&progress);
        context = std::make_unique<CNUVMbAPIInfos>(params);
    }

    Progress progress;
    std::unique_ptr<CNUVMbAPIInfos> context;

private:
    TestRegistry registry_;
};

// Lets a test give the percentages that the Internet library would.
class Client : public CMibHTTPClient {
public:
    using CMibHTTPClient::CMibHTTPClient;
    using CMibHTTPClient::OnPercent;
};

EInetURL URLOf(const std::string& url) {
    return EInetURL(Chaine(url));
}

// Sends the host request and reads the whole answer.
std::string Exchange(CMibHTTPClient& client, const CMibRequest& request) {
    client.SendRequest(request);
    auto answer = client.GetResponse(EHTTPClient::Success::Required);
    std::string text;
    // Takes what has already arrived before asking for more, so the first part of the body is not
    // lost. Fill returns false at the end of the answer.
    do {
        text += answer->Take(EInetIStream::kAll).View();
    } while (answer->Fill());
    // Gives the answer back to the client, which ends the exchange; the tests reopen the client
    // only after this.
    client.EndResponse(std::move(answer));
    return text;
}

// The site password in this request is the secret that has to reach the server yet stay out of the
// carbon copies.
const CMibGetFTPRequest kHostRequest(CMibSite(Chaine("shop1"), Chaine("s3cret")), MIB_LANG_FRENCH,
                                     3);

// Keeps the line end of the last header, so that every header can be matched together with its
// "\r\n": "A: b\r\n\r\nbody" gives "A: b\r\n". The text must contain the empty line.
std::string HeadOf(const std::string& received) {
    return received.substr(0, received.find("\r\n\r\n") + 2);
}

TEST(SiteHTTPClient, EveryRequestNamesTheHostProgramAndAsksForNoCache) {
    Host host;
    ScriptedServer server(
        {Script().ReadRequest().Send(kAnswer), Script().ReadRequest().Send(kAnswer)});
    CMibHTTPClient client(*host.context, Chaine(CMibHTTPClient::kGetHost),
                          URLOf(server.Url("/itf")), EHTTPSendRequest::MethodGet);
    Exchange(client, kHostRequest);
    // A new header for another URL is named again.
    client.Open(Chaine(CMibHTTPClient::kEndUpload), URLOf(server.Url("/end")),
                EHTTPSendRequest::MethodGet, Reuse::None);
    Exchange(client, kHostRequest);

    for (const size_t connection : {0U, 1U}) {
        const std::string head = HeadOf(server.Received(connection));
        EXPECT_THAT(head, HasSubstr("\r\nUser-Agent: Books/12.1.745 ")) << connection;
        EXPECT_THAT(head, HasSubstr("\r\nPragma: no-cache\r\n"));
        EXPECT_THAT(head, HasSubstr("\r\nCache-Control: no-cache\r\n"));
        EXPECT_THAT(head, HasSubstr("\r\nContent-Type: text/xml; charset=\"UTF-8\"\r\n"));
        // The first and the last occurrence are the same, so the header is there exactly once,
        // also after the second Open.
        EXPECT_EQ(head.find("User-Agent"), head.rfind("User-Agent"));
    }
    EXPECT_THAT(server.Received(1), HasSubstr("GET /end HTTP/1.0\r\n"));
    EXPECT_EQ(server.Failures(), "");
}

TEST(SiteHTTPClient, TheBodyIsTheRequestWithItsExactLength) {
    Host host;
    ScriptedServer server({Script().ReadRequest().Send(kAnswer)});
    CMibHTTPClient client(*host.context, Chaine(CMibHTTPClient::kGetHost),
                          URLOf(server.Url("/itf")), EHTTPSendRequest::MethodGet);
    EXPECT_THAT(Exchange(client, kHostRequest), HasSubstr("<response version=\"1\">"));
    const std::string received = server.Received(0);
    // Skips the four bytes of the empty line, leaving the body alone.
    const std::string body = received.substr(received.find("\r\n\r\n") + 4);
    EXPECT_THAT(body, testing::StartsWith("<?xml version=\"1.0\"?>\r\n<request version=\"1\">"));
    // The length announced before sending is computed and not measured, so it has to agree with
    // the bytes that the request really takes in UTF-8.
    EXPECT_EQ(body.size(), kHostRequest.ComputeSize(CodeOf(Charset::Utf8)));
    EXPECT_THAT(received, HasSubstr("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"));
    EXPECT_EQ(server.Failures(), "");
}

// The first percentage after SetProgress becomes the zero point, and the total is what remained
// from there. With 5, 40 and 100 the total is 100 - 5 = 95, and the reports are 0, 35 and 95.
TEST(SiteHTTPClient, PercentagesRunFromZeroOverWhatRemained) {
    Host host;
    // Nothing is sent in this test, so the address is not contacted; the percentages are handed in
    // directly.
    Client client(*host.context, Chaine(CMibHTTPClient::kUpload), URLOf("http://127.0.0.1:9/"),
                  EHTTPSendRequest::MethodPost);
    // Reported only once asked for.
    client.OnPercent(3);
    EXPECT_THAT(host.progress.reports, IsEmpty());

    client.SetProgress(CMibHTTPClient::ProgressMode::Percent, MIB_STEP_SENDING_ARCHIVE);
    for (const uint32_t percent : {5U, 40U, 100U}) client.OnPercent(percent);
    EXPECT_THAT(host.progress.reports, ElementsAre(Report{MIB_STEP_SENDING_ARCHIVE, 0, 95},
                                                   Report{MIB_STEP_SENDING_ARCHIVE, 35, 95},
                                                   Report{MIB_STEP_SENDING_ARCHIVE, 95, 95}));

    // Each request starts over.
    client.Open(Chaine(CMibHTTPClient::kDownload), URLOf("http://127.0.0.1:9/"),
                EHTTPSendRequest::MethodGet, Reuse::None);
    host.progress.reports.clear();
    client.SetProgress(CMibHTTPClient::ProgressMode::Percent, MIB_STEP_RECEIVING_ORDERS);
    // The new zero point is 20, so the total is 80 and 60 is reported as 40. Had the old zero
    // point of 5 survived, the first report would not be 0.
    client.OnPercent(20);
    client.OnPercent(60);
    EXPECT_THAT(host.progress.reports, ElementsAre(Report{MIB_STEP_RECEIVING_ORDERS, 0, 80},
                                                   Report{MIB_STEP_RECEIVING_ORDERS, 40, 80}));

    // A stop from the host ends the exchange.
    host.progress.cancelAt = 50;
    // 70 less the zero point of 20 is 50, the value at which the callback answers with a stop, and
    // the client turns that into a cancel exception.
    EXPECT_THROW(client.OnPercent(70), EInetCancelException);

    host.progress.reports.clear();
    client.SetProgress(CMibHTTPClient::ProgressMode::None, 0);
    // With the mode None the callback is not called, although cancelAt is still set.
    client.OnPercent(90);
    EXPECT_THAT(host.progress.reports, IsEmpty());
}

// The names in a folder, in order.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator yields entries in no particular order, so they are sorted to be
    // comparable with a fixed list.
    std::ranges::sort(names);
    return names;
}

// Makes a folder the current one while it lives.
class CurrentFolder {
public:
    // The previous folder is remembered in the initialiser list, before the switch in the body.
    explicit CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

TEST(SiteHTTPClient, WithoutACarbonFolderNoCopyIsWritten) {
    const support::ScratchFolder scratch;
    // The current folder is empty at first, so a copy written to a bare file name would turn up in
    // it. Declared after the scratch folder, this is undone before the scratch folder is
    // destroyed.
    const CurrentFolder here(scratch.Path());
    Host host;
    ScriptedServer server({Script().ReadRequest().Send(kAnswer)});
    CMibHTTPClient client(*host.context, Chaine(CMibHTTPClient::kGetHost),
                          URLOf(server.Url("/itf")), EHTTPSendRequest::MethodGet);
    Exchange(client, kHostRequest);
    EXPECT_THAT(NamesIn(scratch.Path()), IsEmpty());
    EXPECT_EQ(server.Failures(), "");
}

// `text` with "***" for every value of `secrets`.
std::string Masked(std::string text, std::initializer_list<std::string> secrets) {
    for (const std::string& secret : secrets) {
        // The search resumes at the mask just written. A secret must therefore be neither empty
        // nor made of asterisks that fit into "***", or the loop would find it again without end.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
        }
    }
    return text;
}

// Two requests named Upload follow one named GetHost. The Out files hold what was sent and the In
// files what came back; the second upload replaces the copies of the first, and the copies of
// GetHost stay.
TEST(SiteHTTPClient, EachRequestNameKeepsTheCopiesOfItsLastExchangeWithoutSecrets) {
    const support::ScratchFolder scratch;
    // The test does not create the "copies" folder; it has to appear by itself.
    Host host(scratch.PathOf("copies"));
    // The trailing comment tells the last answer from the one before, so a stale copy would be
    // noticed.
    const std::string secondAnswer = std::string(kAnswer) + "<!-- 2 -->";
    ScriptedServer server({Script().ReadRequest().Send(kAnswer),
                           Script().ReadRequest().Send(kAnswer),
                           Script().ReadRequest().Send(secondAnswer)});
    CMibHTTPClient client(*host.context, Chaine(CMibHTTPClient::kGetHost),
                          URLOf(server.Url("/itf")), EHTTPSendRequest::MethodGet);
    Exchange(client, kHostRequest);
    for (int i = 0; i < 2; ++i) {
        client.Open(Chaine(CMibHTTPClient::kUpload), URLOf(server.Url("/up")),
                    EHTTPSendRequest::MethodGet, Reuse::None);
        Exchange(client, kHostRequest);
    }

    EXPECT_THAT(NamesIn(scratch.Path() + "/copies"),
                ElementsAre("MibGetHostIn.http", "MibGetHostOut.http", "MibUploadIn.http",
                            "MibUploadOut.http"));
    // Proves that the real password was sent, so the mask belongs to the copy alone.
    EXPECT_THAT(server.Received(0), HasSubstr(" sitepw=\"s3cret\" "));
    EXPECT_EQ(scratch.Read("copies/MibGetHostOut.http"), Masked(server.Received(0), {"s3cret"}));
    EXPECT_EQ(scratch.Read("copies/MibGetHostIn.http"), Masked(kAnswer, {"hostpw"}));
    // Connection 2 is the second upload; the first one, on connection 1, must have been
    // overwritten.
    EXPECT_EQ(scratch.Read("copies/MibUploadOut.http"), Masked(server.Received(2), {"s3cret"}));
    EXPECT_EQ(scratch.Read("copies/MibUploadIn.http"), Masked(secondAnswer, {"hostpw"}));
    EXPECT_EQ(server.Failures(), "");
}

}  // namespace
