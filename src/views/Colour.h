#pragma once
#include "platform/ui/tree/Color.h"

#include <string_view>

namespace larkspin {

// A colour text of the snapshot ("#007aff", the "#" optional) as a colour: sRGB at full opacity.
// Never fails: text that is not six characters after one optional "#", or that holds no
// hexadecimal number, gives the accent colour.
platform::ui::Color colour(std::string_view text);

// The tile colour of the quick actions: the primary colour (which follows the appearance) at
// opacity 0.09. Made once, on first use, by whichever thread gets there first.
const platform::ui::Color& soft();

} // namespace larkspin
