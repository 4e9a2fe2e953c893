#pragma once
#include "platform/ui/render/DisplayList.h"

#include <string>

namespace platform::ui {

// Plays a display list as text, one line per step, for golden files and for people reading a
// change: lengths rounded to hundredths of a point, colours as #rrggbbaa, the steps inside a clip
// or a layer indented. Needs no fonts, so it says what was asked to be drawn, not how the glyphs
// came out.
std::string playText(const DisplayList& list);

} // namespace platform::ui
