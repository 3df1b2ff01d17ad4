#include "dzip/DiagnosticLog.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/File.h"

namespace zipping {
namespace {

// How a field is shown, and so which one conversion its text must hold.
enum class Shown { Number, Address, Word, Long };

struct Field {
    Shown shown;
    uint64_t value;
};

template <class Pointer>
uint64_t AddressOf(Pointer pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// In the order of the texts that the caller gives, from ZipTextId::FirstLogLine.
std::vector<Field> FieldsOf(const ZIPCMDSTRUCT& c) {
    const auto number = [](int32_t value) {
        return Field{Shown::Number, static_cast<uint32_t>(value)};
    };
    const auto address = [](uint64_t value) { return Field{Shown::Address, value}; };
    return {
        number(c.Function),
        address(AddressOf(c.lpszZIPFile)),
        address(AddressOf(c.lpszItemList)),
        address(AddressOf(c.lpMajorStatus)),
        address(AddressOf(c.lpMajorUserData)),
        address(AddressOf(c.lpMinorStatus)),
        address(AddressOf(c.lpMinorUserData)),
        number(c.dosifyFlag),
        number(c.recurseFlag),
        number(c.compFactor),
        number(c.quietFlag),
        number(c.pathForTempFlag),
        address(AddressOf(c.lpszTempPath)),
        number(c.fixFlag),
        number(c.fixHarderFlag),
        number(c.includeVolumeFlag),
        number(c.deleteOriginalFlag),
        number(c.growExistingFlag),
        number(c.noDirectoryNamesFlag),
        number(c.convertLFtoCRLFFlag),
        number(c.addCommentFlag),
        address(AddressOf(c.lpszComment)),
        number(c.afterDateFlag),
        address(AddressOf(c.lpszDate)),
        number(c.oldAsLatestFlag),
        number(c.includeOnlyFollowingFlag),
        address(AddressOf(c.lpszIncludeFollowing)),
        number(c.excludeFollowingFlag),
        address(AddressOf(c.lpszExludeFollowing)),
        number(c.noDirectoryEntriesFlag),
        number(c.includeSysHiddenFlag),
        number(c.dontCompressTheseSuffixesFlag),
        address(AddressOf(c.lpszStoreSuffixes)),
        number(c.encryptFlag),
        address(AddressOf(c.lpszEncryptCode)),
        address(AddressOf(c.lpMessageDisplay)),
        address(AddressOf(c.lpMessageDisplayData)),
        Field{Shown::Word, c.wMultiVolControl},
        Field{Shown::Word, c.wZipSubOptions},
        Field{Shown::Long, static_cast<uint32_t>(c.lResv1)},
        Field{Shown::Long, static_cast<uint32_t>(c.lResv2)},
        address(AddressOf(c.lpszExtProgTitle)),
        address(AddressOf(c.lpRenameProc)),
        address(AddressOf(c.lpRenameUserData)),
        address(AddressOf(c.lpMemBlock)),
        Field{Shown::Long, static_cast<uint32_t>(c.lMemBlockSize)},
    };
}

std::string AskText(const ZIPCMDSTRUCT& command, int32_t id) {
    std::array<char, kZipTextBufferSize> buffer{};
    if (command.lpMessageDisplay(kZipAskText, 0, id, 0, buffer.data(), buffer.size(),
                                 command.lpMessageDisplayData) != 1) {
        return {};
    }
    buffer.back() = '\0';
    return buffer.data();
}

// The caller's texts are formats, which must not read more than the one value given, nor read it
// as another type: each may hold "%%" and exactly one conversion, of the kind and width that its
// field is passed as.
bool HoldsOnly(std::string_view format, std::string_view kinds, bool isLong) {
    constexpr std::string_view kFlagsAndWidth = "#0-+ 123456789";
    int conversions = 0;
    for (size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
        ++at;
        if (at < format.size() && format[at] == '%') {
            ++at;
            continue;
        }
        while (at < format.size() && kFlagsAndWidth.find(format[at]) != std::string_view::npos) {
            ++at;
        }
        if (isLong && (at >= format.size() || format[at++] != 'l')) return false;
        if (at >= format.size() || kinds.find(format[at]) == std::string_view::npos) return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string Format(const std::string& format, const Field& field) {
    constexpr size_t kRoom = 2 * kZipTextBufferSize;
    std::array<char, kRoom> line{};
    int length = -1;
    switch (field.shown) {
        case Shown::Number:
            if (HoldsOnly(format, "di", false)) {
                length = std::snprintf(line.data(), line.size(), format.c_str(),
                                       static_cast<int>(static_cast<int32_t>(field.value)));
            }
            break;
        case Shown::Word:
            if (HoldsOnly(format, "xX", false)) {
                length = std::snprintf(line.data(), line.size(), format.c_str(),
                                       static_cast<unsigned>(field.value));
            }
            break;
        case Shown::Address:
            if (HoldsOnly(format, "xX", true)) {
                length = std::snprintf(line.data(), line.size(), format.c_str(),
                                       static_cast<unsigned long>(field.value));
            }
            break;
        case Shown::Long:
            if (HoldsOnly(format, "di", true)) {
                length = std::snprintf(line.data(), line.size(), format.c_str(),
                                       static_cast<long>(static_cast<int32_t>(field.value)));
            }
            break;
    }
    return length < 0 ? std::string() : std::string(line.data());
}

std::string Heading(const ZIPCMDSTRUCT& command) {
    const std::string format = AskText(command, static_cast<int32_t>(ZipTextId::LogHeading));
    if (!HoldsOnly(format, "s", false)) return {};
    const platform::CalendarTime now = platform::LocalNow();
    constexpr size_t kWhenRoom = 64;
    std::array<char, kWhenRoom> when{};
    std::snprintf(when.data(), when.size(), "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    std::array<char, 2 * kZipTextBufferSize> line{};
    const int length = std::snprintf(line.data(), line.size(), format.c_str(), when.data());
    return length < 0 ? std::string() : std::string(line.data());
}

}  // namespace

void WriteDiagnosticLog(const ZIPCMDSTRUCT& command) {
    if (!command.lpMessageDisplay || !command.pathForTempFlag || !command.lpszTempPath ||
        command.lpszTempPath[0] == '\0') {
        return;
    }
    std::string name = AskText(command, static_cast<int32_t>(ZipTextId::LogName));
    if (name.empty()) return;
    std::string path = command.lpszTempPath;
    if (path.back() == '\\' || path.back() == '/') path.pop_back();
    if (name.front() != '\\' && name.front() != '/') path += '\\';
    path += name;

    std::string log = Heading(command);
    int32_t id = static_cast<int32_t>(ZipTextId::FirstLogLine);
    for (const Field& field : FieldsOf(command)) log += Format(AskText(command, id++), field);

    platform::File file;
    uint64_t size = 0;
    if (file.Open(path.c_str(), platform::File::Access::Write, platform::File::Share::Read,
                  platform::File::Creation::OpenOrCreate) ||
        file.GetSize(size) || file.WriteAt(size, log)) {
        return;
    }
    (void)file.Close();
}

}  // namespace zipping
