/*
 * Gives the catalogue tests a ready context, plain file access and a clock they can stop. Calls to
 * the platform's clock are rerouted at link time to a function here, which looks at one shared
 * optional time. A FixedClock fills that time when built and empties it when destroyed, so the
 * real clock answers again afterwards. Paths arrive in the library's form with backslashes and are
 * turned to slashes before minizip or a standard stream opens them.
 */
#include "EngineFixture.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "connector/context/CNUVMbAPIInfos.h"
#include "platform/File.h"

namespace {

// Empty means the real clock answers. There is one slot for the whole program, so FixedClock
// objects must not overlap: the first one destroyed empties it for both.
std::optional<platform::CalendarTime> fixedTime;

}  // namespace

// The linker gives these names to the call that it reroutes.
// NOLINTBEGIN(bugprone-reserved-identifier,clang-diagnostic-return-type-c-linkage)
extern "C" platform::CalendarTime __real__ZN8platform6UtcNowEv();
// The mangled part spells platform::UtcNow() without parameters and has to match that function's
// signature, or the calls are no longer caught.
extern "C" platform::CalendarTime __wrap__ZN8platform6UtcNowEv() {
    return fixedTime ? *fixedTime : __real__ZN8platform6UtcNowEv();
}
// NOLINTEND(bugprone-reserved-identifier,clang-diagnostic-return-type-c-linkage)

namespace catalogue {
namespace {

// Both systems take slashes.
std::string SystemPathOf(const Chaine& path) {
    std::string text(path.View());
    std::ranges::replace(text, '\\', '/');
    return text;
}

}  // namespace

std::unique_ptr<CNUVMbAPIInfos> MakeContext(const char* siteName, HostVersion version) {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    Chaine("Demo").CopyToBuffer(params.productName, sizeof params.productName, '\0');
    params.versionMajor = version.major;
    params.versionMinor = version.minor;
    params.versionBuild = version.build;
    params.versionRevision = version.revision;
    // A handheld's context reads no registry and asks no server.
    params.siteKind = MIB_SITE_HANDHELD;
    Chaine(siteName).CopyToBuffer(params.siteName, sizeof params.siteName, '\0');
    Chaine("s3cret").CopyToBuffer(params.sitePassword, sizeof params.sitePassword, '\0');
    params.language = MIB_LANG_FRENCH;
    return std::make_unique<CNUVMbAPIInfos>(params);
}

std::optional<std::map<std::string, std::string>> ReadArchive(const Chaine& path) {
    // Null comes back for a missing file as well as for one that is no archive, so both give
    // nullopt.
    unzFile archive = unzOpen64(SystemPathOf(path).c_str());
    if (archive == nullptr) return std::nullopt;
    std::map<std::string, std::string> entries;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK;
         status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(archive);
        const int read =
            unzReadCurrentFile(archive, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(archive);
        // A short or failed read keeps the entry's name under a marker, so that a comparison of
        // contents fails instead of the entry going missing.
        if (read < 0 || static_cast<uint64_t>(read) != info.uncompressed_size) content = "<bad>";
        entries[name] = content;
    }
    unzClose(archive);
    return entries;
}

bool FileExists(const Chaine& path) {
    return platform::FindFile(path.c_str()).has_value();
}

std::string ReadFile(const Chaine& path) {
    // A file that cannot be opened reads as "", just like an empty one.
    const std::ifstream file(SystemPathOf(path), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const Chaine& path, const std::string& content) {
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // bytes are written out before the caller goes on.
    std::ofstream(SystemPathOf(path), std::ios::binary) << content;
}

FixedClock::FixedClock(const platform::CalendarTime& time) {
    fixedTime = time;
}

FixedClock::~FixedClock() {
    fixedTime.reset();
}

}  // namespace catalogue
