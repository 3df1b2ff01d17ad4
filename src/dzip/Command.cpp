#include "dzip/Command.h"

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "dzip/DiagnosticLog.h"
#include "dzip/ItemList.h"
#include "dzip/ZipArchive.h"
#include "platform/File.h"

namespace zipping {
namespace {

constexpr int32_t kStore = 0;

// Holds the library while a command runs: a callback that starts another is refused.
class RunningCommand {
public:
    RunningCommand() : acquired_(!running_.test_and_set()) {}
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;
    ~RunningCommand() {
        if (acquired_) running_.clear();
    }
    bool Acquired() const { return acquired_; }

private:
    static inline std::atomic_flag running_;
    bool acquired_;
};

ZipResult CheckOptions(const ZIPCMDSTRUCT& command) {
    if (command.Function != static_cast<int32_t>(ZipFunction::Add)) return ZipResult::BadParameters;
    if (command.compFactor < kStore || command.compFactor > kBestCompression) {
        return ZipResult::BadParameters;
    }
    // Options that would change what the archive holds, and that the archiver does not offer.
    if (command.recurseFlag != 0 || command.encryptFlag != 0 || command.deleteOriginalFlag != 0 ||
        command.addCommentFlag != 0) {
        return ZipResult::BadParameters;
    }
    if (command.wMultiVolControl != 0) return ZipResult::BadMultiVolumeParameters;
    if (!command.lpszZIPFile || command.lpszZIPFile[0] == '\0') return ZipResult::NoArchiveName;
    return ZipResult::Success;
}

// Every item must be there before the archive is touched.
ZipResult CheckItems(const std::vector<std::string>& items) {
    if (items.empty()) return ZipResult::NothingToDo;
    for (const std::string& item : items) {
        const auto found = platform::FindFile(item.c_str());
        if (!found || found->isFolder) return ZipResult::FileNotFound;
        platform::File file;
        if (file.Open(item.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                      platform::File::Creation::OpenExisting)) {
            return ZipResult::FileNotFound;
        }
    }
    return ZipResult::Success;
}

ZipResult AddItems(const ZIPCMDSTRUCT& command) {
    if (const ZipResult result = CheckOptions(command); result != ZipResult::Success) {
        return result;
    }
    const auto items = ParseItemList(command.lpszItemList ? command.lpszItemList : "");
    if (const ZipResult result = CheckItems(items); result != ZipResult::Success) return result;

    ZipArchive archive;
    if (const ZipResult result = archive.Open(command.lpszZIPFile); result != ZipResult::Success) {
        return result;
    }
    for (const std::string& item : items) {
        const ZipResult result = archive.Add(item.c_str(), BareName(item), command.compFactor);
        if (result != ZipResult::Success) return result;
    }
    return archive.Commit();
}

}  // namespace

ZipResult RunCommand(ZIPCMDSTRUCT* command) {
    if (!command || command->size != kZipCmdStructSize) return ZipResult::BadParameters;
    const RunningCommand running;
    if (!running.Acquired()) return ZipResult::Busy;
    try {
        if (command->diagnosticFlag != 0) WriteDiagnosticLog(*command);
        return AddItems(*command);
    } catch (const std::bad_alloc&) {
        return ZipResult::OutOfMemory;
    } catch (...) {
        return ZipResult::InternalError;
    }
}

}  // namespace zipping
