#pragma once
#include <compare>

namespace platform {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, as a double, like the platform's Date.
// The shared files count milliseconds; fromMilliseconds divides in double precision first, so that
// adding seconds to it matches what the host app meant.
struct Instant {
    double seconds = 0;

    static constexpr Instant fromMilliseconds(double ms) { return Instant{ms / 1000.0}; }
    constexpr double milliseconds() const { return seconds * 1000.0; }
    constexpr Instant adding(double s) const { return Instant{seconds + s}; }

    friend constexpr auto operator<=>(Instant, Instant) = default;
};

} // namespace platform
