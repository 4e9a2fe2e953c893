#include "views/Colour.h"

#include "platform/foundation/Graphemes.h"

#include <limits>

namespace larkspin {

using platform::ui::Color;

namespace {

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

bool isSpaceOrNewline(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// By hand: the standard library's strtoull also takes a sign and depends on the C locale, and
// the text here is at most a few characters.
std::optional<std::uint64_t> scanHexLongLong(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpaceOrNewline(text[at]))
        ++at;
    // "0x" counts as a prefix only when a digit follows it; otherwise the "0" is the number.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        hexDigit(text[at + 2]))
        at += 2;

    std::optional<std::uint64_t> value;
    for (; at < text.size(); ++at) {
        std::optional<unsigned> digit = hexDigit(text[at]);
        if (!digit) break;
        std::uint64_t sofar = value.value_or(0);
        if (sofar > (std::numeric_limits<std::uint64_t>::max() >> 4))
            value = std::numeric_limits<std::uint64_t>::max();
        else
            value = (sofar << 4) | *digit;
    }
    return value;
}

Color colour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (platform::graphemeCount(text) != 6) return Color::accentColor();
    std::optional<std::uint64_t> value = scanHexLongLong(text);
    if (!value) return Color::accentColor();
    auto component = [&](int shift) { return double((*value >> shift) & 0xff) / 255.0; };
    return Color::sRGB(component(16), component(8), component(0), 1.0);
}

} // namespace larkspin
