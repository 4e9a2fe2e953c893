/*
 * Estimates a drawn widget's memory from its own size plus the capacity of its PNG and of each
 * region's and text's strings.
 */
#include "preview/DrawnWidget.h"

namespace preview {

std::size_t DrawnWidget::bytes() const {
    std::size_t total = sizeof(DrawnWidget) + png.capacity();
    for (const platform::ui::HitRegion& region : regions)
        total += sizeof region + region.url.capacity() + region.intent.type.capacity();
    for (const WidgetText& text : texts)
        total += sizeof text + text.text.capacity();
    return total;
}

} // namespace preview
