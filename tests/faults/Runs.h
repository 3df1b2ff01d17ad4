// The whole runs that the fault loops repeat: a catalogue built and sent to a scripted shop, and
// the shop's orders downloaded and read, each through the exports as a host calls them. A run
// stops at the first call that fails and says which it was; nothing in it asserts, so that a
// refused allocation or a failed write shows only through the results of the calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"

class TestRegistry;

namespace faults {

// A context of the host "Demo" 15.0.3 for the site "shop1", whose interface is `interfaceURL`
// and which has no backup; made and deleted outside the faults. No progress callback: a host's
// callback is none of the library's allocations.
class HostContext {
public:
    explicit HostContext(const std::string& interfaceURL, const std::string& carbonDir = "");
    ~HostContext();
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    NMAContext* Get() const { return context_; }

private:
    std::unique_ptr<TestRegistry> registry_;
    NMAContext* context_ = nullptr;
};

// How a run ended: the export that failed, or empty; and, for a failure, the last error.
struct Outcome {
    std::string failedCall;
    int errorCode = NMA_ERROR_NONE;
    std::string errorText;

    bool Succeeded() const { return failedCall.empty(); }
};

// ---- The upload

// The answers of the shop to an upload, each sent as soon as the request's head has arrived, so
// that no request waits for an early answer: the interface's hosts and end answers, and the
// upload host's answer to the archive.
struct UploadAnswers {
    std::string hosts;
    std::string upload;
    std::string end;
};
UploadAnswers WholeUploadAnswers(uint16_t uploadPort);
// One answer of the interface that serves as both the hosts answer and the end answer.
std::string InterfaceAnswer(uint16_t uploadPort);

// A script that answers `answer` at once, then reads the rest of the request until the client
// ends; cut short, it closes after the bytes that it has.
support::Script EarlyAnswer(const std::string& answer);
support::Script CutAnswer(const std::string& answer, size_t length);

// The host's files of an upload: the picture's source, which no run may change.
struct UploadFiles {
    support::ScratchFolder scratch;
    std::string picture;       // as the host names it
    std::string pictureBytes;  // what it holds
    UploadFiles();
};

// Builds the catalogue (a product with a picture and a deletion, a customer, a sales
// representative, a discount grid and a deletion) and sends it; the config is cancelled and the
// picture freed whatever happened. With `kept`, the archive is saved there before the cancel.
Outcome Upload(NMAContext* context, const std::string& picture, const std::string& kept = "");

// Whether what the upload host and the interface received is the whole catalogue: the archive
// in the POST is the one saved at `kept`, it holds the picture and the expected document, and
// the end request announces its size. Empty when it is, else what is wrong.
std::string CheckReceived(const std::string& post, const std::string& endRequest,
                          const std::string& keptPath);

// ---- The download

// The shop's answer: three small orders, each with a date and a shipping price.
std::string OrdersAnswer();

// What the host read: the ids of the orders, each with its lines' skus, a 'v' after each for each
// of its variables.
struct OrdersRead {
    std::vector<std::string> orders;  // "<id>v:<sku>v,<sku>v"
    Outcome outcome;
    // The first thing that the record calls did wrong, or null: an order without its date or its
    // shipping price, a block left as it was by a call that delivered nothing, or a call after the
    // failure of NMAOrderGetNextOrder that did not fail as it did.
    const char* wrong = nullptr;
};
// More records than the answer holds: a reader that never ends is a failure.
inline constexpr size_t kMostOrders = 20;
// Begins the download, reads every record and ends it, into `read`, whose orders must have room
// for kMostOrders: the reading itself takes no memory of the heap. When NMAOrderGetNextOrder
// fails, it is called again before the end.
void Download(NMAContext* context, OrdersRead& read);
// What a whole download reads from OrdersAnswer.
std::vector<std::string> ExpectedOrders();

// The folder below a scratch folder that receives the copies of the traffic, which a failed
// write may leave out.
inline constexpr char kCopies[] = "copies";

}  // namespace faults
