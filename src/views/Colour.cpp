#include "views/Colour.h"

#include "platform/foundation/text/Graphemes.h"
#include "platform/foundation/text/Hex.h"

namespace larkspin {

using platform::ui::Color;

Color colour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (platform::graphemeCount(text) != 6) return Color::accentColor();
    std::optional<std::uint64_t> value = platform::scanHexLongLong(text);
    if (!value) return Color::accentColor();
    auto component = [&](int shift) { return double((*value >> shift) & 0xff) / 255.0; };
    return Color::sRGB(component(16), component(8), component(0), 1.0);
}

const Color& soft() {
    // A function-local static: the language runs its initialiser once, and every thread that
    // arrives meanwhile waits for it.
    static const Color value = Color::primary().opacity(0.09);
    return value;
}

} // namespace larkspin
