/*
 * Builds the Context a command runs in from the global options: a clock, a source of shared
 * folders, a locality of zone and locale, a layout direction, and a widget store. Options are
 * checked in order (--now, folder, --tz, --locale, --direction). A wrong option is reported
 * through usageError and makes Context::make return nullopt. A doubtful but usable one only prints
 * a warning on stderr. The store is made last, from the clock and containers set up before it.
 */
#include "cli/Context.h"

#include "cli/Say.h"
#include "cli/Suggestion.h"
#include "cli/ZoneNames.h"
#include "platform/foundation/time/Iso8601.h"
#include "platform/foundation/time/ZoneCalendar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

// Milliseconds since 1970 as digits, with an optional sign and fraction ("1765530000000",
// "-1.5"): no spaces, no exponent, no sign after the first character.
std::optional<double> plainMilliseconds(std::string_view text) {
    // Only one leading minus is stripped, so "--5" leaves "-5", which then fails the digit check.
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    // A point with nothing after it, as in "12.", gives an empty fraction, which allDigits
    // rejects.
    std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The digit check runs before from_chars so that texts from_chars would take, such as "1e3",
    // are refused.
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction)))
        return std::nullopt;
    double ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text, sign included, must be consumed; a leftover character or an out-of-range
    // value gives no result.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(ms))
        return std::nullopt;
    return ms;
}

// Below this a number of milliseconds is still in 1973; as seconds it would be any time until
// the year 5138, so a number this small was almost surely meant as seconds.
constexpr double smallestLikelyMilliseconds = 100000000000;

// The years a calendar and a date format can answer for: 0001-01-01T00:00Z up to the end of 9999.
constexpr double firstMillisecond = -62135596800000.0;
// Exclusive: the first millisecond of the year 10000 is outside.
constexpr double pastLastMillisecond = 253402300800000.0;

bool withinTheYears(platform::Instant at) {
    return at.milliseconds() >= firstMillisecond && at.milliseconds() < pastLastMillisecond;
}

// Why --now is not a time, and an example of what would be.
void sayWhyNotAMoment(const std::string& text) {
    // If the text parses once an offset is appended, it was a local time that lacked only an
    // offset, and the message says so.
    if (platform::instantFromIso8601(text + "Z") || platform::instantFromIso8601(text + "+00:00")) {
        usageError("", "--now " + text + " has no offset: it names no one instant",
                   "add the offset of its zone, e.g. --now " + text +
                       "+01:00, or Z for UTC: --now " + text + "Z");
        return;
    }
    usageError("", "--now: not milliseconds since 1970 nor ISO 8601 with an offset: " + text,
               "--now 1765530000000, --now 2026-12-12T10:00+01:00 or --now "
               "2026-12-12T09:00:00.5Z (no spaces)");
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string cityOf(const std::string& zone) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so "UTC" yields "UTC" whole.
    return zone.substr(zone.rfind('/') + 1);
}

// The zones closest to a mistyped name: one that differs only in case, else the closest names; a
// city alone ("Berln") is matched to the last part of the zones' names.
std::string closestZones(const std::string& typed) {
    const std::vector<std::string> zones = zoneNames();
    // A typed name without a slash is treated as a city and is also compared with the last part of
    // each zone.
    const bool city = typed.find('/') == std::string::npos;
    std::vector<std::string> close;
    for (const std::string& zone : zones)
        if (sameLetters(zone, typed) || (city && sameLetters(cityOf(zone), typed)))
            close.push_back(zone);
    // Only when neither the exact nor the case-insensitive match found anything are near cities
    // tried, mapped back to every zone with that city.
    if (close.empty() && city) {
        std::vector<std::string> cities;
        for (const std::string& zone : zones)
            cities.push_back(cityOf(zone));
        for (const std::string& near : closestWords(typed, cities, 3))
            for (const std::string& zone : zones)
                if (cityOf(zone) == near) close.push_back(zone);
    }
    if (close.empty()) close = closestWords(typed, zones, 3);
    // Case-insensitive city matches can be many, so at most three names are offered.
    if (close.size() > 3) close.resize(3);
    if (close.empty()) return "--tz Europe/Berlin, --tz America/New_York or --tz UTC";
    std::string hint = "did you mean ";
    for (std::size_t i = 0; i < close.size(); ++i)
        hint += (i == 0 ? "" : i + 1 == close.size() ? " or " : ", ") + inQuotes(close[i]);
    return hint + "?";
}

} // namespace

std::optional<platform::Instant> parseMoment(std::string_view text) {
    // Plain digits are tried first, so a text of digits alone is always read as milliseconds.
    if (std::optional<double> ms = plainMilliseconds(text))
        return platform::Instant::fromMilliseconds(*ms);
    return platform::instantFromIso8601(text);
}

// --direction, else the way the locale's language is written.
static bool layoutDirectionOf(const std::string& given, const platform::Locality& locality,
                              platform::ui::LayoutDirection& direction) {
    using platform::ui::LayoutDirection;
    // With no --direction, the locality's language decides.
    if (given.empty()) {
        direction =
            locality.rightToLeft ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight;
        return true;
    }
    if (auto named = platform::ui::layoutDirectionNamed(given)) {
        direction = *named;
        return true;
    }
    usageError("", "--direction must be ltr or rtl, not " + inQuotes(given), "--direction rtl");
    return false;
}

std::optional<Context> Context::make(const Globals& globals) {
    Context context;
    // No --now means the live system clock; any given --now fixes the clock to that instant.
    if (globals.now.empty()) {
        context.clock = std::make_unique<platform::SystemClock>();
    } else if (auto at = parseMoment(globals.now)) {
        if (!withinTheYears(*at)) {
            usageError("", "--now " + globals.now + " is outside the years 1 to 9999",
                       "--now takes milliseconds since 1970 (--now 1765530000000) or ISO 8601 "
                       "with an offset (--now 2026-12-12T10:00+01:00)");
            return std::nullopt;
        }
        // fabs counts negative values too. Example: --now 1765530000 (seconds) is below 1e11, so
        // it is read as a January 1970 instant and a warning shows it.
        if (std::fabs(at->milliseconds()) < smallestLikelyMilliseconds)
            std::cerr << "warning: --now " << globals.now << " is read as milliseconds since 1970 ("
                      << platform::iso8601Utc(*at)
                      << "); seconds since 1970 are given times 1000\n";
        context.clock = std::make_unique<platform::FixedClock>(*at);
    } else {
        sayWhyNotAMoment(globals.now);
        return std::nullopt;
    }
    if (globals.noFolder) {
        // --no-folder wins over --folder; the container then has no folder at all.
        context.containers = std::make_unique<platform::FixedGroupContainer>(std::nullopt);
    } else if (!globals.folder.empty()) {
        std::filesystem::path folder(globals.folder);
        std::error_code ec;
        // A missing folder only warns: the container still points at it, and the widgets show
        // their empty states.
        if (!std::filesystem::is_directory(folder, ec))
            std::cerr
                << "warning: " << globals.folder
                << " is not a folder: no shared folder, the widgets show their empty states\n";
        context.containers = std::make_unique<platform::FixedGroupContainer>(folder);
    } else {
        context.containers = std::make_unique<platform::EnvironmentGroupContainers>();
    }
    std::string zone;
    // Absent --tz falls back to TZ or the system's zone; a --tz given but empty is an error, not a
    // fallback.
    if (!globals.tz) {
        platform::ZoneCalendar::EnvironmentZone environment =
            platform::ZoneCalendar::environmentZone();
        if (!environment.problem.empty()) std::cerr << "warning: " << environment.problem << "\n";
        zone = environment.zone;
    } else if (globals.tz->empty()) {
        usageError("", "--tz is empty: it takes a zone of the time-zone database",
                   "--tz Europe/Berlin, --tz UTC, or no --tz for TZ or the system's zone");
        return std::nullopt;
    } else if (!platform::Locality::knownZone(*globals.tz)) {
        usageError("",
                   "--tz: " + inQuotes(*globals.tz) +
                       " names no zone of the time-zone database in " +
                       platform::ZoneCalendar::databaseFolder().string(),
                   closestZones(*globals.tz));
        return std::nullopt;
    } else {
        zone = *globals.tz;
    }
    if (!globals.locale.empty() && !platform::Locality::knownLocale(globals.locale)) {
        usageError("", "--locale: not a known locale: " + inQuotes(globals.locale),
                   "--locale en_US or --locale de_DE");
        return std::nullopt;
    }
    // The locality is made only once both the zone and the locale are known to be valid.
    context.locality = platform::Locality::make(zone, globals.locale);
    if (!layoutDirectionOf(globals.direction, context.locality, context.direction))
        return std::nullopt;
    // A command is one request: each shared file is read once, and all it says comes from that
    // read.
    context.store = std::make_unique<larkspin::WidgetStore>(*context.containers, *context.clock,
                                                            larkspin::StoreReads::once);
    return context;
}
