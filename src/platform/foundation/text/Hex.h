#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The value of one hexadecimal digit of either case; none for any other character.
constexpr std::optional<unsigned> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// Reads a hexadecimal number at the start of the text as the platform's scanner does: white space
// and line breaks skipped, an optional "0x" or "0X", then hexadecimal digits of either case for
// as long as they go (a value too large for 64 bits reads as the largest). None when no digit
// is found.
std::optional<std::uint64_t> scanHexLongLong(std::string_view text);

} // namespace platform
