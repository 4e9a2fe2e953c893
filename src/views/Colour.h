#pragma once
#include "platform/ui/tree/Color.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace larkspin {

// A colour text of the snapshot ("#007aff", the "#" optional) as a colour: sRGB at full opacity.
// Never fails: text that is not six characters after one optional "#", or that holds no
// hexadecimal number, gives the accent colour.
platform::ui::Color colour(std::string_view text);

// Reads a hexadecimal number at the start of the text as the platform's scanner does: white space
// and line breaks skipped, an optional "0x" or "0X", then hexadecimal digits of either case for
// as long as they go (a value too large for 64 bits reads as the largest). None when no digit
// is found.
std::optional<std::uint64_t> scanHexLongLong(std::string_view text);

} // namespace larkspin
