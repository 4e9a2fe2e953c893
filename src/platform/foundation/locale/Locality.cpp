#include "platform/foundation/locale/Locality.h"

#include "platform/foundation/locale/IcuData.h"
#include "platform/foundation/locale/IcuDateFormats.h"
#include "platform/foundation/time/ZoneCalendar.h"
#include "platform/foundation/translations/PoStringTable.h"
#include "platform/foundation/translations/PseudoStringTable.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unicode/locid.h>
#include <unicode/ures.h>

namespace platform {

namespace {

// "de_DE.UTF-8" -> "de_DE", "de-AT" -> "de_AT", "sr_RS@latin" -> "sr_RS"; the C and POSIX locales
// (which name no language) -> "en_US", as on the platform.
std::string normalizedLocale(std::string_view id) {
    std::string name(id.substr(0, id.find_first_of(".@")));
    for (char& c : name)
        if (c == '-') c = '_';
    if (name == "C" || name == "POSIX") return "en_US";
    return name;
}

bool isoCountry(const char* country) {
    for (const char* const* known = icu::Locale::getISOCountries(); *known; ++known)
        if (std::strcmp(*known, country) == 0) return true;
    return false;
}

// Whether ICU has locale data for the language (and the region, when one is named).
bool knownNormalizedLocale(const std::string& name) {
    if (name.empty()) return false;
    if (pseudolocaleNamed(name)) return true;
    needIcuData();
    icu::Locale locale(name.c_str());
    if (locale.isBogus() || !*locale.getLanguage()) return false;
    if (*locale.getCountry() && !isoCountry(locale.getCountry())) return false;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, locale.getBaseName(), &status);
    bool found = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    ures_close(bundle);
    return found;
}

// The first of the POSIX locale variables that is set and names a known locale; en_US otherwise.
std::string environmentLocale(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = normalizedLocale(value);
        return knownNormalizedLocale(name) ? name : "en_US";
    }
    return "en_US";
}

// The script ICU expects for the language decides (ar_XB, a pseudolocale of Arabic, included).
bool writtenRightToLeft(const std::string& name) {
    needIcuData();
    return icu::Locale(name.c_str()).isRightToLeft();
}

} // namespace

Locality Locality::make(std::string_view zone, std::string_view locale) {
    std::string zoneName = zone.empty() ? ZoneCalendar::environmentZone().zone : std::string(zone);
    std::string timeLocale, messagesLocale;
    if (!locale.empty()) {
        std::string name = normalizedLocale(locale);
        if (!knownNormalizedLocale(name)) name = "en_US";
        timeLocale = messagesLocale = name;
    } else {
        timeLocale = environmentLocale({"LC_ALL", "LC_TIME", "LANG"});
        messagesLocale = environmentLocale({"LC_ALL", "LC_MESSAGES", "LANG"});
    }
    if (pseudolocaleNamed(timeLocale)) timeLocale = "en_US";
    auto calendar = std::make_shared<ZoneCalendar>(zoneName);
    std::shared_ptr<const StringTable> strings;
    if (auto pseudo = pseudolocaleNamed(messagesLocale))
        strings = std::make_shared<PseudoStringTable>(*pseudo);
    else
        strings = std::make_shared<PoStringTable>(messagesLocale);
    return Locality{calendar, std::make_shared<IcuDateFormats>(timeLocale, calendar),
                    std::move(strings), writtenRightToLeft(messagesLocale)};
}

const Locality& Locality::standard() {
    static const Locality locality = make("UTC", "en_US");
    return locality;
}

bool Locality::knownZone(std::string_view zone) {
    return ZoneCalendar::known(std::string(zone));
}

bool Locality::knownLocale(std::string_view locale) {
    return knownNormalizedLocale(normalizedLocale(locale));
}

} // namespace platform
