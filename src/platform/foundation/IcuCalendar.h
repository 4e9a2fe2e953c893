#pragma once
#include "platform/foundation/Region.h"

#include <memory>
#include <string>

namespace platform {

// The Gregorian calendar in one IANA time zone, on ICU, with the day arithmetic of the platform's
// Calendar: a day starts at its first instant (01:00 where midnight is skipped, the first of two
// midnights), and adding days keeps the wall-clock time.
class IcuCalendar final : public Calendar {
public:
    // A zone ICU does not know gives UTC; check with `known` first when that matters.
    explicit IcuCalendar(const std::string& zone);
    ~IcuCalendar() override;

    Instant startOfDay(Instant at) const override;
    std::optional<Instant> addingDays(int days, Instant at) const override;
    bool isSameDay(Instant a, Instant b) const override;
    std::string zone() const override;

    static bool known(const std::string& zone);
    // The zone the user's environment names: TZ when it is set and known, else the system's.
    static std::string environmentZone();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
