// A picture Cairo cannot make is an error the caller sees, never an empty or partial picture.
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(DrawingError, APictureTooLargeForAnImageThrowsInsteadOfComingOutEmpty) {
    WidgetSettings settings;
    settings.small = {40000, 40}; // wider than Cairo's largest image
    WidgetRenderer renderer(settings);
    const Environment environment{WidgetFamily::systemSmall, ColorScheme::light};
    for (View content : {Text("Today"), Text("Today").containerBackground(Color::sRGB(1, 0, 0))}) {
        WidgetPicture picture = renderer.render(content.node(), environment);
        EXPECT_THROW(renderer.png(picture, 1), DrawingError);
        EXPECT_THROW(renderer.raster(picture, 1), DrawingError);
    }
    EXPECT_NO_THROW(renderer.svg(renderer.render(Text("Today").node(), environment)))
        << "a vector document has no such limit";
}

} // namespace
} // namespace platform::ui
