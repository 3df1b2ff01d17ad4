#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "faults/Runs.h"
#include "support/FailingWrite.h"
#include "support/Faults.h"
#include "support/ScriptedServer.h"
#include "support/TemporaryFolder.h"
#include "system/Host.h"
#include "system/Shop.h"
#include "xml/EXMLElement.h"

namespace {

using faults::Outcome;
using support::ScriptedServer;
using testing::ElementsAreArray;

// The temporary folder holds only what this program leaves there.
[[maybe_unused]] testing::Environment* const kTemporaryFolder =
    testing::AddGlobalTestEnvironment(new support::PrivateTemporaryFolder("nuv-faults-"));

// Makes what the process makes at its first use and keeps, which the first clean run may not
// meet: the empty element that a lookup of a missing child returns. An upload meets it when its
// answer is cut short after the archive has gone whole, which depends on the timing.
void MakeWhatTheProcessKeeps() {
    static_cast<void>(EXMLElement().FindChild("file", 0));
}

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

// What a run leaves in the temporary folder, compared after each run; the copies of the traffic,
// which a failed write may leave out, are not. Memory is compared over a whole loop, once its
// shop is gone: a standing shop's connections hold memory of their own.
struct Baseline {
    std::vector<std::string> temporaryFiles = support::TemporaryFiles(faults::kCopies);
};

void ExpectAsBefore(const Baseline& before, const std::string& when) {
    EXPECT_THAT(support::TemporaryFiles(faults::kCopies), ElementsAreArray(before.temporaryFiles))
        << when;
}

void ExpectFailureReported(const Outcome& outcome, const std::string& when) {
    // A picture that cannot be prepared is told by its handle alone: the host sends the product
    // without it, and the last error stays as it was.
    if (outcome.Succeeded() || outcome.failedCall == "NMAImageCreateFromFile") return;
    EXPECT_NE(outcome.errorCode, NMA_ERROR_NONE) << outcome.failedCall << ' ' << when;
    EXPECT_NE(outcome.errorText, "") << outcome.failedCall << ' ' << when;
}

// A standing shop serves one run after another, each request on a connection of its own and
// answered at once. A connection's thread lasts as long as its server: a loop takes a new shop
// now and then.
constexpr uint32_t kRunsPerShop = 25;
// What one run and the clean one after it may ask of a server.
constexpr size_t kMostRequests = kRunsPerShop * 4;

std::vector<support::Script> StandingScripts(const std::string& answer) {
    return std::vector<support::Script>(kMostRequests, faults::EarlyAnswer(answer));
}

// ---- The loops, over an exchange that gives:
//   Result, with `faultMet`, and OutcomeOf(result);
//   RunAlone(fault, cuts), on servers of its own whose answers are cut as `cuts` says;
//   Shop, a standing shop, and RunOn(shop, fault);
//   ExpectWhole(result, when): what a run delivered is whole, as far as it went;
//   ExpectHostFilesKept(when): no run changes the host's own files.

// A run without a fault succeeds and delivers everything.
template <class Exchange>
void ExpectClean(const typename Exchange::Result& result, const std::string& when) {
    const Outcome& outcome = Exchange::OutcomeOf(result);
    EXPECT_TRUE(outcome.Succeeded())
        << when << ": " << outcome.failedCall << ": " << outcome.errorText;
    Exchange::ExpectWhole(result, when);
}

// For n = 1, 1 + kStride, ... a run on a standing shop under the n-th fault, until the fault is
// no longer met; each is followed by a clean run. Returns how many faults were met.
template <class Exchange>
uint32_t LoopOnStandingShops(const Exchange& exchange,
                             const std::function<Injection(uint32_t)>& faultAt) {
    std::optional<typename Exchange::Shop> shop;
    shop.emplace();
    ExpectClean<Exchange>(exchange.RunOn(*shop, NoFault()), "on a new shop");
    Baseline before;
    for (uint32_t n = 1, runs = 1;; n += kStride, ++runs) {
        if (runs % kRunsPerShop == 0) {
            shop.reset();
            shop.emplace();
        }
        const std::string at = "at " + std::to_string(n);
        const typename Exchange::Result faulty = exchange.RunOn(*shop, faultAt(n));
        const Outcome& outcome = Exchange::OutcomeOf(faulty);
        if (!faulty.faultMet) {
            EXPECT_TRUE(outcome.Succeeded()) << outcome.failedCall;
            return n - 1;
        }
        ExpectFailureReported(outcome, at);
        Exchange::ExpectWhole(faulty, at);
        exchange.ExpectHostFilesKept(at);
        if (outcome.Succeeded()) {
            // The fault fell in the clean-up after the run: what a destructor cannot delete
            // without memory lies in the temporary folder until the library's last use of it.
            before = Baseline();
        } else {
            ExpectAsBefore(before, outcome.failedCall + ' ' + at);
        }

        ExpectClean<Exchange>(exchange.RunOn(*shop, NoFault()), "after " + std::to_string(n));
        if (testing::Test::HasFailure()) return n;
    }
}

// LoopOnStandingShops, with the live allocations compared once its last shop is gone.
template <class Exchange>
uint32_t LoopOverFaults(const Exchange& exchange,
                        const std::function<Injection(uint32_t)>& faultAt) {
    // The first run fills what the process keeps for the next ones.
    ExpectClean<Exchange>(exchange.RunAlone(NoFault()), "the first run");
    MakeWhatTheProcessKeeps();
    const int64_t live = support::LiveAllocations();
    const uint32_t met = LoopOnStandingShops(exchange, faultAt);
    EXPECT_EQ(support::LiveAllocations(), live);
    return met;
}

// An answer of the shop that is cut after each of its bytes in turn.
template <class Cuts>
struct AnswerToCut {
    const char* what;
    size_t length;
    size_t Cuts::*cut;
};

// Each answer cut at every length, on servers of their own: each run fails, leaves the
// temporary folder as it was and delivers what it did whole. The live allocations are compared
// after them all, and a clean run follows.
template <class Exchange>
void LoopOverCuts(const Exchange& exchange,
                  std::span<const AnswerToCut<typename Exchange::Cuts>> answers) {
    ExpectClean<Exchange>(exchange.RunAlone(NoFault()), "the first run");
    MakeWhatTheProcessKeeps();
    const Baseline before;
    const int64_t live = support::LiveAllocations();
    for (const auto& answer : answers) {
        for (size_t length = 0; length < answer.length; ++length) {
            const std::string at = std::string(answer.what) + " cut at " + std::to_string(length);
            typename Exchange::Cuts cuts;
            cuts.*answer.cut = length;
            const typename Exchange::Result faulty = exchange.RunAlone(NoFault(), cuts);
            const Outcome& outcome = Exchange::OutcomeOf(faulty);
            EXPECT_FALSE(outcome.Succeeded()) << at;
            ExpectFailureReported(outcome, at);
            Exchange::ExpectWhole(faulty, at);
            ExpectAsBefore(before, at);
            if (testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(support::LiveAllocations(), live);
    ExpectClean<Exchange>(exchange.RunAlone(NoFault()), "after the cuts");
}

// ---- The upload

struct UploadCuts {
    size_t hosts = kWhole;
    size_t upload = kWhole;
    size_t end = kWhole;
};

// The catalogue sent from the host's files, each run archiving it to "kept.zip" beside them.
class UploadExchange {
public:
    using Cuts = UploadCuts;

    struct Result {
        bool faultMet = false;
        Outcome outcome;
        // For a success: what is wrong with what the shop received; empty when nothing is.
        std::string received;
    };

    // The interface's one answer serves both its requests, the hosts request and the end of the
    // upload.
    struct Shop {
        ScriptedServer uploads{StandingScripts(shop::UploadAnswer())};
        ScriptedServer interface { StandingScripts(faults::InterfaceAnswer(uploads.Port())) };
    };

    static const Outcome& OutcomeOf(const Result& result) { return result.outcome; }

    Result RunAlone(const Injection& fault, const Cuts& cuts = {}) const {
        const ScriptedServer uploads({faults::CutAnswer(shop::UploadAnswer(), cuts.upload)});
        const faults::UploadAnswers answers = faults::WholeUploadAnswers(uploads.Port());
        const ScriptedServer interface({faults::CutAnswer(answers.hosts, cuts.hosts),
                                        faults::CutAnswer(answers.end, cuts.end)});
        return Run(uploads, interface, fault);
    }

    Result RunOn(const Shop& shop, const Injection& fault) const {
        return Run(shop.uploads, shop.interface, fault);
    }

    static void ExpectWhole(const Result& result, const std::string& when) {
        if (result.outcome.Succeeded()) {
            EXPECT_EQ(result.received, "") << when;
        }
    }

    void ExpectHostFilesKept(const std::string& when) const {
        EXPECT_EQ(host::ReadFile(files_.scratch.Path() + "/dot.bmp"), files_.pictureBytes) << when;
    }

private:
    // The connections that the upload makes come after those that the servers have had.
    Result Run(const ScriptedServer& uploads, const ScriptedServer& interface,
               const Injection& fault) const {
        Result result;
        const size_t post = uploads.Connections();
        const size_t hosts = interface.Connections();
        {
            const std::string kept = files_.scratch.PathOf("kept.zip");
            const faults::HostContext host(interface.Url("/xml"));
            result.faultMet =
                fault([&] { result.outcome = faults::Upload(host.Get(), files_.picture, kept); });
        }
        if (result.outcome.Succeeded()) {
            result.received =
                faults::CheckReceived(uploads.Received(post), interface.Received(hosts + 1),
                                      files_.scratch.Path() + "/kept.zip");
        }
        std::remove((files_.scratch.Path() + "/kept.zip").c_str());
        return result;
    }

    faults::UploadFiles files_;
};

TEST(FaultLoops, AnUploadUnderEachRefusedAllocationFailsCleanly) {
    const uint32_t met = LoopOverFaults(UploadExchange(), RefusedAllocation);
    EXPECT_GT(met, 100u);
    std::printf("an upload: %u allocations refused in turn\n", met);
}

TEST(FaultLoops, AnUploadUnderEachFailedWriteFailsCleanly) {
    const uint32_t met = LoopOverFaults(UploadExchange(), FailedWrite);
    EXPECT_GT(met, 0u);
    std::printf("an upload: %u writes failed in turn\n", met);
}

TEST(FaultLoops, AnUploadWhoseAnswerIsCutAnywhereFailsCleanly) {
    using Cuts = UploadExchange::Cuts;
    // The hosts answer's length depends on the port's digits by a byte or two.
    const faults::UploadAnswers answers = faults::WholeUploadAnswers(0);
    const AnswerToCut<Cuts> cut[] = {{"hosts", answers.hosts.size(), &Cuts::hosts},
                                     {"upload", answers.upload.size(), &Cuts::upload},
                                     {"end", answers.end.size(), &Cuts::end}};
    LoopOverCuts(UploadExchange(), cut);
}

// ---- The download

struct DownloadCuts {
    size_t orders = kWhole;
};

// The shop's orders read, the host giving a folder for the copies of the traffic, which are
// written as the answer arrives.
class DownloadExchange {
public:
    using Cuts = DownloadCuts;

    struct Result {
        bool faultMet = false;
        faults::OrdersRead read;
    };

    struct Shop {
        ScriptedServer server{StandingScripts(faults::OrdersAnswer())};
    };

    static const Outcome& OutcomeOf(const Result& result) { return result.read.outcome; }

    Result RunAlone(const Injection& fault, const Cuts& cuts = {}) const {
        const std::string answer = faults::OrdersAnswer();
        // A shop that fails is asked twice.
        const ScriptedServer shop(
            {faults::CutAnswer(answer, cuts.orders), faults::CutAnswer(answer, cuts.orders)});
        return Run(shop, fault);
    }

    Result RunOn(const Shop& shop, const Injection& fault) const { return Run(shop.server, fault); }

    // The orders that a download delivered are the first of the answer, whole, all of them when
    // it succeeded; a failed call leaves its block zeroed, and the failure of an order is final.
    static void ExpectWhole(const Result& result, const std::string& when) {
        EXPECT_STREQ(result.read.wrong, nullptr) << when;
        const std::vector<std::string> expected = faults::ExpectedOrders();
        const std::vector<std::string>& orders = result.read.orders;
        if (result.read.outcome.Succeeded()) {
            EXPECT_EQ(orders, expected) << when;
            return;
        }
        ASSERT_LE(orders.size(), expected.size()) << when;
        EXPECT_EQ(orders, std::vector(expected.begin(), expected.begin() + orders.size())) << when;
    }

    // A download has no file of the host's to change.
    void ExpectHostFilesKept(const std::string& /*when*/) const {}

private:
    Result Run(const ScriptedServer& shop, const Injection& fault) const {
        Result result;
        const faults::HostContext host(shop.Url("/xml"), scratch_.PathOf(faults::kCopies));
        result.read.orders.reserve(faults::kMostOrders);
        result.faultMet = fault([&] { faults::Download(host.Get(), result.read); });
        return result;
    }

    support::ScratchFolder scratch_;
};

TEST(FaultLoops, ADownloadUnderEachRefusedAllocationFailsCleanly) {
    const uint32_t met = LoopOverFaults(DownloadExchange(), RefusedAllocation);
    EXPECT_GT(met, 100u);
    std::printf("a download: %u allocations refused in turn\n", met);
}

TEST(FaultLoops, ADownloadUnderEachFailedWriteGoesOnWithoutItsCopies) {
    const uint32_t met = LoopOverFaults(DownloadExchange(), FailedWrite);
    EXPECT_GT(met, 0u);
    std::printf("a download: %u writes failed in turn\n", met);
}

TEST(FaultLoops, ADownloadWhoseAnswerIsCutAnywhereFailsCleanly) {
    using Cuts = DownloadExchange::Cuts;
    const AnswerToCut<Cuts> cut[] = {{"orders", faults::OrdersAnswer().size(), &Cuts::orders}};
    LoopOverCuts(DownloadExchange(), cut);
}

}  // namespace
