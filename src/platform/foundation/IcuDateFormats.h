#pragma once
#include "platform/foundation/Region.h"

#include <memory>
#include <string>

namespace platform {

// The locale's CLDR date texts on ICU, in the calendar's zone: the short time ("3:30\u202fPM",
// "15:30") and the skeleton MMMd ("Dec 12", "12. Dez."). Always Gregorian, whatever the locale's
// own calendar.
class IcuDateFormats final : public DateFormats {
public:
    // `locale` is an ICU/POSIX locale id such as "de_DE"; `zone` an IANA zone (unknown: UTC).
    IcuDateFormats(const std::string& locale, const std::string& zone);
    ~IcuDateFormats() override;

    std::string shortTime(Instant at) const override;
    std::string dayAndMonth(Instant at) const override;
    std::string locale() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
