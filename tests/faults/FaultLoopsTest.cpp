#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "faults/Runs.h"
#include "platform/Environment.h"
#include "platform/ProcessObjects.h"
#include "support/FailingWrite.h"
#include "support/Faults.h"
#include "support/ScriptedServer.h"
#include "system/Host.h"
#include "system/Shop.h"

namespace {

namespace fs = std::filesystem;
using faults::Outcome;
using support::ScriptedServer;
using testing::ElementsAreArray;

// The program's own temporary folder, so that the files of other programs running meanwhile do
// not come and go in what the loops compare.
class PrivateTemporaryFolder : public testing::Environment {
public:
    void SetUp() override {
        path_ =
            (fs::temp_directory_path() / ("nuv-faults-" + std::to_string(platform::ProcessId())))
                .string();
        fs::create_directories(path_);
        for (const char* name : {"TMPDIR", "TMP", "TEMP"})
            platform::SetVariable(name, path_.c_str());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

private:
    std::string path_;
};
[[maybe_unused]] testing::Environment* const kTemporaryFolder =
    testing::AddGlobalTestEnvironment(new PrivateTemporaryFolder);

// Runs a whole run under a fault: whether the fault was met.
using Injection = std::function<bool(const std::function<void()>& run)>;

Injection NoFault() {
    return [](const std::function<void()>& run) {
        run();
        return false;
    };
}

Injection RefusedAllocation(uint32_t nth) {
    return [nth](const std::function<void()>& run) {
        const support::AllocationWatch watch(nth);
        run();
        return watch.Count() >= nth;
    };
}

Injection FailedWrite(uint32_t nth) {
    return [nth](const std::function<void()>& run) {
        const support::FailingWrite failing(nth);
        run();
        return failing.Happened();
    };
}

constexpr size_t kWhole = std::numeric_limits<size_t>::max();
// Every n natively; a sample under Windows, where a run is slow.
constexpr uint32_t kStride = NUV_FAULT_STRIDE;

// What a run leaves in the temporary folder, compared after each run. Memory is compared over
// a whole loop, once its shop is gone: a standing shop's connections hold memory of their own.
struct Baseline {
    std::vector<std::string> temporaryFiles = faults::TemporaryFiles();
};

void ExpectFailureReported(const Outcome& outcome, uint32_t n) {
    // A picture that cannot be prepared is told by its handle alone: the host sends the product
    // without it, and the last error stays as it was.
    if (outcome.Succeeded() || outcome.failedCall == "NMAImageCreateFromFile") return;
    EXPECT_NE(outcome.errorCode, NMA_ERROR_NONE) << outcome.failedCall << " at " << n;
    EXPECT_NE(outcome.errorText, "") << outcome.failedCall << " at " << n;
}

void ExpectAsBefore(const Baseline& before, uint32_t n, const char* call = "") {
    EXPECT_THAT(faults::TemporaryFiles(), ElementsAreArray(before.temporaryFiles))
        << call << " at " << n;
}

// The name of the call that failed, kept where it takes no memory of the heap.
class FailedCall {
public:
    void Keep(const Outcome& outcome) {
        const size_t size = std::min(outcome.failedCall.size(), name_.size() - 1);
        std::copy_n(outcome.failedCall.begin(), size, name_.begin());
        name_[size] = '\0';
    }
    const char* Name() const { return name_.data(); }

private:
    std::array<char, 64> name_{};
};

// ---- The upload

struct Cuts {
    size_t hosts = kWhole;
    size_t upload = kWhole;
    size_t end = kWhole;
};

struct UploadResult {
    bool faultMet = false;
    Outcome outcome;
    // For a success: what is wrong with what the shop received; empty when nothing is.
    std::string received;
};

UploadResult AttemptUpload(const faults::UploadFiles& files, const Injection& fault,
                           const Cuts& cuts = {}) {
    UploadResult result;
    const std::string kept = files.scratch.PathOf("kept.zip");
    {
        ScriptedServer uploads({faults::CutAnswer(shop::UploadAnswer(), cuts.upload)});
        const faults::UploadAnswers answers = faults::WholeUploadAnswers(uploads.Port());
        ScriptedServer interface({faults::CutAnswer(answers.hosts, cuts.hosts),
                                  faults::CutAnswer(answers.end, cuts.end)});
        const faults::HostContext host(interface.Url("/xml"));
        result.faultMet =
            fault([&] { result.outcome = faults::Upload(host.Get(), files.picture, kept); });
        if (result.outcome.Succeeded()) {
            result.received = faults::CheckReceived(uploads.Received(0), interface.Received(1),
                                                    files.scratch.Path() + "/kept.zip");
        }
    }
    std::remove((files.scratch.Path() + "/kept.zip").c_str());
    return result;
}

// A shop that serves one upload after another, each request on a connection of its own and
// answered at once: the interface's one answer serves both its requests, the hosts request and
// the end of the upload.
struct StandingShop {
    // A connection's thread lasts as long as its server: a loop takes a new shop now and then.
    static constexpr uint32_t kRunsPerShop = 25;
    // What one run and the clean one after it may ask of either server.
    static constexpr size_t kMostRequests = kRunsPerShop * 4;

    static std::vector<support::Script> Scripts(const std::string& answer) {
        return std::vector<support::Script>(kMostRequests, faults::EarlyAnswer(answer));
    }

    ScriptedServer uploads{Scripts(shop::UploadAnswer())};
    ScriptedServer interface { Scripts(faults::InterfaceAnswer(uploads.Port())) };
};

UploadResult AttemptUpload(StandingShop& shop, const faults::UploadFiles& files,
                           const Injection& fault) {
    UploadResult result;
    const size_t post = shop.uploads.Connections();
    const size_t hosts = shop.interface.Connections();
    {
        const std::string kept = files.scratch.PathOf("kept.zip");
        const faults::HostContext host(shop.interface.Url("/xml"));
        result.faultMet =
            fault([&] { result.outcome = faults::Upload(host.Get(), files.picture, kept); });
    }
    if (result.outcome.Succeeded()) {
        result.received =
            faults::CheckReceived(shop.uploads.Received(post), shop.interface.Received(hosts + 1),
                                  files.scratch.Path() + "/kept.zip");
    }
    std::remove((files.scratch.Path() + "/kept.zip").c_str());
    return result;
}

// For n = 1, 1 + kStride, ... an upload under the n-th fault, until the fault is no longer met;
// each is followed by a clean upload. Returns how many faults were met.
uint32_t LoopOverUploads(const faults::UploadFiles& files,
                         const std::function<Injection(uint32_t)>& faultAt);

uint32_t LoopOverUploads(const std::function<Injection(uint32_t)>& faultAt) {
    const faults::UploadFiles files;
    // The first upload fills what the process keeps for the next ones.
    EXPECT_TRUE(AttemptUpload(files, NoFault()).outcome.Succeeded());
    const int64_t live = support::LiveAllocations();
    const uint32_t met = LoopOverUploads(files, faultAt);
    EXPECT_EQ(support::LiveAllocations(), live);
    return met;
}

uint32_t LoopOverUploads(const faults::UploadFiles& files,
                         const std::function<Injection(uint32_t)>& faultAt) {
    std::optional<StandingShop> shop;
    shop.emplace();
    const UploadResult warm = AttemptUpload(*shop, files, NoFault());
    EXPECT_TRUE(warm.outcome.Succeeded())
        << warm.outcome.failedCall << ": " << warm.outcome.errorText;
    EXPECT_EQ(warm.received, "");
    Baseline before;
    for (uint32_t n = 1, runs = 1;; n += kStride, ++runs) {
        if (runs % StandingShop::kRunsPerShop == 0) {
            shop.reset();
            shop.emplace();
        }
        FailedCall call;
        bool cleanUpFailed = false;
        // The result is gone before the memory is compared.
        {
            const UploadResult faulty = AttemptUpload(*shop, files, faultAt(n));
            call.Keep(faulty.outcome);
            if (!faulty.faultMet) {
                EXPECT_TRUE(faulty.outcome.Succeeded()) << faulty.outcome.failedCall;
                return n - 1;
            }
            ExpectFailureReported(faulty.outcome, n);
            if (faulty.outcome.Succeeded()) {
                EXPECT_EQ(faulty.received, "") << "at " << n;
                cleanUpFailed = true;
            }
        }
        EXPECT_EQ(host::ReadFile(files.scratch.Path() + "/dot.bmp"), files.pictureBytes);
        if (cleanUpFailed) {
            // The fault fell in the clean-up after the upload: what a destructor cannot delete
            // without memory lies in the temporary folder until the library's last use of it.
            before = Baseline();
        } else {
            ExpectAsBefore(before, n, call.Name());
        }

        const UploadResult next = AttemptUpload(*shop, files, NoFault());
        EXPECT_TRUE(next.outcome.Succeeded()) << "after " << n << ": " << next.outcome.failedCall;
        EXPECT_EQ(next.received, "") << "after " << n;
        if (testing::Test::HasFailure()) return n;
    }
}

TEST(FaultLoops, AnUploadUnderEachRefusedAllocationFailsCleanly) {
    const uint32_t met = LoopOverUploads(RefusedAllocation);
    EXPECT_GT(met, 100u);
    std::printf("an upload: %u allocations refused in turn\n", met);
}

TEST(FaultLoops, AnUploadUnderEachFailedWriteFailsCleanly) {
    const uint32_t met = LoopOverUploads(FailedWrite);
    EXPECT_GT(met, 0u);
    std::printf("an upload: %u writes failed in turn\n", met);
}

TEST(FaultLoops, AnUploadWhoseAnswerIsCutAnywhereFailsCleanly) {
    const faults::UploadFiles files;
    const faults::UploadAnswers answers = faults::WholeUploadAnswers(0);
    struct Answer {
        const char* what;
        size_t length;
        size_t Cuts::*cut;
    };
    const Answer cut[] = {{"hosts", answers.hosts.size(), &Cuts::hosts},
                          {"upload", answers.upload.size(), &Cuts::upload},
                          {"end", answers.end.size(), &Cuts::end}};
    EXPECT_TRUE(AttemptUpload(files, NoFault()).outcome.Succeeded());
    const Baseline before;
    const int64_t live = support::LiveAllocations();
    for (const Answer& answer : cut) {
        // The hosts answer's length depends on the port's digits by a byte or two.
        for (size_t length = 0; length < answer.length; ++length) {
            {
                Cuts cuts;
                cuts.*answer.cut = length;
                const UploadResult faulty = AttemptUpload(files, NoFault(), cuts);
                EXPECT_FALSE(faulty.outcome.Succeeded()) << answer.what << " cut at " << length;
                ExpectFailureReported(faulty.outcome, static_cast<uint32_t>(length));
            }
            ExpectAsBefore(before, static_cast<uint32_t>(length));
            if (testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(support::LiveAllocations(), live);
    const UploadResult next = AttemptUpload(files, NoFault());
    EXPECT_TRUE(next.outcome.Succeeded());
    EXPECT_EQ(next.received, "");
}

// ---- The download

struct DownloadResult {
    bool faultMet = false;
    faults::OrdersRead read;
};

// The host gives a folder for the copies of the traffic, which are written as the answer
// arrives.
DownloadResult AttemptDownload(const support::ScratchFolder& scratch, const Injection& fault,
                               size_t cut = kWhole) {
    DownloadResult result;
    const std::string answer = faults::OrdersAnswer();
    // A shop that fails is asked twice.
    ScriptedServer shop({faults::CutAnswer(answer, cut), faults::CutAnswer(answer, cut)});
    const faults::HostContext host(shop.Url("/xml"), scratch.PathOf(faults::kCopies));
    result.read.orders.reserve(faults::kMostOrders);
    result.faultMet = fault([&] { faults::Download(host.Get(), result.read); });
    return result;
}

// What a download that failed delivered is whole: the first orders of the answer.
void ExpectWholeOrders(const faults::OrdersRead& read, uint32_t n) {
    const std::vector<std::string> expected = faults::ExpectedOrders();
    if (read.outcome.Succeeded()) {
        EXPECT_EQ(read.orders, expected) << "at " << n;
        return;
    }
    ASSERT_LE(read.orders.size(), expected.size()) << "at " << n;
    EXPECT_EQ(read.orders, std::vector(expected.begin(), expected.begin() + read.orders.size()))
        << "at " << n;
}

// The scripts of a shop that answers one download after another.
std::vector<support::Script> StandingOrdersScripts() {
    return {StandingShop::kMostRequests, faults::EarlyAnswer(faults::OrdersAnswer())};
}

DownloadResult AttemptDownload(const ScriptedServer& shop, const support::ScratchFolder& scratch,
                               const Injection& fault) {
    DownloadResult result;
    const faults::HostContext host(shop.Url("/xml"), scratch.PathOf(faults::kCopies));
    result.read.orders.reserve(faults::kMostOrders);
    result.faultMet = fault([&] { faults::Download(host.Get(), result.read); });
    return result;
}

uint32_t LoopOverDownloads(const support::ScratchFolder& scratch,
                           const std::function<Injection(uint32_t)>& faultAt);

uint32_t LoopOverDownloads(const std::function<Injection(uint32_t)>& faultAt) {
    const support::ScratchFolder scratch;
    EXPECT_TRUE(AttemptDownload(scratch, NoFault()).read.outcome.Succeeded());
    const int64_t live = support::LiveAllocations();
    const uint32_t met = LoopOverDownloads(scratch, faultAt);
    EXPECT_EQ(support::LiveAllocations(), live);
    return met;
}

uint32_t LoopOverDownloads(const support::ScratchFolder& scratch,
                           const std::function<Injection(uint32_t)>& faultAt) {
    std::optional<ScriptedServer> shop;
    shop.emplace(StandingOrdersScripts());
    const DownloadResult warm = AttemptDownload(*shop, scratch, NoFault());
    EXPECT_TRUE(warm.read.outcome.Succeeded()) << warm.read.outcome.errorText;
    EXPECT_EQ(warm.read.orders, faults::ExpectedOrders());
    Baseline before;
    for (uint32_t n = 1, runs = 1;; n += kStride, ++runs) {
        if (runs % StandingShop::kRunsPerShop == 0) {
            shop.reset();
            shop.emplace(StandingOrdersScripts());
        }
        FailedCall call;
        bool cleanUpFailed = false;
        {
            const DownloadResult faulty = AttemptDownload(*shop, scratch, faultAt(n));
            call.Keep(faulty.read.outcome);
            if (!faulty.faultMet) {
                EXPECT_TRUE(faulty.read.outcome.Succeeded()) << faulty.read.outcome.failedCall;
                return n - 1;
            }
            ExpectFailureReported(faulty.read.outcome, n);
            ExpectWholeOrders(faulty.read, n);
            cleanUpFailed = faulty.read.outcome.Succeeded();
        }
        if (cleanUpFailed) {
            before = Baseline();
        } else {
            ExpectAsBefore(before, n, call.Name());
        }

        const DownloadResult next = AttemptDownload(*shop, scratch, NoFault());
        EXPECT_TRUE(next.read.outcome.Succeeded()) << "after " << n;
        EXPECT_EQ(next.read.orders, faults::ExpectedOrders()) << "after " << n;
        if (testing::Test::HasFailure()) return n;
    }
}

TEST(FaultLoops, ADownloadUnderEachRefusedAllocationFailsCleanly) {
    const uint32_t met = LoopOverDownloads(RefusedAllocation);
    EXPECT_GT(met, 100u);
    std::printf("a download: %u allocations refused in turn\n", met);
}

TEST(FaultLoops, ADownloadUnderEachFailedWriteGoesOnWithoutItsCopies) {
    const uint32_t met = LoopOverDownloads(FailedWrite);
    EXPECT_GT(met, 0u);
    std::printf("a download: %u writes failed in turn\n", met);
}

TEST(FaultLoops, ADownloadWhoseAnswerIsCutAnywhereFailsCleanly) {
    const support::ScratchFolder scratch;
    const size_t length = faults::OrdersAnswer().size();
    EXPECT_TRUE(AttemptDownload(scratch, NoFault()).read.outcome.Succeeded());
    const Baseline before;
    const int64_t live = support::LiveAllocations();
    for (size_t cut = 0; cut < length; ++cut) {
        {
            const DownloadResult faulty = AttemptDownload(scratch, NoFault(), cut);
            EXPECT_FALSE(faulty.read.outcome.Succeeded()) << "cut at " << cut;
            ExpectFailureReported(faulty.read.outcome, static_cast<uint32_t>(cut));
            ExpectWholeOrders(faulty.read, static_cast<uint32_t>(cut));
        }
        ExpectAsBefore(before, static_cast<uint32_t>(cut));
        if (testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(support::LiveAllocations(), live);
    const DownloadResult next = AttemptDownload(scratch, NoFault());
    EXPECT_EQ(next.read.orders, faults::ExpectedOrders());
}

}  // namespace
