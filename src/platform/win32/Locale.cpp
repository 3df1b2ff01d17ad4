#include "platform/Locale.h"

#include "platform/win32/Calls.h"

namespace platform {

static_assert(kIgnoreCase == NORM_IGNORECASE && kIgnoreAccents == NORM_IGNORENONSPACE);

Lcid ThreadLcid() {
    return GetThreadLocale();
}

Lcid ResolveLcid(Lcid lcid) {
    if (lcid == kUserDefaultLcid) return GetUserDefaultLCID();
    if (lcid == kSystemDefaultLcid) return GetSystemDefaultLCID();
    return ConvertDefaultLocale(lcid);
}

std::string LocaleText(Lcid lcid, LocaleValue value) {
    const LCTYPE type = static_cast<LCTYPE>(value) & ~LOCALE_RETURN_NUMBER;
    return QueryText(
        [&](char* buffer, int size) { return GetLocaleInfoA(lcid, type, buffer, size); });
}

std::optional<int> CompareText(Lcid lcid, uint32_t flags, std::string_view a, std::string_view b) {
    const int order = CompareStringA(lcid, flags, a.data(), a.size(), b.data(), b.size());
    return order == 0 ? std::nullopt : std::optional(order - CSTR_EQUAL);
}

}  // namespace platform
