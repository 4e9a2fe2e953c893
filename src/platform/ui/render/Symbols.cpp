#include "platform/ui/render/Symbols.h"

#include <array>
#include <utility>

namespace platform::ui {

char32_t symbolGlyph(std::string_view symbol) {
    // Material Icons code points: check, flag, repeat, mic, edit_note, graphic_eq.
    static constexpr std::array<std::pair<std::string_view, char32_t>, 6> glyphs{{
        {"checkmark", 0xE5CA},
        {"flag.fill", 0xE153},
        {"repeat", 0xE040},
        {"mic", 0xE029},
        {"square.and.pencil", 0xE745},
        {"waveform", 0xE1B8},
    }};
    for (auto& [name, glyph] : glyphs)
        if (name == symbol) return glyph;
    return 0;
}

bool mirroredRightToLeft(std::string_view symbol) {
    // The platform flips a symbol in right to left only when it points along the line of text.
    // square.and.pencil: the pen writes towards the trailing edge, so it turns round.
    // Not mirrored: checkmark (a tick reads the same in every script), flag.fill and mic (things,
    // not directions), repeat (a media control: those keep their left-to-right sense, like
    // clockwise arrows) and waveform (sound, which has no side).
    return symbol == "square.and.pencil";
}

} // namespace platform::ui
