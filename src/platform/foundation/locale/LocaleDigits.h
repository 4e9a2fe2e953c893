#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// `value` in decimal, written in the digits of the locale's default numbering system ("٦" in
// ar_EG, "6" in de_DE), as a localised "%lld" shows it. Plain digits for a locale whose numbering
// system is not ten plain digits, or that ICU does not know.
std::string localeInteger(std::int64_t value, std::string_view locale);

} // namespace platform
