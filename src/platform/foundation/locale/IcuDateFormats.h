#pragma once
#include "platform/foundation/locale/DateFormats.h"
#include "platform/foundation/time/Calendar.h"

#include <memory>
#include <string>

namespace platform {

// The locale's CLDR date texts on ICU: the short time ("3:30\u202fPM", "15:30") and the skeleton
// MMMd ("Dec 12", "12. Dez."). Always Gregorian, whatever the locale's own calendar. The wall-clock
// time is the calendar's: ICU formats for the offset the calendar's zone rules give at that
// instant, never from its own, older copy of the zone rules.
class IcuDateFormats final : public DateFormats {
public:
    // `locale` is an ICU/POSIX locale id such as "de_DE".
    IcuDateFormats(const std::string& locale, std::shared_ptr<const Calendar> calendar);
    ~IcuDateFormats() override;

    std::string shortTime(Instant at) const override;
    std::string dayAndMonth(Instant at) const override;
    std::string locale() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
