// A host program's side of the library, through the public header alone: an API context made as
// a host makes it, the settings that an installation puts into the registry, and what the
// progress callback saw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NUVMbAPI.h"

class TestRegistry;

namespace host {

// The registry's settings of the library; an empty optional leaves a value out.
struct Settings {
    std::optional<std::string> interfaceURL;
    std::optional<std::string> backupURL;
    std::optional<std::string> carbonDir;
    // "DumpOrders": not 0 copies each orders answer into the temporary folder.
    std::optional<uint32_t> dumpOrders;
    MibSiteKind siteKind = MIB_SITE_SHOP;
};

inline constexpr char kSiteName[] = "shop1";
// With characters that the documents must escape.
inline constexpr char kSitePassword[] = "s3cr&t<pw>";
inline constexpr char kProductName[] = "Demo";

class Host {
public:
    explicit Host(const Settings& settings);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    NMAContext* Context() const { return context_; }
    int ErrorCode() const { return GetLastNMAErrorCode(context_); }
    std::string ErrorText() const { return GetLastNMAErrorMsg(context_); }

    // The steps that the callback was called with, in order, each once in a row.
    const std::vector<unsigned>& Steps() const { return steps_; }
    // Every call of the callback, in order.
    struct Progress {
        unsigned step;
        unsigned done;
        unsigned total;
    };
    const std::vector<Progress>& Calls() const { return calls_; }
    // From now on the callback answers 0 at `step`.
    void CancelAt(unsigned step) { cancelAt_ = step; }

private:
    static NMABool NMA_CALL OnProgress(unsigned step, unsigned doneLow, unsigned doneHigh,
                                       unsigned totalLow, unsigned totalHigh,
                                       NMAUIntPtr callerValue);

    std::unique_ptr<TestRegistry> registry_;
    NMAContext* context_ = nullptr;
    std::vector<unsigned> steps_;
    std::vector<Progress> calls_;
    std::optional<unsigned> cancelAt_;
};

// Whether the tests run with the German texts (the runs choose the locale; the Spanish texts of
// the site's errors are the French ones).
bool InGerman();
// The language that the requests announce: "0" French, "2" Spanish, "3" German.
std::string LanguageId();

// The entries of a zip archive, by name; empty when it cannot be read.
struct Entry {
    std::string name;
    std::string bytes;
};
std::vector<Entry> ReadArchive(const std::string& path);

// The whole file, or an empty text.
std::string ReadFile(const std::string& path);

}  // namespace host
