#pragma once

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

} // namespace platform
