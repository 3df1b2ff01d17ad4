#pragma once

#include <cstdint>
#include <string_view>

#include "Corvane/time/ETimeStamp.h"
#include "platform/Clock.h"

// The built-in zones have the ids 2 to 33. These have a meaning of their own.
enum class ZoneId : uint32_t { None = 0, Local = 1, Gmt = 2, Utc = 3 };

// A bias from UTC and, where there is daylight saving, two yearly rules. It caches the years that
// it meets, so that even a const zone serves one thread at a time.
class ETimeZone {
public:
    // The transitions of one year, as clock readings.
    struct CacheYear {
        // Call it on a new entry.
        void Compute(int year, const platform::CalendarTime& standardRule,
                     const platform::CalendarTime& daylightRule, ETimeStamp daylightBias);

        ETimeStamp yearStart;
        ETimeStamp firstOnStandardClock;
        ETimeStamp firstOnDaylightClock;
        ETimeStamp secondOnStandardClock;
        ETimeStamp secondOnDaylightClock;
        ETimeStamp yearEnd;           // 31 December, 00:00.
        bool daylightInside = false;  // The first transition starts daylight time.
    };

    // The system's zone as it was at the first call, and UTC.
    static const ETimeZone& Local();
    static const ETimeZone& Utc();

    // The built-in zone whose name, in capitals, is all of the text; otherwise ZoneId::None.
    static ZoneId MatchName(std::string_view text);
    // The same for the front of the text, from which the name is removed.
    static ZoneId StripName(std::string_view& text);

    // The system's zone as it is now.
    ETimeZone();
    // An unknown id gives a nameless zone without bias.
    explicit ETimeZone(ZoneId id) { SetFromId(id); }

    ZoneId GetId() const { return id_; }
    const Chaine& GetName() const { return name_; }

    // False, and nothing changed, for an unknown id.
    bool SetFromId(ZoneId id);
    // From the offset, or else the zone, or else the system. False, and nothing changed, for an
    // unknown zone id.
    bool SetFromFields(const FieldMap& fields);
    // Always true.
    bool GetFields(FieldMap& fields, ETimeStamp utc) const;

    // UTC minus the reading. An hour that the clocks skip counts as standard time, and one that
    // they repeat as daylight time.
    ETimeStamp GetBiasAtLocal(ETimeStamp local) const;
    // The reading minus UTC.
    ETimeStamp GetOffsetAtUtc(ETimeStamp utc) const;
    CacheYear GetCacheYear(ETimeStamp reading) const;

private:
    void Set(ZoneId id, const Chaine& name, const platform::ZoneSettings& settings);
    bool HasDaylightSaving() const { return standardRule_.month != 0; }

    ZoneId id_ = ZoneId::None;
    Chaine name_;
    ETimeStamp bias_;
    ETimeStamp standardBias_;  // Kept, and not applied.
    ETimeStamp daylightBias_;
    platform::CalendarTime standardRule_;
    platform::CalendarTime daylightRule_;
    mutable FSortedMap<ETimeStamp, CacheYear> years_;  // By their ends.
};
