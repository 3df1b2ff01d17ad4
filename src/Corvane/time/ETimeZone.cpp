/*
 * Finds how far a zone's clock is from UTC at a given reading or instant. A zone gets its bias and
 * its two yearly rules through Set, whether they come from the system, the built-in table or
 * parsed fields. For a zone with daylight saving, GetBiasAtLocal and GetOffsetAtUtc fetch the
 * year's transitions from GetCacheYear, which computes and stores them on demand. Both then test
 * whether the moment lies between the two transitions, each on the clock that suits its input. The
 * shared zones Local and Utc are created on first use.
 */
#include "Corvane/time/ETimeZone.h"

#include <algorithm>

#include "Corvane/process/EInitInfos.h"
#include "platform/Scanning.h"

using platform::CalendarTime;

namespace {

// Once the map is this full, further years are computed at each call and not stored.
constexpr uint32_t kMaxCachedYears = 50;

// Month 0, the default, stands for no rule; HasDaylightSaving tests for it. SettingsOf passes the
// week on as the day of a CalendarTime.
struct Rule {
    int16_t month, weekday, week, hour;
};

// The rows read best in this order; the padding costs a few bytes.
struct BuiltInZone {  // NOLINT(clang-analyzer-optin.performance.Padding)
    uint32_t id;
    const char* name;
    // In minutes, UTC minus the clock's reading: 300 means that the clock is five hours behind
    // UTC.
    int32_t bias;
    Rule standard = {};
    Rule daylight = {};
};

// Texts that name these zones may be stored: the values stay, although some are out of date.
// clang-format off
constexpr BuiltInZone kBuiltInZones[] = {
    {20, "ACT", -570},
    {31, "AGT",  180},
    {21, "AET", -600, { 3, 0, 5, 2}, {10, 0, 5, 2}},
    {11, "ART", -120, { 9, 3, 5, 2}, { 5, 5, 1, 2}},
    {26, "AST",  540, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    {32, "BET",  180, { 2, 0, 2, 2}, {10, 0, 3, 2}},
    { 8, "BST",    0, {10, 0, 5, 2}, { 3, 0, 5, 1}},
    {33, "CAT",   60},
    {18, "CCT", -480},
    {30, "CNT",  210, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    { 4, "CST",  360, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    {12, "EAT", -240},
    { 9, "ECT",  -60, {10, 0, 5, 3}, { 3, 0, 5, 2}},
    {10, "EET", -120, {10, 0, 5, 3}, { 3, 0, 5, 2}},
    { 5, "EST",  300, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    {16, "HST",  600},
    {28, "IET",  300},
    {25, "IST", -330},
    {19, "JST", -540},
    { 2, "GMT",    0},
    {13, "MET", -180, {10, 0, 1, 4}, { 4, 0, 1, 3}},
    {24, "MIT",  660},
    { 6, "MST",  420, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    {23, "NST", -720, { 3, 0, 3, 2}, {10, 0, 1, 2}},
    {14, "NET", -240},
    {15, "PLT", -300},
    {27, "PNT",  540},
    { 7, "PST",  480, {10, 0, 5, 2}, { 4, 0, 1, 2}},
    {29, "PRT",  240},
    {22, "SST", -660},
    { 3, "UTC",    0},
    {17, "VST", -420},
};
// clang-format on

platform::ZoneSettings SettingsOf(const BuiltInZone& zone) {
    // Negative because a bias is subtracted from UTC to get the reading. A zone without a standard
    // rule gets 0 instead.
    constexpr int32_t kOneHourAhead = -60;
    const auto timeOf = [](Rule rule) {
        return CalendarTime{
            .month = rule.month, .weekday = rule.weekday, .day = rule.week, .hour = rule.hour};
    };
    return {zone.bias, 0, zone.standard.month != 0 ? kOneHourAhead : 0, timeOf(zone.standard),
            timeOf(zone.daylight)};
}

ETimeStamp Minutes(int32_t count) {
    return ETimeStamp().FromUnits(TimeUnit::Minute, count);
}

// The result is a clock reading and not an instant, since no bias is applied here.
ETimeStamp TransitionOf(int year, const CalendarTime& rule) {
    return ETimeStamp()
        .AddUnits(TimeUnit::Day, TransitionDayNumber(year, rule.month, rule.weekday, rule.day))
        .AddUnits(TimeUnit::Hour, rule.hour)
        .AddUnits(TimeUnit::Minute, rule.minute)
        .AddUnits(TimeUnit::Second, rule.second)
        .AddUnits(TimeUnit::Millisecond, rule.millisecond);
}

bool OnTimeZoneExit(int code, void* zone) {
    return DeleteOnExit<ETimeZone>(code, zone);
}

// The numbers name the zones' clean-ups.
enum class SharedZone { Utc = 353, Local = 358 };

const ETimeZone& Keep(SharedZone name, std::unique_ptr<ETimeZone> zone) {
    return KeepUntilExit(std::move(zone), OnTimeZoneExit, "ETimeZone", static_cast<int>(name));
}

}  // namespace

void ETimeZone::CacheYear::Compute(int year, const CalendarTime& standardRule,
                                   const CalendarTime& daylightRule, ETimeStamp daylightBias) {
    // AddUnits adds to what is there, so the two ends come out right only if the entry still holds
    // zeros.
    yearStart.AddUnits(TimeUnit::Day, DayNumberOf(year, 1, 1));
    yearEnd.AddUnits(TimeUnit::Day, DayNumberOf(year, 12, 31));
    // With daylight time from April to October, 10 > 4 gives true. With standard time from March
    // to October, 3 > 10 gives false: daylight time then lies before the first and after the
    // second transition.
    daylightInside = standardRule.month > daylightRule.month;

    // Each rule is read on the clock in force until then.
    const ETimeStamp start = TransitionOf(year, daylightRule);
    const ETimeStamp end = TransitionOf(year, standardRule);
    firstOnStandardClock = start;
    // With a bias of -60 minutes, a start at 02:00 standard time reads 03:00 on the daylight
    // clock, and an end at 02:00 daylight time reads 01:00 on the standard clock.
    firstOnDaylightClock = start - daylightBias;
    secondOnStandardClock = end + daylightBias;
    secondOnDaylightClock = end;
    // Here the return to standard time comes first in the year, so the pairs change places to keep
    // first before second.
    if (!daylightInside) {
        std::swap(firstOnStandardClock, secondOnStandardClock);
        std::swap(firstOnDaylightClock, secondOnDaylightClock);
    }
}

const ETimeZone& ETimeZone::Local() {
    static const ETimeZone& zone = Keep(SharedZone::Local, std::make_unique<ETimeZone>());
    return zone;
}

const ETimeZone& ETimeZone::Utc() {
    const auto create = [] {
        auto utc = std::make_unique<ETimeZone>(ZoneId::Utc);
        // The constructor has named the zone from the table; the shared one goes without a name
        // but keeps its id.
        utc->name_.Clear();
        return utc;
    };
    static const ETimeZone& zone = Keep(SharedZone::Utc, create());
    return zone;
}

ZoneId ETimeZone::MatchName(std::string_view text) {
    const ZoneId id = StripName(text);
    // The text is this method's own copy, already shortened by StripName: "ESTX" leaves "X" and so
    // gives None.
    return text.empty() ? id : ZoneId::None;
}

ZoneId ETimeZone::StripName(std::string_view& text) {
    for (const BuiltInZone& zone : kBuiltInZones) {
        // The first match wins. That is enough while no name in the table begins with another one;
        // a longer name with such a beginning would have to stand before it.
        if (Skip(text, zone.name)) return ZoneId{zone.id};
    }
    return ZoneId::None;
}

ETimeZone::ETimeZone() {
    // ZoneId::Local has no row in the table, so SetFromId cannot set it up.
    Set(ZoneId::Local, "Local", platform::SystemZone());
}

void ETimeZone::Set(ZoneId id, const Chaine& name, const platform::ZoneSettings& settings) {
    id_ = id;
    name_ = name;
    bias_ = Minutes(settings.bias);
    standardBias_ = Minutes(settings.standardBias);
    daylightBias_ = Minutes(settings.daylightBias);
    standardRule_ = settings.standardRule;
    daylightRule_ = settings.daylightRule;
    // The stored years were computed from the previous rules and would give wrong transitions
    // under the new ones.
    years_.RemoveAll();
}

bool ETimeZone::SetFromId(ZoneId id) {
    const auto* zone =
        std::ranges::find(kBuiltInZones, static_cast<uint32_t>(id), &BuiltInZone::id);
    if (zone == std::end(kBuiltInZones)) return false;
    Set(id, zone->name, SettingsOf(*zone));
    return true;
}

bool ETimeZone::SetFromFields(const FieldMap& fields) {
    if (const int* offset = fields.Lookup(DateTimeField::ZoneOffset)) {
        Set(ZoneId::None, Chaine::Empty, {});
        // An offset is the reading minus UTC, so it enters with the opposite sign: 120 gives a
        // bias of -120 minutes. Set comes first because it replaces the bias.
        bias_ = bias_ - Minutes(*offset);
    } else if (const int* id = fields.Lookup(DateTimeField::Zone)) {
        return SetFromId(static_cast<ZoneId>(*id));
    } else {
        *this = ETimeZone();
    }
    return true;
}

bool ETimeZone::GetFields(FieldMap& fields, ETimeStamp utc) const {
    FillField(fields, DateTimeField::Zone, static_cast<int>(id_));
    // The offset may need a year's transitions, so it is worked out only if the map asks for it.
    if (fields.Contains(DateTimeField::ZoneOffset)) {
        fields.Set(DateTimeField::ZoneOffset, GetOffsetAtUtc(utc).ToUnits(TimeUnit::Minute));
    }
    return true;
}

ETimeStamp ETimeZone::GetBiasAtLocal(ETimeStamp local) const {
    if (!HasDaylightSaving()) return bias_;
    const CacheYear year = GetCacheYear(local);
    // On the daylight clock, a spring change from 02:00 to 03:00 starts the interval at 03:00, so
    // a skipped 02:30 is outside. An autumn change at 02:00 ends it there, so a repeated 01:30 is
    // inside.
    const bool inside = year.firstOnDaylightClock <= local && local < year.secondOnDaylightClock;
    // Equality covers both kinds of year: inside when daylight time lies inside, or outside when
    // it lies outside.
    return inside == year.daylightInside ? bias_ + daylightBias_ : bias_;
}

ETimeStamp ETimeZone::GetOffsetAtUtc(ETimeStamp utc) const {
    const ETimeStamp offset = ETimeStamp() - bias_;
    if (!HasDaylightSaving()) return offset;
    // The standard clock neither skips nor repeats an hour, so this reading fixes the instant
    // without doubt.
    const ETimeStamp standard = utc + offset;
    const CacheYear year = GetCacheYear(standard);
    const bool inside =
        year.firstOnStandardClock <= standard && standard < year.secondOnStandardClock;
    // Subtracting the negative daylight bias moves the clock ahead: -300 - (-60) gives -240
    // minutes.
    return inside == year.daylightInside ? offset - daylightBias_ : offset;
}

ETimeZone::CacheYear ETimeZone::GetCacheYear(ETimeStamp reading) const {
    const int index = years_.Find(reading, FindMode::FindNext);
    // The entry found can belong to a later year when the reading's own is not stored, which the
    // test of its start rules out.
    if (index != kNotFound && years_[index].value.yearStart <= reading) return years_[index].value;

    CacheYear year;
    // Utc() shifts nothing, so the year is that of the reading itself. It also has no daylight
    // saving, so GetDate does not lead back into this method.
    year.Compute(reading.GetDate(Utc()).year, standardRule_, daylightRule_, daylightBias_);
    if (years_.Count() < kMaxCachedYears) years_.Set(year.yearEnd, year);
    return year;
}
