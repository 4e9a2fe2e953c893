#pragma once
#include "platform/ui/tree/Environment.h"

namespace platform {

// The widget family and the environment are the view toolkit's values; the host fills them.
using WidgetFamily = ui::WidgetFamily;
using ColorScheme = ui::ColorScheme;
using LayoutDirection = ui::LayoutDirection;
using EnvironmentValues = ui::Environment;

} // namespace platform
