#pragma once
#include "platform/ui/render/WidgetRenderer.h"

#include <string_view>

namespace serve {

// The renderer of the calling thread for texts shaped in `locale`. Pango's font maps and
// contexts (and the fontconfig and glib state under them) are not to be shared between
// threads, so every thread that lays out or draws owns its own, made on its first use and
// kept for the thread's life. Pictures and layouts made by one serve any other.
const platform::ui::WidgetRenderer& threadRenderer(std::string_view locale);

} // namespace serve
