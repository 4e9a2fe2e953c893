#pragma once
#include "platform/foundation/Clock.h"
#include "platform/foundation/GroupContainers.h"
#include "platform/foundation/Region.h"
#include "platform/ui/tree/Environment.h"
#include "store/WidgetStore.h"

#include <memory>
#include <optional>
#include <string>

// The global options as given on the command line.
struct Globals {
    std::string folder;
    bool noFolder = false;
    std::string now;
    std::optional<std::string> tz; // given but empty is an error, not "the default"
    std::string locale;
    std::string direction; // "ltr", "rtl" or empty: the locale's
    bool json = false;     // JSON even where a table for people would be shown
};

// What every command runs against: the injected clock, shared folder, zone and locale.
struct Context {
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::GroupContainers> containers;
    platform::Region region;
    platform::ui::LayoutDirection direction = platform::ui::LayoutDirection::leftToRight;
    std::unique_ptr<larkspin::WidgetStore> store;

    // Builds the context; on a bad value writes a one-line reason to stderr and returns none.
    static std::optional<Context> make(const Globals& globals);
};

// Parses --now: milliseconds since 1970, or ISO 8601 with an offset ("2026-12-12T10:00:00+01:00",
// "...Z", fractions of a second allowed), strictly: no spaces, no signs inside a field.
std::optional<platform::Instant> parseMoment(std::string_view text);
