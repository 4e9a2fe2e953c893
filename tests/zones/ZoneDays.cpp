// For each line "ZONE SECONDS" on standard input, prints what the calendar and the timeline make of
// that moment in that zone, one line each:
//   ZONE SECONDS START END_OF_TODAY TWO_DAYS_ON SAME_TIME_TOMORROW MIDNIGHTS TIME DAY
// START is the start of the day, END_OF_TODAY and TWO_DAYS_ON are one and two calendar days after
// it, MIDNIGHTS the timeline's midnight entry dates joined by commas ("-" for none), TIME the de_DE
// short time, DAY the calendar day's interval as "FIRST,NEXT_DAY'S_FIRST". Instants are whole
// seconds since 1970; "?" stands for an answer the calendar did not give, and a zone the database
// does not hold prints "ZONE SECONDS unknown". compare_with_zoneinfo.py checks these against
// Python's zoneinfo.
#include "platform/foundation/locale/Locality.h"
#include "timeline/EntryDates.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

namespace {

std::string seconds(std::optional<platform::Instant> at) {
    return at ? std::to_string(std::llround(at->seconds)) : "?";
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string zone, current;
    long long moment = 0;
    platform::Locality locality;
    bool known = false;
    while (std::cin >> zone >> moment) {
        if (zone != current) {
            current = zone;
            known = platform::Locality::knownZone(zone);
            locality = platform::Locality::make(zone, "de_DE");
        }
        std::cout << zone << ' ' << moment << ' ';
        if (!known) {
            std::cout << "unknown\n";
            continue;
        }
        const platform::Calendar& calendar = *locality.calendar;
        platform::Instant now{double(moment)};
        platform::Instant start = calendar.startOfDay(now);
        larkspin::EntryDatePlan plan = larkspin::planEntryDates(now, nullptr, {}, calendar);
        std::string midnights;
        for (const larkspin::EntryDate& date : plan.dates)
            if (date.reasons.front().cause == larkspin::Cause::Midnight)
                midnights += (midnights.empty() ? "" : ",") + seconds(date.date);
        std::cout << seconds(start) << ' ' << seconds(calendar.addingDays(1, start)) << ' '
                  << seconds(calendar.addingDays(2, start)) << ' '
                  << seconds(calendar.addingDays(1, now)) << ' '
                  << (midnights.empty() ? "-" : midnights) << ' '
                  << locality.formats->shortTime(now);
        std::optional<platform::DateInterval> day = calendar.dayInterval(now);
        std::cout << ' ' << seconds(day ? std::optional(day->start) : std::nullopt) << ','
                  << seconds(day ? std::optional(day->end) : std::nullopt) << '\n';
    }
}
