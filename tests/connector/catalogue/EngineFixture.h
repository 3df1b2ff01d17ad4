// What the catalogue tests share: an API context that needs no shop, the archive read back, and
// the seam in front of the clock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/exports/Guarded.h"
#include "platform/Clock.h"

namespace catalogue {

struct HostVersion {
    uint16_t major, minor, build, revision;
};

// A context of the product "Demo", site "shop", that reaches no server.
std::unique_ptr<CNUVMbAPIInfos> MakeContext(const char* siteName = "shop",
                                            HostVersion version = {15, 0, 0, 0});

inline NMAContext* HandleOf(CNUVMbAPIInfos& context) {
    return ToHandle(&context);
}

// Entry name -> content; nothing when the file is not an archive.
std::optional<std::map<std::string, std::string>> ReadArchive(const Chaine& path);

bool FileExists(const Chaine& path);
std::string ReadFile(const Chaine& path);
void WriteFile(const Chaine& path, const std::string& content);

// The clock reads `time` while it lives.
class FixedClock {
public:
    explicit FixedClock(const platform::CalendarTime& time);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace catalogue
