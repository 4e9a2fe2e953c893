#pragma once
#include "platform/foundation/time/Instant.h"

#include <string>

namespace platform {

// Date texts in the user's locale.
class DateFormats {
public:
    virtual ~DateFormats() = default;
    // The locale's short time of day, no date ("3:30 PM" in en_US, with the CLDR spaces).
    virtual std::string shortTime(Instant at) const = 0;
    // Day of month and abbreviated month in the locale's order ("Dec 12", "12. Dez.").
    virtual std::string dayAndMonth(Instant at) const = 0;
    virtual std::string locale() const = 0;
};

} // namespace platform
