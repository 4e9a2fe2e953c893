#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, as a double, like the platform's Date.
// The shared files count milliseconds; fromMilliseconds divides in double precision first, so that
// adding seconds to it matches what the host app meant.
struct Instant {
    double seconds = 0;

    static constexpr Instant fromMilliseconds(double ms) { return Instant{ms / 1000.0}; }
    constexpr double milliseconds() const { return seconds * 1000.0; }
    constexpr Instant adding(double s) const { return Instant{seconds + s}; }

    // Plain comparisons of the seconds: the defaulted <=> of a double answers a partial ordering,
    // which costs a NaN test on every `<`, and calendars compare instants by the million.
    friend constexpr bool operator==(Instant a, Instant b) { return a.seconds == b.seconds; }
    friend constexpr bool operator<(Instant a, Instant b) { return a.seconds < b.seconds; }
    friend constexpr bool operator>(Instant a, Instant b) { return a.seconds > b.seconds; }
    friend constexpr bool operator<=(Instant a, Instant b) { return a.seconds <= b.seconds; }
    friend constexpr bool operator>=(Instant a, Instant b) { return a.seconds >= b.seconds; }
};

// A hash for times kept in unordered maps (milliseconds, whole seconds or days): libstdc++ hashes
// a double through its bytes, one at a time, and such maps are asked once per row of a timeline.
struct TimeHash {
    std::size_t operator()(double time) const {
        // The whole part: equal times have equal ones; times past any calendar share one.
        return std::abs(time) < 9e18 ? std::size_t(std::int64_t(time)) : 0;
    }
};

} // namespace platform
