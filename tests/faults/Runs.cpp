#include "faults/Runs.h"

#include <cstring>
#include <string_view>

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

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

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
    if (!carbonDir.empty()) {
        values.push_back(
            {platform::RegistryRoot::LocalMachine, kSettingsKey, "CarbonDir", Text(carbonDir)});
    }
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

HostContext::~HostContext() {
    ExitNUVMbAPI(context_);
}

UploadAnswers WholeUploadAnswers(uint16_t uploadPort) {
    return {shop::HostsAnswer(uploadPort), shop::UploadAnswer(), shop::EndAnswer(shop::kTaskId)};
}

std::string InterfaceAnswer(uint16_t uploadPort) {
    std::string answer = shop::HostsAnswer(uploadPort);
    constexpr std::string_view kHostsTask = "<task id=\"0\"";
    const std::string endTask = "<task id=\"" + std::to_string(shop::kTaskId) + '"';
    answer.replace(answer.find(kHostsTask), kHostsTask.size(), endTask);
    // The announced length grows with the id.
    constexpr std::string_view kLength = "Content-Length: ";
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

support::Script CutAnswer(const std::string& answer, size_t length) {
    if (length >= answer.size()) return EarlyAnswer(answer);
    return support::Script().ReadUntil(kHeadEnd).Send(answer.substr(0, length)).Close();
}

UploadFiles::UploadFiles()
    : picture(catalogue::WriteBitmap(scratch)), pictureBytes(scratch.Read("dot.bmp")) {}

Outcome Upload(NMAContext* context, const std::string& picture, const std::string& kept) {
    Run run(context);
    const NMAImageHandle image =
        NMAImageCreateFromFile(context, picture.c_str(), MIB_IMAGE_SMALL, 0);
    if (run.Check(image != 0, "NMAImageCreateFromFile")) {
        NMAConfig* config = NMAConfigBegin(context, 0);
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
        NMAConfigCancel(config);
    }
    NMAImageFree(image);
    return run.Result();
}

std::string CheckReceived(const std::string& post, const std::string& endRequest,
                          const std::string& keptPath) {
    const std::string archive = host::ReadFile(keptPath);
    if (archive.empty()) return "no archive was kept";
    if (post.find(archive) == std::string::npos) return "the POST lacks the archive";
    const std::vector<host::Entry> entries = host::ReadArchive(keptPath);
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
    document.orders = {orders::SmallOrder(1, 1), orders::SmallOrder(2, 2),
                       orders::SmallOrder(3, 1)};
    return orders::HttpAnswer(orders::Write(document, orders::Encoding::Utf8));
}

std::vector<std::string> ExpectedOrders() {
    return {"1:1-1", "2:2-1,2-2", "3:3-1"};
}

void Download(NMAContext* context, OrdersRead& read) {
    Run run(context);
    NMADownload* download = NMAOrderBeginDownload(context, "", "", 0);
    if (!run.Check(download != nullptr, "NMAOrderBeginDownload")) {
        read.outcome = run.Result();
        return;
    }
    int end = NMA_RECORD_DELIVERED;
    // The texts are short enough to hold no memory of the heap.
    while (read.orders.size() < kMostOrders) {
        auto order = Fresh<NMAOrder>();
        end = NMAOrderGetNextOrder(download, &order);
        if (end != NMA_RECORD_DELIVERED) break;
        std::string text = FieldText(order.idText) + ':';
        for (auto variable = Fresh<NMAVarPerso>();
             NMAOrderGetNextVarPerso(download, &variable) == NMA_RECORD_DELIVERED;) {
        }
        for (auto line = Fresh<NMAOrderLine>();
             NMAOrderGetNextLine(download, &line) == NMA_RECORD_DELIVERED;
             line = Fresh<NMAOrderLine>()) {
            text += FieldText(line.sku) + ',';
            for (auto variable = Fresh<NMAVarPerso>();
                 NMAOrderGetNextVarPerso(download, &variable) == NMA_RECORD_DELIVERED;) {
            }
        }
        text.pop_back();
        read.orders.push_back(text);
    }
    run.Check(end == NMA_RECORD_NONE_LEFT, "NMAOrderGetNextOrder");
    NMAOrderEndDownload(download);
    read.outcome = run.Result();
}

}  // namespace faults
