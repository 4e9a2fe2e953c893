#include "platform/foundation/text/Hex.h"

#include <limits>

namespace platform {

namespace {

bool isSpaceOrNewline(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// By hand: the standard library's strtoull also takes a sign and depends on the C locale, and
// the texts read here are a few characters long.
std::optional<std::uint64_t> scanHexLongLong(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpaceOrNewline(text[at]))
        ++at;
    // "0x" counts as a prefix only when a digit follows it; otherwise the "0" is the number.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        hexDigitValue(text[at + 2]))
        at += 2;

    std::optional<std::uint64_t> value;
    for (; at < text.size(); ++at) {
        std::optional<unsigned> digit = hexDigitValue(text[at]);
        if (!digit) break;
        std::uint64_t sofar = value.value_or(0);
        if (sofar > (std::numeric_limits<std::uint64_t>::max() >> 4))
            value = std::numeric_limits<std::uint64_t>::max();
        else
            value = (sofar << 4) | *digit;
    }
    return value;
}

} // namespace platform
