#pragma once
#include "platform/foundation/time/Calendar.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The Gregorian calendar in one zone of the system's time-zone database (the compiled files of
// tzdata, which the system's updates keep current), with the day arithmetic of the platform's
// Calendar: a day starts at its first instant (01:00 where midnight is skipped, the first of two
// midnights), and adding days keeps the wall-clock time.
class ZoneCalendar final : public Calendar {
public:
    // A zone the database does not hold gives UTC; check with `known` first when that matters.
    explicit ZoneCalendar(const std::string& zone);
    ~ZoneCalendar() override;

    Instant startOfDay(Instant at) const override;
    std::optional<Instant> addingDays(int days, Instant at) const override;
    bool isSameDay(Instant a, Instant b) const override;
    std::optional<DateInterval> dayInterval(Instant at) const override;
    int utcOffset(Instant at) const override;
    std::string zone() const override;

    // The database's folder: TZDIR when it is set, as the C library reads it, else
    // /usr/share/zoneinfo. Read at every call, so that a changed TZDIR counts from then on.
    static std::filesystem::path databaseFolder();
    // Whether the database holds a zone of that name ("Europe/Berlin", "UTC").
    static bool known(const std::string& zone);

    // The zone the user's environment names, and why TZ was not used when it was set but named no
    // zone (empty otherwise).
    struct EnvironmentZone {
        std::string zone;
        std::string problem;
    };
    // TZ when it names a zone of the database, else the system's zone (/etc/localtime), else UTC.
    static EnvironmentZone environmentZone();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
