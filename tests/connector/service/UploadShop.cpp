/*
 * Builds the answers that the scripted servers send and the settings that lead the library to
 * them. A Shop starts its upload host first, hands that port to the scripts of the interface
 * server, writes the latter's URL to the test registry and creates the context last; the order of
 * the members in the class fixes this sequence. During an upload the library calls
 * Progress::Report, which finds its shop's record through the caller value.
 */
#include "connector/service/UploadShop.h"

#include <cstring>
#include <thread>

#include "Corvane/host/ProcessDico.h"

namespace upload {
namespace {

using support::Script;

// The company under whose name the library reads its settings.
constexpr char kCompany[] = "NUVUploadCo";
// Contains the name in kCompany spelt out, so the two must change together.
constexpr char kSettingsKey[] = "SOFTWARE\\NUVUploadCo\\NUVMbAPI\\Settings";

std::vector<TestRegistry::Value> RegistryOf(const support::ScriptedServer& interface,
                                            const support::ScratchFolder& folder,
                                            const ShopSettings& settings) {
    ProcessDico::Set(ProcessKey::kRegSociety, kCompany);
    constexpr auto kMachine = platform::RegistryRoot::LocalMachine;
    std::vector<TestRegistry::Value> values = {
        {kMachine, kSettingsKey, "InterfaceURL", Text(interface.Url(settings.interfacePath))},
    };
    // No path writes no value, an empty path writes an empty value, and "/backup" writes a full
    // URL. The empty path does not go through Url, since it stands for no address.
    if (settings.backupPath) {
        const std::string backup =
            settings.backupPath->empty() ? "" : interface.Url(*settings.backupPath);
        values.push_back({kMachine, kSettingsKey, "InterfaceURLBackup", Text(backup)});
    }
    if (settings.carbonCopies) {
        values.push_back({kMachine, kSettingsKey, "CarbonDir", Text(folder.PathOf("copies"))});
    }
    return values;
}

}  // namespace

void AtOnce(const std::vector<std::function<void()>>& actions) {
    std::vector<std::thread> threads;
    threads.reserve(actions.size());
    for (const auto& action : actions) threads.emplace_back(action);
    // Every thread is joined before the return, so actions may refer to the caller's locals. An
    // exception that leaves an action ends the whole process.
    for (std::thread& thread : threads) thread.join();
}

std::string Answer(const std::string& body, const std::string& status) {
    return "HTTP/1.0 " + status + "\r\nContent-Type: text/xml\r\n\r\n" + body;
}

std::string HostsAnswer(uint16_t uploadPort) {
    // The nuvmaxusercount here has to equal kMaxUserCount, which the tests expect in the
    // information block.
    return Answer(SiteAnswer("id=\"0\" status=\"1\" nuvmaxusercount=\"40\"",
                             "<hosts><host id=\"6\" protocol=\"ftp\" address=\"127.0.0.1\" "
                             "port=\"21\" file=\"in\"/><host id=\"7\" protocol=\"HTTP\" "
                             "address=\"127.0.0.1\" port=\"" +
                                 std::to_string(uploadPort) + "\" file=\"upload.asp\"/></hosts>"));
}

std::string SiteAnswer(const std::string& task, const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response version=\"1\"><task " + task +
           ">" + inside + "</task></response>";
}

std::string UploadAnswer(const std::string& errcode) {
    const std::string code = errcode.empty() ? "" : " errcode=\"" + errcode + "\"";
    // The blank lines before the declaration make the reader skip line ends before the XML begins.
    return Answer("\r\n\r\n<?xml version=\"1.0\"?><upload" + code +
                  "><file name=\"shop.zip\" size=\"22\"/></upload>");
}

std::string EndAnswer() {
    // The id has to equal kTaskId, the result expected of a successful upload.
    return Answer(SiteAnswer("id=\"4321\" status=\"1\""));
}

NMABool NMA_CALL Progress::Report(unsigned int step, unsigned int /*doneLow*/,
                                  unsigned int /*doneHigh*/, unsigned int /*totalLow*/,
                                  unsigned int /*totalHigh*/, NMAUIntPtr callerValue) {
    auto& progress = *reinterpret_cast<Progress*>(callerValue);
    // Reports of steps 1, 2, 2, 3 are kept as 1, 2, 3; a step that comes back after another one is
    // recorded again.
    if (progress.steps.empty() || progress.steps.back() != step) progress.steps.push_back(step);
    // 0 tells the library to stop. An empty cancelAt equals no step, so the upload then runs to
    // its end.
    return progress.cancelAt == step ? 0 : 1;
}

Shop::Shop(std::vector<Script> upload, const InterfaceScripts& interfaceScripts,
           const ShopSettings& settings)
    : uploadHost(std::move(upload)),
      interface(interfaceScripts(uploadHost.Port())),
      registry_(RegistryOf(interface, folder_, settings)),
      archive_(folder_.AddFile("shop1_20261229.zip", kArchiveBytes).c_str()) {
    NUVMbAPIInitParams params = MakeInitParams("shop1", "s3cret", "Books");
    // The machine's proxy settings have no say in a test.
    params.useSystemProxy = 0;
    params.siteKind = settings.siteKind;
    params.language = MIB_LANG_FRENCH;
    Chaine(settings.reportEmail.c_str())
        .CopyToBuffer(params.reportEmail, sizeof params.reportEmail, '\0');
    params.progress = &Progress::Report;
    // This address is good as long as the Shop stays where it is.
    params.callerValue = reinterpret_cast<NMAUIntPtr>(&progress);
    context_ = std::make_unique<CNUVMbAPIInfos>(params);
}

Shop::Shop(const ShopSettings& settings)
    : Shop(
          {Script().ReadRequest().Send(UploadAnswer("0"))},
          [](uint16_t uploadPort) {
              return std::vector<Script>{Script().ReadRequest().Send(HostsAnswer(uploadPort)),
                                         Script().ReadRequest().Send(EndAnswer())};
          },
          settings) {}

}  // namespace upload
