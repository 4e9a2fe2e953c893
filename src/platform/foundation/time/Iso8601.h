#pragma once
#include "platform/foundation/time/Instant.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An ISO 8601 date and time with its offset, in exactly the extended form
// YYYY-MM-DDTHH:MM[:SS[.fraction]] followed by Z or ±HH:MM ("2026-12-12T10:00:00+01:00",
// "2026-12-12T09:00Z"). Nothing else is read: no spaces anywhere, no signs or spaces inside a
// field, no basic form (+0100), no date alone; none when the text is not that or names a date or
// time that does not exist.
std::optional<Instant> instantFromIso8601(std::string_view text);

// The instant as UTC in the same form, to the second: "2026-12-12T09:00:00Z".
std::string iso8601Utc(Instant at);

} // namespace platform
