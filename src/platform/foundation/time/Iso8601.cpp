#include "platform/foundation/time/Iso8601.h"

#include <cctz/time_zone.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {

// Whether `text` has the shape of `pattern` from `at` on, where '9' stands for one ASCII digit and
// every other character for itself. cctz's parser (which reads the values below) skips white space
// and takes fields of fewer digits, so the shape is checked here first.
bool shaped(std::string_view text, std::size_t at, std::string_view pattern) {
    if (text.size() < at + pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = text[at + i];
        if (pattern[i] == '9' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    return true;
}

// The length of the leading "YYYY-MM-DDTHH:MM[:SS[.fraction]]", or 0 when it is not there.
std::size_t dateAndTimeLength(std::string_view text) {
    std::size_t at = 0;
    if (!shaped(text, at, "9999-99-99T99:99")) return 0;
    at += 16;
    if (!shaped(text, at, ":99")) return at;
    at += 3;
    if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        while (at + 1 + digits < text.size() && shaped(text, at + 1 + digits, "9"))
            ++digits;
        if (digits == 0 || digits > 9) return 0;
        at += 1 + digits;
    }
    return at;
}

bool offsetShaped(std::string_view offset) {
    return offset == "Z" || (offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') &&
                             shaped(offset, 1, "99:99"));
}

} // namespace

std::optional<Instant> instantFromIso8601(std::string_view text) {
    std::size_t length = dateAndTimeLength(text);
    if (length == 0 || !offsetShaped(text.substr(length))) return std::nullopt;
    // Whole seconds go to cctz, which checks the values: months, days of each month, hours, minutes
    // and the offset's range. The fraction is kept apart: nanoseconds since 1970 end in 2262.
    std::string input(text.substr(0, std::min<std::size_t>(length, 19)));
    if (length == 16) input += ":00";
    input += text.substr(length);
    cctz::time_point<cctz::seconds> at;
    if (!cctz::parse("%Y-%m-%dT%H:%M:%S%Ez", input, cctz::utc_time_zone(), &at))
        return std::nullopt;
    double fraction = 0;
    if (length > 20) {
        std::string digits = "0" + std::string(text.substr(19, length - 19)); // "0.5"
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
    }
    return Instant{double(at.time_since_epoch().count()) + fraction};
}

std::string iso8601Utc(Instant at) {
    if (!std::isfinite(at.seconds) || std::fabs(at.seconds) > 1e15) return "?";
    cctz::time_point<cctz::seconds> whole(
        cctz::seconds(static_cast<long long>(std::floor(at.seconds))));
    // Four digits for every year, so that what is written is read back ("0200", not "200").
    return cctz::format("%E4Y-%m-%dT%H:%M:%SZ", whole, cctz::utc_time_zone());
}

} // namespace platform
