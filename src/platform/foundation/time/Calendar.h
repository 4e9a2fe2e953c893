#pragma once
#include "platform/foundation/time/Instant.h"

#include <optional>
#include <string>

namespace platform {

// From `start` up to, not including, `end`.
struct DateInterval {
    Instant start;
    Instant end;

    bool contains(Instant at) const { return start <= at && at < end; }
};

// The user's current calendar (Gregorian, in one time zone).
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

} // namespace platform
