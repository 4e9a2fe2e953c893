#pragma once
#include "platform/ui/tree/Color.h"

namespace larkspin {

// The tile colour of the quick actions: the primary colour (which follows the appearance) at
// opacity 0.09. Made once, on first use, by whichever thread gets there first.
const platform::ui::Color& soft();

} // namespace larkspin
