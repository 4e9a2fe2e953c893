#pragma once
#include "platform/foundation/Instant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's current calendar (Gregorian, in one time zone).
// From `start` up to, not including, `end`.
struct DateInterval {
    Instant start;
    Instant end;

    bool contains(Instant at) const { return start <= at && at < end; }
};

class Calendar {
public:
    virtual ~Calendar() = default;
    // The first instant of the calendar day containing `at` (01:00 where a day starts then).
    virtual Instant startOfDay(Instant at) const = 0;
    // `days` calendar days later, wall-clock time kept, without wrapping; none when it cannot.
    virtual std::optional<Instant> addingDays(int days, Instant at) const = 0;
    virtual bool isSameDay(Instant a, Instant b) const = 0;
    // The calendar day containing `at`, from its first instant to the next day's: `b` is on that
    // day exactly when isSameDay(at, b). None when the calendar cannot answer for `at`.
    virtual std::optional<DateInterval> dayInterval(Instant at) const = 0;
    // Seconds east of UTC that the zone's clocks show at `at`.
    virtual int utcOffset(Instant at) const = 0;
    virtual std::string zone() const = 0;
};

// Date texts in the user's locale.
class DateFormats {
public:
    virtual ~DateFormats() = default;
    // The locale's short time of day, no date ("3:30 PM" in en_US, with the CLDR spaces).
    virtual std::string shortTime(Instant at) const = 0;
    // Day of month and abbreviated month in the locale's order ("Dec 12", "12. Dez.").
    virtual std::string dayAndMonth(Instant at) const = 0;
    virtual std::string locale() const = 0;
};

// The extension's own translations, keyed by the English text.
class StringTable {
public:
    virtual ~StringTable() = default;
    // The translation of `english` for the current locale, or `english` itself.
    virtual std::string localized(std::string_view english) const = 0;
    // The translation of a text that holds a count ("%lld reminders"), in the plural form the
    // locale's rules choose for `count`; the plain translation when the table has no forms.
    virtual std::string localizedPlural(std::string_view english, std::int64_t /*count*/) const {
        return localized(english);
    }
};

// Everything locale- and zone-dependent that the rules read, injected as one value.
struct Region {
    std::shared_ptr<const Calendar> calendar;
    std::shared_ptr<const DateFormats> formats;
    std::shared_ptr<const StringTable> strings;
    // Whether the user's language is written right to left (Arabic, Hebrew, Persian, Urdu, ...):
    // the host lays its widgets out right to left then, unless told otherwise.
    bool rightToLeft = false;

    // Region for a zone of the system's time-zone database ("" = TZ, else the system's) and a
    // locale id ("" = LC_ALL, LC_TIME/LC_MESSAGES, LANG), with the locale's texts from ICU. An
    // unknown zone or locale falls back to UTC / en_US. The pseudolocales en_XA and ar_XB have US
    // English dates and made-up texts.
    static Region make(std::string_view zone = "", std::string_view locale = "");
    // UTC and en_US: what tests use unless they say otherwise.
    static const Region& standard();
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
