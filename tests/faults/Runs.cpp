/*
 * Sets up a context and the shop's scripted answers, then drives the upload and the download
 * against them. Upload and Download pass the results of their calls through a Run, which holds the
 * first failure, so that later steps are skipped while what was opened is still given back.
 * Download also makes its record calls through RecordCalls, which notes misbehaviour apart from
 * the outcome. ExpectedOrders spells out what OrdersAnswer contains, so the two must change
 * together.
 */
#include "faults/Runs.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "support/TestRegistry.h"
#include "system/Catalogue.h"
#include "system/Host.h"
#include "system/OrdersShop.h"
#include "system/Shop.h"

namespace faults {
namespace {

// The company is the default one, "NUV", since this host names none.
constexpr char kSettingsKey[] = "SOFTWARE\\NUV\\NUVMbAPI\\Settings";
constexpr char kHeadEnd[] = "\r\n\r\n";
// What each order of the shop's answer has beside its small order's fields.
constexpr char kOrderFields[] =
    "<orderdate>2026-03-04 10:20:30</orderdate><shippingprice>2.5</shippingprice>";
// Must equal the shippingprice in kOrderFields. Download compares it with !=, which works because
// 2.5 has an exact binary form; a price such as 2.6 would depend on rounding.
constexpr double kShippingPrice = 2.5;

// Longer text is cut to N - 1 characters. The last byte is never written, so the field must be
// zeroed beforehand to end in a null, as `params{}` does in HostContext.
template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

// strnlen stops at N, so a field filled to its last byte, without a null, is still read within its
// bounds.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// memset clears the padding as well, which matters because IsZeroed looks at every byte. The byte
// count is then not 0, so a block found zeroed after a call was cleared by that call.
template <class Block>
Block Fresh() {
    Block block;
    std::memset(&block, 0, sizeof block);
    block.byteCount = sizeof block;
    return block;
}

// Records the first failure of a run: the call, and the context's last error.
class Run {
public:
    explicit Run(NMAContext* context) : context_(context) {}

    // False, once, when `succeeded` is false; then the run stops.
    bool Check(bool succeeded, const char* call) {
        // A later failure returns false too but leaves the first one recorded. When a variable
        // fails in Download, for instance, the closing check of NMAOrderGetNextOrder fails as
        // well, yet the outcome still names NMAOrderGetNextVarPerso.
        if (succeeded || !outcome_.Succeeded()) return succeeded;
        outcome_.failedCall = call;
        outcome_.errorCode = GetLastNMAErrorCode(context_);
        outcome_.errorText = GetLastNMAErrorMsg(context_);
        return false;
    }

    const Outcome& Result() const { return outcome_; }

private:
    NMAContext* context_;
    Outcome outcome_;
};

// The record calls of one download, each into a fresh block, noting in `read` the first thing
// that they do wrong.
class RecordCalls {
public:
    RecordCalls(NMAContext* context, NMADownload* download, OrdersRead& read)
        : context_(context), download_(download), read_(read) {}

    // `call` into `block`: its result. A call that delivers nothing leaves the whole block zeroed,
    // its byte count included.
    template <class Block>
    int Next(int (*call)(NMADownload*, Block*), Block& block) const {
        block = Fresh<Block>();
        const int result = call(download_, &block);
        if (result != NMA_RECORD_DELIVERED && !IsZeroed(block)) {
            Note("a call that delivered nothing left its block as it was");
        }
        return result;
    }

    // The variables of the order or line last delivered, a 'v' for each appended to `text`: the
    // result of the call that ended them.
    int ReadVariables(std::string& text) const {
        // The loop ends on any result but a delivery, so the caller must still tell
        // NMA_RECORD_NONE_LEFT from a failure.
        NMAVarPerso variable;
        int result = NMA_RECORD_DELIVERED;
        while ((result = Next(NMAOrderGetNextVarPerso, variable)) == NMA_RECORD_DELIVERED) {
            text += 'v';
        }
        return result;
    }

    // After NMAOrderGetNextOrder failed with `failure`: each later call fails the same way, and
    // no line or variable is left to give.
    void ExpectFailedForGood(const Outcome& failure) const {
        // The second round shows that the failure outlasts the calls made in the first. Lines and
        // variables must answer that none are left, not that they failed.
        for (int call = 0; call < kCallsAfterFailure; ++call) {
            NMAOrder order;
            if (Next(NMAOrderGetNextOrder, order) != NMA_RECORD_FAILED) {
                Note("a call after a failure did not fail");
            } else if (GetLastNMAErrorCode(context_) != failure.errorCode ||
                       GetLastNMAErrorMsg(context_) != failure.errorText) {
                Note("a call after a failure failed another way");
            }
            NMAOrderLine line;
            NMAVarPerso variable;
            if (Next(NMAOrderGetNextLine, line) != NMA_RECORD_NONE_LEFT ||
                Next(NMAOrderGetNextVarPerso, variable) != NMA_RECORD_NONE_LEFT) {
                Note("a line or a variable came after a failure");
            }
        }
    }

    // Keeps the first note and stores the pointer itself, so `what` must outlive the OrdersRead;
    // the callers pass literals.
    void Note(const char* what) const {
        if (read_.wrong == nullptr) read_.wrong = what;
    }

private:
    static constexpr int kCallsAfterFailure = 2;

    template <class Block>
    static bool IsZeroed(const Block& block) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        return std::all_of(bytes, bytes + sizeof block,
                           [](unsigned char byte) { return byte == 0; });
    }

    NMAContext* context_;
    NMADownload* download_;
    OrdersRead& read_;
};

// Gives an empty string when `before` is absent. When `after` is absent, the count runs past the
// end and substr returns the rest of the text.
std::string Between(const std::string& text, const std::string& before, char after) {
    const size_t start = text.find(before);
    if (start == std::string::npos) return {};
    const size_t from = start + before.size();
    return text.substr(from, text.find(after, from) - from);
}

}  // namespace

HostContext::HostContext(const std::string& interfaceURL, const std::string& carbonDir) {
    std::vector<TestRegistry::Value> values{
        {platform::RegistryRoot::LocalMachine, kSettingsKey, "InterfaceURL", Text(interfaceURL)},
        {platform::RegistryRoot::LocalMachine, kSettingsKey, "InterfaceURLBackup", Text("")}};
    // Without a folder the value is left out altogether, not written as an empty text.
    if (!carbonDir.empty()) {
        values.push_back(
            {platform::RegistryRoot::LocalMachine, kSettingsKey, "CarbonDir", Text(carbonDir)});
    }
    // The settings stand before InitNUVMbAPI is called, and the member keeps them for the life of
    // the context.
    registry_ = std::make_unique<TestRegistry>(values);
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    FillInitNUVMbAPI(&params, host::kSiteName, host::kSitePassword, host::kProductName);
    params.versionMajor = 15;
    params.versionBuild = 3;
    params.siteKind = MIB_SITE_SHOP;
    Put(params.reportEmail, "owner@shop1.example");
    context_ = InitNUVMbAPI(&params);
}

// Members are destroyed after this body, so the registry still exists while the context is closed.
HostContext::~HostContext() {
    ExitNUVMbAPI(context_);
}

UploadAnswers WholeUploadAnswers(uint16_t uploadPort) {
    return {shop::HostsAnswer(uploadPort), shop::UploadAnswer(), shop::EndAnswer(shop::kTaskId)};
}

// Takes the hosts answer and gives its task the id that the end answer needs. Both searched texts
// must be present, since a replace at npos throws.
std::string InterfaceAnswer(uint16_t uploadPort) {
    std::string answer = shop::HostsAnswer(uploadPort);
    constexpr std::string_view kHostsTask = "<task id=\"0\"";
    const std::string endTask = "<task id=\"" + std::to_string(shop::kTaskId) + '"';
    answer.replace(answer.find(kHostsTask), kHostsTask.size(), endTask);
    // The announced length grows with the id.
    constexpr std::string_view kLength = "Content-Length: ";
    // The digits lie between the header's name and the next carriage return. With a two-digit id
    // the body is one byte longer than with "0", so a length of 300 becomes 301.
    const size_t at = answer.find(kLength) + kLength.size();
    const size_t end = answer.find('\r', at);
    const size_t length =
        std::stoul(answer.substr(at, end - at)) + endTask.size() - kHostsTask.size();
    answer.replace(at, end - at, std::to_string(length));
    return answer;
}

support::Script EarlyAnswer(const std::string& answer) {
    return support::Script().ReadUntil(kHeadEnd).Send(answer).ReadToEnd();
}

// For an answer of 200 bytes, a length of 199 sends 199 and closes, 0 closes without sending any,
// and 200 or more is no cut and goes to EarlyAnswer.
support::Script CutAnswer(const std::string& answer, size_t length) {
    if (length >= answer.size()) return EarlyAnswer(answer);
    return support::Script().ReadUntil(kHeadEnd).Send(answer.substr(0, length)).Close();
}

// Members are initialised in the order of their declaration: the folder exists before the bitmap
// is written into it, and the bitmap is written before its bytes are read.
UploadFiles::UploadFiles()
    : picture(catalogue::WriteBitmap(scratch)), pictureBytes(scratch.Read("dot.bmp")) {}

Outcome Upload(NMAContext* context, const std::string& picture, const std::string& kept) {
    Run run(context);
    const NMAImageHandle image =
        NMAImageCreateFromFile(context, picture.c_str(), MIB_IMAGE_SMALL, 0);
    if (run.Check(image != 0, "NMAImageCreateFromFile")) {
        NMAConfig* config = NMAConfigBegin(context, 0);
        // Lets the calls inside catalogue::Fill report to the same run, so a failure there is
        // named like one made here.
        const catalogue::CallCheck check = [&run](bool succeeded, const char* call) {
            return run.Check(succeeded, call);
        };
        if (run.Check(config != nullptr, "NMAConfigBegin") &&
            catalogue::Fill(config, image, check)) {
            run.Check(NMAFileUploadConfig(config, 0) == shop::kTaskId, "NMAFileUploadConfig");
            if (run.Result().Succeeded() && !kept.empty()) {
                run.Check(NMAFileSaveConfigTo(config, kept.c_str(), 0) == NMA_SUCCEEDED,
                          "NMAFileSaveConfigTo");
            }
        }
        // Reached on every path once NMAConfigBegin was called, even when it returned null. The
        // outcome was recorded earlier, so neither this nor the freeing of the image changes it.
        NMAConfigCancel(config);
    }
    NMAImageFree(image);
    return run.Result();
}

std::string CheckReceived(const std::string& post, const std::string& endRequest,
                          const std::string& keptPath) {
    const std::string archive = host::ReadFile(keptPath);
    // Has to come before the search, because an empty string is found in any POST.
    if (archive.empty()) return "no archive was kept";
    if (post.find(archive) == std::string::npos) return "the POST lacks the archive";
    const std::vector<host::Entry> entries = host::ReadArchive(keptPath);
    // The size is tested first so that both indexes exist. FF D8 FF are the bytes that open a
    // JPEG: the bitmap must have been converted.
    if (entries.size() != 2 || entries[0].name != "dot.jpg" ||
        !entries[0].bytes.starts_with("\xFF\xD8\xFF")) {
        return "the archive lacks its picture";
    }
    if (entries[1].name != "data.xml" ||
        entries[1].bytes != catalogue::ExpectedDocument("dot.jpg")) {
        return "the archive's document is not the catalogue";
    }
    if (Between(endRequest, "\" size=\"", '"') != std::to_string(archive.size())) {
        return "the end request announces another size";
    }
    return "";
}

std::string OrdersAnswer() {
    orders::Document document;
    for (const auto& [id, lines] : {std::pair(1u, 1u), std::pair(2u, 2u), std::pair(3u, 1u)}) {
        std::string order = orders::SmallOrder(id, lines);
        // Inserts right after the first '>', which closes the order's opening tag, so the fields
        // become the order's first children.
        document.orders.push_back(order.insert(order.find('>') + 1, kOrderFields));
    }
    return orders::HttpAnswer(orders::Write(document, orders::Encoding::Utf8));
}

std::vector<std::string> ExpectedOrders() {
    return {"1v:1-1v", "2v:2-1v,2-2v", "3v:3-1v"};
}

void Download(NMAContext* context, OrdersRead& read) {
    Run run(context);
    NMADownload* download = NMAOrderBeginDownload(context, "", "", 0);
    if (!run.Check(download != nullptr, "NMAOrderBeginDownload")) {
        read.outcome = run.Result();
        return;
    }
    const RecordCalls calls(context, download, read);
    int end = NMA_RECORD_DELIVERED;
    while (read.orders.size() < kMostOrders) {
        NMAOrder order;
        end = calls.Next(NMAOrderGetNextOrder, order);
        if (end != NMA_RECORD_DELIVERED) break;
        // The block started zeroed, so a first character of 0 means that no date was filled in.
        if (order.shippingPrice != kShippingPrice || order.orderDate[0] == '\0') {
            calls.Note("an order came without its date or its shipping price");
        }
        // The texts are short enough to hold no memory of the heap.
        std::string text = FieldText(order.idText);
        int variables = calls.ReadVariables(text);
        text += ':';
        NMAOrderLine line;
        // Keeps this value if the order's own variables failed, since the loop then asks for no
        // line. The check of the variables therefore comes first below, and names the call that
        // really failed.
        int lines = NMA_RECORD_DELIVERED;
        while (variables == NMA_RECORD_NONE_LEFT &&
               (lines = calls.Next(NMAOrderGetNextLine, line)) == NMA_RECORD_DELIVERED) {
            text += FieldText(line.sku);
            variables = calls.ReadVariables(text);
            text += ',';
        }
        if (!run.Check(variables == NMA_RECORD_NONE_LEFT, "NMAOrderGetNextVarPerso") ||
            !run.Check(lines == NMA_RECORD_NONE_LEFT, "NMAOrderGetNextLine")) {
            break;
        }
        // Drops the comma after the last line: "2v:2-1v,2-2v," becomes "2v:2-1v,2-2v".
        text.pop_back();
        read.orders.push_back(text);
    }
    // Leaving the loop at kMostOrders keeps `end` at a delivery, so an endless reader is recorded
    // as a failure here.
    run.Check(end == NMA_RECORD_NONE_LEFT, "NMAOrderGetNextOrder");
    // Needs the outcome recorded just above to compare with, and a download that is not yet ended.
    if (end == NMA_RECORD_FAILED) calls.ExpectFailedForGood(run.Result());
    NMAOrderEndDownload(download);
    read.outcome = run.Result();
}

}  // namespace faults
