#pragma once
#include <string>
#include <string_view>

namespace platform::ui {

// The fonts texts are set in, first to last: Inter, then Debian's Noto fonts for the scripts
// Inter lacks and colour emoji. The Chinese, Japanese and Korean fonts share their Han characters
// with different shapes, so the locale decides which of them comes first (Japanese when the
// locale is none of the three). Characters none of them has fall back through fontconfig.
std::string textFontFamilies(std::string_view locale);

// The language Pango shapes with for a locale id ("de_DE.UTF-8" -> "de-de").
std::string pangoLanguageOf(std::string_view locale);

} // namespace platform::ui
