#pragma once
#include "platform/foundation/Clock.h"
#include "platform/foundation/GroupContainers.h"
#include "platform/foundation/Region.h"
#include "store/WidgetStore.h"

#include <memory>
#include <optional>
#include <string>

// The global options as given on the command line.
struct Globals {
    std::string folder;
    bool noFolder = false;
    std::string now;
    std::string tz;
    std::string locale;
    bool json = false; // JSON even where a table for people would be shown
};

// What every command runs against: the injected clock, shared folder, zone and locale.
struct Context {
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::GroupContainers> containers;
    platform::Region region;
    std::unique_ptr<larkspin::WidgetStore> store;

    // Builds the context; on a bad value writes a one-line reason to stderr and returns none.
    static std::optional<Context> make(const Globals& globals);
};

// Parses --now: milliseconds since 1970, or ISO 8601 with an offset ("2026-12-12T10:00:00+01:00",
// "...Z", fractions of a second allowed).
std::optional<platform::Instant> parseMoment(std::string_view text);
