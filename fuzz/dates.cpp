// Dates and times as people type them, and as the formats and samples of the language read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Corvane/language/LanguageId.h"
#include "Corvane/time/EDateTimeAnalyser.h"
#include "Corvane/time/EDateTimeFormat.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"

namespace {

constexpr EDateTimeFormat::Preset kPresets[] = {
    EDateTimeFormat::Preset::ShortDate,     EDateTimeFormat::Preset::LongDate,
    EDateTimeFormat::Preset::ShortDateTime, EDateTimeFormat::Preset::Time,
    EDateTimeFormat::Preset::Rfc1123,       EDateTimeFormat::Preset::Rfc850,
    EDateTimeFormat::Preset::Asctime,       EDateTimeFormat::Preset::Iso8601,
    EDateTimeFormat::Preset::Iso8601Basic,
};

// Writes a time stamp back in the ways that the library writes them.
void WriteBack(const ETimeStamp& stamp) {
    (void)stamp.FormatShortDateTime(ETimeZone::Local());
    (void)stamp.ToIso8601(ETimeZone::Utc());
}

}  // namespace

// The words of the dates depend on the language, and the hours on the zone: fix both, so that a
// finding replays the same way everywhere.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    setenv("TZ", "Europe/Paris", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Chaine text(bytes);

    ETimeStamp stamp;
    if (stamp.ParseFreeForm(text)) WriteBack(stamp);
    WriteBack(ETimeStamp().Parse(text));
    for (const auto preset : kPresets) {
        const EDateTimeFormat format(preset);
        if (stamp.ParseWithFormat(text, format)) (void)stamp.Format(format, ETimeZone::Local());
    }

    sDate date;
    if (date.ParseFreeForm(text))
        (void)date.Format(EDateTimeFormat(EDateTimeFormat::Preset::LongDate));
    sTime time;
    if (time.ParseFreeForm(text)) (void)time.FormatKind(EDateTimeFormat::TimeKind::WithSeconds);
    (void)time.Parse(text, EDateTimeFormat::TimeKind::CompactWithSeconds);

    EDateTimeAnalyser analyser;
    if (analyser.Analyse(bytes)) (void)analyser.GetItems();

    // The text as a sample of a format, and as a pattern: each then reads the text itself.
    EDateTimeFormat format;
    if (format.SetFromSample(bytes)) {
        Chaine rest(text);
        (void)format.Parse(rest);
    }
    if (format.SetPattern(bytes, kCurrentLanguage, EDateTimeFormat::Letters::Full)) {
        Chaine rest(text);
        const FieldMap fields = format.Parse(rest);
        (void)format.Format(fields);
        ETimeStamp fromFields;
        (void)fromFields.SetFields(fields);
    }
    return 0;
}
