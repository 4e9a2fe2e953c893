#pragma once
#include <string_view>

namespace platform::ui {

// The glyph of the open icon font (Material Icons, from Debian's fonts-material-design-icons-
// iconfont) drawn for a symbol name of the platform's symbol set, or none (0) for a name the
// widgets do not use.
char32_t symbolGlyph(std::string_view symbol);

// Whether the symbol is drawn flipped left to right when the widget is laid out right to left.
bool mirroredRightToLeft(std::string_view symbol);

// The icon font's family name and how much larger than the requested point size its glyphs are
// set, so that a symbol looks about as large as the platform's does beside text of that size.
inline constexpr const char* symbolFontFamily = "Material Icons";
inline constexpr double symbolScale = 1.2;

} // namespace platform::ui
