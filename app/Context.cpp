#include "Context.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

std::optional<platform::Instant> parseMoment(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.find_first_not_of("-0123456789.") == std::string_view::npos) {
        double ms = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(ms))
            return std::nullopt;
        return platform::Instant::fromMilliseconds(ms);
    }
    // YYYY-MM-DDTHH:MM[:SS[.fff]](Z|+HH:MM|-HH:MM)
    int y, mo, d, h, mi, consumed = 0;
    std::string s(text);
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &consumed) != 5)
        return std::nullopt;
    double sec = 0;
    std::size_t pos = consumed;
    if (pos < s.size() && s[pos] == ':') {
        std::size_t end = s.find_first_of("Z+-", pos + 1);
        if (end == std::string::npos) return std::nullopt;
        auto [p, ec] = std::from_chars(s.data() + pos + 1, s.data() + end, sec);
        if (ec != std::errc() || p != s.data() + end || sec < 0 || sec >= 61) return std::nullopt;
        pos = end;
    }
    if (pos >= s.size()) return std::nullopt;
    int offsetMinutes = 0;
    if (s[pos] == 'Z') {
        if (pos + 1 != s.size()) return std::nullopt;
    } else {
        int oh, om, n = 0;
        if (std::sscanf(s.c_str() + pos + 1, "%2d:%2d%n", &oh, &om, &n) != 2 ||
            pos + 1 + n != s.size())
            return std::nullopt;
        offsetMinutes = (s[pos] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    using namespace std::chrono;
    year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    if (!date.ok() || h > 23 || mi > 59) return std::nullopt;
    double days = sys_days{date}.time_since_epoch().count();
    double seconds = days * 86400 + h * 3600 + mi * 60 + sec - offsetMinutes * 60;
    return platform::Instant{seconds};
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
        context.clock = std::make_unique<platform::FixedClock>(*at);
    } else {
        std::cerr << "error: --now: not milliseconds since 1970 nor ISO 8601 with an offset: "
                  << globals.now
                  << "\nhint: --now 1765530000000 or --now 2026-12-12T10:00:00+01:00\n";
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
    if (!globals.tz.empty() && !platform::Region::knownZone(globals.tz)) {
        std::cerr << "error: --tz: not a known IANA time zone: " << globals.tz
                  << "\nhint: --tz Europe/Berlin, --tz America/New_York or --tz UTC\n";
        return std::nullopt;
    }
    if (!globals.locale.empty() && !platform::Region::knownLocale(globals.locale)) {
        std::cerr << "error: --locale: not a known locale: " << globals.locale
                  << "\nhint: --locale en_US or --locale de_DE\n";
        return std::nullopt;
    }
    context.region = platform::Region::make(globals.tz, globals.locale);
    if (!layoutDirectionOf(globals.direction, context.region, context.direction))
        return std::nullopt;
    context.store = std::make_unique<larkspin::WidgetStore>(*context.containers, *context.clock);
    return context;
}
