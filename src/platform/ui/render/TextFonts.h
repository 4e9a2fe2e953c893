#pragma once
#include <string>
#include <string_view>

namespace platform::ui {

// The fonts texts are set in, first to last: Inter, then Debian's Noto fonts for the scripts
// Inter lacks. The Chinese, Japanese and Korean fonts share their Han characters with different
// shapes, so the locale decides which of them is named (Japanese when the locale is none of the
// three). Emoji and characters none of them has fall back through fontconfig (Noto Color Emoji).
std::string textFontFamilies(std::string_view locale);

// The language Pango shapes with for a locale id ("de_DE.UTF-8" -> "de-de").
std::string pangoLanguageOf(std::string_view locale);

} // namespace platform::ui
