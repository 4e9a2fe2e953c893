// Feeds arbitrary text to the ISO 8601 reader of --now. A time it reads, inside the years a
// calendar answers for, must be written as UTC and read back to the same second.
#include "platform/foundation/time/Iso8601.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto at = platform::instantFromIso8601(text);
    if (!at) return 0;
    if (!std::isfinite(at->seconds)) std::abort();
    // 0001-01-01T00:00:00Z up to the end of 9999.
    if (at->seconds < -62135596800.0 || at->seconds >= 253402300800.0) return 0;
    auto back = platform::instantFromIso8601(platform::iso8601Utc(*at));
    if (!back || back->seconds != std::floor(at->seconds)) std::abort();
    return 0;
}
