#include "platform/foundation/locale/Locality.h"

#include "platform/foundation/locale/IcuDateFormats.h"
#include "platform/foundation/locale/IcuLocales.h"
#include "platform/foundation/locale/ListedLocales.h"
#include "platform/foundation/time/ZoneCalendar.h"
#include "platform/foundation/translations/PoStringTable.h"
#include "platform/foundation/translations/PseudoStringTable.h"

#include <cstdlib>
#include <initializer_list>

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

// Whether ICU has locale data for the language (and the region, when one is named). ICU's own
// locales are answered from the list made at build time, without opening ICU's data.
bool knownNormalizedLocale(const std::string& name) {
    if (name.empty()) return false;
    if (pseudolocaleNamed(name)) return true;
    return listedLocale(name) || icuHasLocale(name);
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

bool writtenRightToLeft(const std::string& name) {
    if (const ListedLocale* listed = listedLocale(name)) return listed->rightToLeft;
    return icuWritesRightToLeft(name);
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
