#include "Context.h"

#include "platform/foundation/Iso8601.h"
#include "platform/foundation/ZoneCalendar.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

// Milliseconds since 1970 as digits, with an optional sign and fraction ("1765530000000",
// "-1.5"): no spaces, no exponent, no sign after the first character.
std::optional<double> plainMilliseconds(std::string_view text) {
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction)))
        return std::nullopt;
    double ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(ms))
        return std::nullopt;
    return ms;
}

// Below this a number of milliseconds is still in 1973; as seconds it would be any time until
// the year 5138, so a number this small was almost surely meant as seconds.
constexpr double smallestLikelyMilliseconds = 100000000000;

} // namespace

std::optional<platform::Instant> parseMoment(std::string_view text) {
    if (std::optional<double> ms = plainMilliseconds(text))
        return platform::Instant::fromMilliseconds(*ms);
    return platform::instantFromIso8601(text);
}

// --direction, else the way the locale's language is written.
static bool layoutDirectionOf(const std::string& given, const platform::Region& region,
                              platform::ui::LayoutDirection& direction) {
    using platform::ui::LayoutDirection;
    if (given.empty()) {
        direction =
            region.rightToLeft ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight;
        return true;
    }
    if (auto named = platform::ui::layoutDirectionNamed(given)) {
        direction = *named;
        return true;
    }
    std::cerr << "error: --direction must be ltr or rtl, not " << given
              << "\nhint: --direction rtl\n";
    return false;
}

std::optional<Context> Context::make(const Globals& globals) {
    Context context;
    if (globals.now.empty()) {
        context.clock = std::make_unique<platform::SystemClock>();
    } else if (auto at = parseMoment(globals.now)) {
        if (std::fabs(at->milliseconds()) < smallestLikelyMilliseconds)
            std::cerr << "warning: --now " << globals.now << " is read as milliseconds since 1970 ("
                      << platform::iso8601Utc(*at)
                      << "); seconds since 1970 are given times 1000\n";
        context.clock = std::make_unique<platform::FixedClock>(*at);
    } else {
        std::cerr << "error: --now: not milliseconds since 1970 nor ISO 8601 with an offset: "
                  << globals.now
                  << "\nhint: --now 1765530000000, --now 2026-12-12T10:00+01:00 or --now "
                     "2026-12-12T09:00:00.5Z (no spaces)\n";
        return std::nullopt;
    }
    if (globals.noFolder) {
        context.containers = std::make_unique<platform::FixedGroupContainer>(std::nullopt);
    } else if (!globals.folder.empty()) {
        std::filesystem::path folder(globals.folder);
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            std::cerr
                << "warning: " << globals.folder
                << " is not a folder: no shared folder, the widgets show their empty states\n";
        context.containers = std::make_unique<platform::FixedGroupContainer>(folder);
    } else {
        context.containers = std::make_unique<platform::EnvironmentGroupContainers>();
    }
    std::string zone;
    if (!globals.tz) {
        platform::ZoneCalendar::EnvironmentZone environment =
            platform::ZoneCalendar::environmentZone();
        if (!environment.problem.empty()) std::cerr << "warning: " << environment.problem << "\n";
        zone = environment.zone;
    } else if (globals.tz->empty()) {
        std::cerr
            << "error: --tz is empty: it takes a zone of the time-zone database"
            << "\nhint: --tz Europe/Berlin, --tz UTC, or no --tz for TZ or the system's zone\n";
        return std::nullopt;
    } else if (!platform::Region::knownZone(*globals.tz)) {
        std::cerr << "error: --tz: " << *globals.tz
                  << " names no zone of the time-zone database in "
                  << platform::ZoneCalendar::databaseFolder().string()
                  << "\nhint: --tz Europe/Berlin, --tz America/New_York or --tz UTC\n";
        return std::nullopt;
    } else {
        zone = *globals.tz;
    }
    if (!globals.locale.empty() && !platform::Region::knownLocale(globals.locale)) {
        std::cerr << "error: --locale: not a known locale: " << globals.locale
                  << "\nhint: --locale en_US or --locale de_DE\n";
        return std::nullopt;
    }
    context.region = platform::Region::make(zone, globals.locale);
    if (!layoutDirectionOf(globals.direction, context.region, context.direction))
        return std::nullopt;
    // A command is one request: each shared file is read once, and all it says comes from that
    // read.
    context.store = std::make_unique<larkspin::WidgetStore>(*context.containers, *context.clock,
                                                            larkspin::StoreReads::once);
    return context;
}
