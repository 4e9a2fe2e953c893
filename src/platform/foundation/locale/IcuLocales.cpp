/*
 * Answers from ICU's data whether a normalized locale name has locale data and whether it is
 * written right to left, each calling needIcuData before touching ICU.
 */
#include "platform/foundation/locale/IcuLocales.h"

#include "platform/foundation/locale/IcuData.h"

#include <cstring>
#include <unicode/locid.h>
#include <unicode/ures.h>

namespace platform {

namespace {

bool isoCountry(const char* country) {
    for (const char* const* known = icu::Locale::getISOCountries(); *known; ++known)
        if (std::strcmp(*known, country) == 0) return true;
    return false;
}

} // namespace

bool icuHasLocale(const std::string& name) {
    needIcuData();
    icu::Locale locale(name.c_str());
    if (locale.isBogus() || !*locale.getLanguage()) return false;
    // A region is checked against ICU's ISO country list because the bundle lookup below accepts a
    // fallback to the language.
    if (*locale.getCountry() && !isoCountry(locale.getCountry())) return false;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, locale.getBaseName(), &status);
    // U_USING_DEFAULT_WARNING means only root data was found, so the language itself is unknown.
    bool found = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    ures_close(bundle);
    return found;
}

// The script ICU expects for the language decides (ar_XB, a pseudolocale of Arabic, included).
bool icuWritesRightToLeft(const std::string& name) {
    needIcuData();
    return icu::Locale(name.c_str()).isRightToLeft();
}

} // namespace platform
