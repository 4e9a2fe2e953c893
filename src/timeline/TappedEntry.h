#pragma once
#include "timeline/LarkspinEntry.h"

namespace larkspin {

// The entry as a tap on each of its shown ticks would leave it, every tap taken on its own: a
// lingering tick undone, any other ticked at the entry's moment. Nothing is written. The preview
// draws it so that a tapped tick shows at once the box the next entry will draw.
LarkspinEntry everyTickTapped(const LarkspinEntry& entry);

} // namespace larkspin
