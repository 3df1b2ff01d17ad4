/*
 * Makes a library context over a test registry and records what the progress callback reports. The
 * constructor turns the settings into registry values and hands the library its own address;
 * OnProgress finds the object again through that address, and the destructor closes the context.
 * The free functions tell the tests their locale and read zip archives and files.
 */
#include "system/Host.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TestRegistry.h"

namespace host {
namespace {

// The company is the default one, "NUV", since this host names none.
constexpr char kSettingsKey[] = "SOFTWARE\\NUV\\NUVMbAPI\\Settings";

// Only nullopt leaves a name out: an optional that holds an empty text, or the number 0, still
// becomes a registry value.
std::vector<TestRegistry::Value> RegistryValues(const Settings& settings) {
    std::vector<TestRegistry::Value> values;
    const auto add = [&](const char* name, const std::optional<std::string>& text) {
        if (text)
            values.push_back(
                {platform::RegistryRoot::LocalMachine, kSettingsKey, name, Text(*text)});
    };
    add("InterfaceURL", settings.interfaceURL);
    add("InterfaceURLBackup", settings.backupURL);
    add("CarbonDir", settings.carbonDir);
    if (settings.dumpOrders) {
        // A DWORD, little-endian as both builds store it.
        const uint32_t number = *settings.dumpOrders;
        const platform::RegistryData data{
            platform::RegistryData::Type::Number,
            std::string(reinterpret_cast<const char*>(&number), sizeof number)};
        values.push_back({platform::RegistryRoot::LocalMachine, kSettingsKey, "DumpOrders", data});
    }
    return values;
}

}  // namespace

// The registry is made in the initialiser list, so its values are in place before InitNUVMbAPI
// runs in the body. A constructor cannot use the ASSERT macros, hence EXPECT: a failed start is
// recorded and the object lives on.
Host::Host(const Settings& settings)
    : registry_(std::make_unique<TestRegistry>(RegistryValues(settings))) {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    EXPECT_EQ(FillInitNUVMbAPI(&params, kSiteName, kSitePassword, kProductName), 1);
    params.versionMajor = 15;
    params.versionBuild = 3;
    params.siteKind = settings.siteKind;
    params.progress = &OnProgress;
    // OnProgress is static and finds its object through this address, which stays right because a
    // Host can be neither copied nor moved.
    params.callerValue = reinterpret_cast<NMAUIntPtr>(this);
    strcpy(params.reportEmail, "owner@shop1.example");
    context_ = InitNUVMbAPI(&params);
    EXPECT_NE(context_, nullptr);
}

Host::~Host() {
    // Members are destroyed after this body, so the registry and the recorded calls still exist
    // while the context closes.
    ExitNUVMbAPI(context_);
}

NMABool NMA_CALL Host::OnProgress(unsigned step, unsigned doneLow, unsigned /*doneHigh*/,
                                  unsigned totalLow, unsigned /*totalHigh*/,
                                  NMAUIntPtr callerValue) {
    Host& self = *reinterpret_cast<Host*>(callerValue);
    self.calls_.push_back({step, doneLow, totalLow});
    // Steps 1, 1, 2, 1 are kept as 1, 2, 1.
    if (self.steps_.empty() || self.steps_.back() != step) self.steps_.push_back(step);
    // An empty optional equals no number, so without CancelAt the answer is 1 at each step.
    return self.cancelAt_ != step;
}

namespace {

std::string Locale() {
    const char* locale = std::getenv("LC_ALL");
    return locale != nullptr ? locale : "";
}

}  // namespace

bool InGerman() {
    return Locale().starts_with("de");
}

std::string LanguageId() {
    return InGerman() ? "3" : Locale().starts_with("es") ? "2" : "0";
}

std::vector<Entry> ReadArchive(const std::string& path) {
    std::vector<Entry> entries;
    unzFile archive = unzOpen(path.c_str());
    if (archive == nullptr) return entries;
    for (int more = unzGoToFirstFile(archive); more == UNZ_OK; more = unzGoToNextFile(archive)) {
        unz_file_info info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK) {
            break;
        }
        std::string bytes(info.uncompressed_size, '\0');
        const int read =
            unzReadCurrentFile(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(archive);
        // minizip returns a negative number on an error, so this catches that and a short read
        // alike.
        if (read != static_cast<int>(bytes.size())) break;
        entries.push_back({name, std::move(bytes)});
    }
    unzClose(archive);
    return entries;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace host
