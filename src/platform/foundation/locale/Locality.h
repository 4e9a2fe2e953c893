#pragma once
#include "platform/foundation/locale/DateFormats.h"
#include "platform/foundation/time/Calendar.h"
#include "platform/foundation/translations/StringTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Where the user is, as the rules see it: their time zone (the calendar) and their locale (date
// formats, translations, writing direction); everything locale- and zone-dependent that the
// rules read, injected as one value.
struct Locality {
    std::shared_ptr<const Calendar> calendar;
    std::shared_ptr<const DateFormats> formats;
    std::shared_ptr<const StringTable> strings;
    // Whether the user's language is written right to left (Arabic, Hebrew, Persian, Urdu, ...):
    // the host lays its widgets out right to left then, unless told otherwise.
    bool rightToLeft = false;

    // Locality for a zone of the system's time-zone database ("" = TZ, else the system's) and a
    // locale id ("" = LC_ALL, LC_TIME/LC_MESSAGES, LANG), with the locale's texts from ICU. An
    // unknown zone or locale falls back to UTC / en_US. The pseudolocales en_XA and ar_XB have US
    // English dates and made-up texts.
    static Locality make(std::string_view zone = "", std::string_view locale = "");
    // UTC and en_US: what tests use unless they say otherwise.
    static const Locality& standard();
    // Whether a --tz or --locale value names a zone or a locale that there is data for
    // ("Europe/Berlin"; "de_DE", "de-AT", "de_DE.UTF-8", "C").
    static bool knownZone(std::string_view zone);
    static bool knownLocale(std::string_view locale);

    std::string L(std::string_view english) const { return strings->localized(english); }
    std::string L(std::string_view english, std::int64_t count) const {
        return strings->localizedPlural(english, count);
    }
};

} // namespace platform
