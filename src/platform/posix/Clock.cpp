#include "platform/Clock.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/Environment.h"
#include "platform/Scanning.h"
#include "platform/posix/Calls.h"

namespace platform {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

CalendarTime ToCalendarTime(const timespec& instant, tm* (*split)(const time_t*, tm*)) {
    constexpr int kFirstYear = 1900;
    constexpr int kNanosecondsPerMillisecond = 1'000'000;
    tm parts{};
    split(&instant.tv_sec, &parts);

    CalendarTime time;
    time.year = parts.tm_year + kFirstYear;
    time.month = parts.tm_mon + 1;
    time.weekday = parts.tm_wday;
    time.day = parts.tm_mday;
    time.hour = parts.tm_hour;
    time.minute = parts.tm_min;
    time.second = parts.tm_sec;
    time.millisecond = instant.tv_nsec / kNanosecondsPerMillisecond;
    return time;
}

// A zone file ends with a line that gives its current rules as TZ would.
std::string RulesOfZoneFile(const std::string& path) {
    std::string content = ReadWholeFile(path);
    if (!content.starts_with("TZif") || !content.ends_with('\n')) return {};
    content.pop_back();
    return content.substr(content.rfind('\n') + 1);
}

std::string CurrentRules() {
    const char* setting = std::getenv("TZ");
    if (!setting) return RulesOfZoneFile("/etc/localtime");

    std::string zone = setting + (*setting == ':' ? 1 : 0);
    const std::string folder = GetVariable("TZDIR");
    const std::string rules = RulesOfZoneFile(
        zone.starts_with('/') ? zone
                              : (folder.empty() ? "/usr/share/zoneinfo" : folder) + '/' + zone);
    return rules.empty() ? zone : rules;
}

// Reads rules such as "CET-1CEST,M3.5.0,M10.5.0/3".
class RulesReader {
public:
    explicit RulesReader(std::string_view rules) : rest_(rules) {}

    ZoneSettings Read() {
        ZoneSettings zone;
        if (!SkipName()) return zone;
        zone.bias = ReadSeconds() / kSecondsPerMinute;
        if (!SkipName()) return zone;

        const bool oneHourAhead = rest_.empty() || rest_.starts_with(',');
        const int daylightBias = oneHourAhead ? -kSecondsPerHour / kSecondsPerMinute
                                              : ReadSeconds() / kSecondsPerMinute - zone.bias;
        const auto start = ReadRule();
        const auto end = ReadRule();
        // Rules that count days of the year have no place in ZoneSettings.
        return start && end ? ZoneSettings{zone.bias, 0, daylightBias, *end, *start} : zone;
    }

private:
    bool Skip(char c) { return ::Skip(rest_, {&c, 1}); }

    bool SkipName() {
        const size_t before = rest_.size();
        const bool quoted = Skip('<');
        Take(rest_, rest_.find_first_of(quoted ? ">" : "0123456789+-,"));
        Skip('>');
        return rest_.size() < before;
    }

    int ReadNumber() {
        uint8_t value = 0;
        const char* end = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value).ptr;
        rest_.remove_prefix(end - rest_.data());
        return value;
    }

    // [+-]h[:m[:s]]
    int ReadSeconds() {
        const bool negative = !Skip('+') && Skip('-');
        int seconds = ReadNumber() * kSecondsPerHour;
        if (Skip(':')) seconds += ReadNumber() * kSecondsPerMinute;
        if (Skip(':')) seconds += ReadNumber();
        return negative ? -seconds : seconds;
    }

    // ,Mmonth.week.weekday[/time]
    std::optional<CalendarTime> ReadRule() {
        if (!Skip(',') || !Skip('M')) return std::nullopt;
        CalendarTime rule;
        rule.month = ReadNumber();
        rule.day = Skip('.') ? ReadNumber() : 0;
        rule.weekday = Skip('.') ? ReadNumber() : 0;
        const int seconds = Skip('/') ? ReadSeconds() : 2 * kSecondsPerHour;
        rule.hour = seconds / kSecondsPerHour;
        rule.minute = seconds % kSecondsPerHour / kSecondsPerMinute;
        rule.second = seconds % kSecondsPerMinute;
        return rule;
    }

    std::string_view rest_;
};

}  // namespace

CalendarTime ToLocalTime(const timespec& instant) {
    return ToCalendarTime(instant, localtime_r);
}

CalendarTime UtcNow() {
    return ToCalendarTime(Now(), gmtime_r);
}

CalendarTime LocalNow() {
    return ToLocalTime(Now());
}

ZoneSettings SystemZone() {
    return RulesReader(CurrentRules()).Read();
}

}  // namespace platform
