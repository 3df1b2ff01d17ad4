// A shop for the upload to talk to: the interface server, which answers the host request and the
// end of the upload, and the upload host, which takes the archive; each one a scripted server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "support/TestRegistry.h"

namespace upload {

// An HTTP answer with `body` and no length: the body ends with the connection.
std::string Answer(const std::string& body, const std::string& status = "200 OK");
// The host request's answer: an FTP host 6 first, then the HTTP host 7 at `uploadPort`.
std::string HostsAnswer(uint16_t uploadPort);
// A site answer whose task has `task` for its attributes and `inside` for its content.
std::string SiteAnswer(const std::string& task, const std::string& inside = "");
// The upload host's answer with `errcode` for its attribute text ("" for none).
std::string UploadAnswer(const std::string& errcode);
// The end-of-upload request's answer: task 4321.
std::string EndAnswer();

// Runs the actions each in a thread of its own and waits for them all. An exchange waits a second
// for an answer that comes early, and shops are independent of each other.
void AtOnce(const std::vector<std::function<void()>>& actions);

constexpr uint32_t kTaskId = 4321;
constexpr uint32_t kMaxUserCount = 40;
constexpr char kArchiveBytes[] = "PK\x03\x04 the catalogue";

// The steps that the host's callback saw, each once in a row, and the one at which it answers
// with a stop.
struct Progress {
    static NMABool NMA_CALL Report(unsigned int step, unsigned int doneLow, unsigned int doneHigh,
                                   unsigned int totalLow, unsigned int totalHigh,
                                   NMAUIntPtr callerValue);

    std::vector<uint32_t> steps;
    std::optional<uint32_t> cancelAt;
};

struct ShopSettings {
    // The paths of the interface server that the registry names; no backup value at all is
    // the interface's own URL, "" an empty one.
    std::string interfacePath = "/itf";
    std::optional<std::string> backupPath = "";
    std::string reportEmail;
    MibSiteKind siteKind = MIB_SITE_SHOP;
    // Copies of the traffic go into the folder "copies" of the scratch folder.
    bool carbonCopies = false;
};

class Shop {
public:
    using InterfaceScripts = std::function<std::vector<support::Script>(uint16_t uploadPort)>;

    // The upload host plays `upload`; the interface server plays what `interface` makes of the
    // upload host's port.
    Shop(std::vector<support::Script> upload, const InterfaceScripts& interface,
         const ShopSettings& settings = {});
    // The three exchanges that succeed.
    explicit Shop(const ShopSettings& settings = {});

    CNUVMbAPIInfos& Context() { return *context_; }
    const Chaine& ArchivePath() const { return archive_; }
    const support::ScratchFolder& Folder() const { return folder_; }

    support::ScriptedServer uploadHost;
    support::ScriptedServer interface;
    Progress progress;

private:
    support::ScratchFolder folder_;
    TestRegistry registry_;
    Chaine archive_;
    std::unique_ptr<CNUVMbAPIInfos> context_;
};

}  // namespace upload
