/*
 * Exercises WidgetRenderer from view to output. Views become node trees, render turns a tree into
 * a WidgetPicture for a widget family and colour scheme, and that picture is rasterised, written
 * as PNG or SVG, or searched for hit regions. ThreadRenderers, the renderer's PangoTextMeasurer
 * and its bounded store of kept text layouts are checked alongside. Pixel checks go through
 * Raster::at with a point and a scale, so coordinates are in widget points, with the content
 * starting after the 12-point margin the tests count on.
 */
#include "platform/ui/render/ThreadRenderers.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform::ui {
namespace {

// A tick box as the widgets draw it: an outlined rounded square with, when ticked, a filled one
// and a white check mark over it.
View tickBox(Color tint) {
    // The outline and the fill share the 15-point frame, which the outer 21-point frame centres,
    // leaving 3 points on every side.
    return ZStack(Alignment::center(), {RoundedRectangle(4).strokeBorder(Color::secondary(), 1.5),
                                        RoundedRectangle(4).fill(tint).overlay(
                                            Image("checkmark")
                                                .font(Font::system(8.7, Weight::heavy))
                                                .foregroundStyle(Color::white()))})
        .frame(15, 15)
        .frame(21, 21);
}

// Absolute tolerance per channel on 0..1 values, alpha included, so a colour right in RGB but half
// transparent does not pass.
bool near(RGBA a, RGBA b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(RGBA c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

TEST(Render, TheInsideOfATickedBoxIsItsTintInBothAppearances) {
    WidgetRenderer renderer;
    const Color tint = Color::sRGB(0.2, 0.6, 0.4);
    View content = VStack(HorizontalAlignment::leading, 0, {tickBox(tint), Spacer(0)})
                       .frame(FlexibleFrame::filling(Alignment::topLeading()))
                       .containerBackground(ShapeStyle::background());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        WidgetPicture picture =
            renderer.render(content.node(), {WidgetFamily::systemSmall, scheme});
        // At scale 2 each raster pixel is half a point; at(x, y, 2) takes points and converts.
        Raster raster = renderer.raster(picture, 2);
        // The box is 15 points square, centred in 21 at the content's corner (margin 12): a point
        // 2.5 points in from its top-left corner is inside the fill, away from the check mark.
        RGBA inside = raster.at(12 + 3 + 2.5, 12 + 3 + 2.5, 2);
        EXPECT_TRUE(near(inside, {0.2, 0.6, 0.4, 1})) << name(scheme) << " " << describe(inside);
        // 12 + 10.5 = 22.5 points is the centre of the 21-point frame, where the check mark lies.
        RGBA middle = raster.at(12 + 10.5, 12 + 10.5, 2);
        EXPECT_GT(middle.r, 0.5) << "the check mark is white: " << describe(middle);
    }
}

TEST(Render, ContainerBackgroundFillsTheWholeWidgetInsideItsRoundedCorners) {
    WidgetRenderer renderer;
    View content = Text("x").containerBackground(Color::sRGB(1, 0, 0));
    WidgetPicture picture =
        renderer.render(content.node(), {WidgetFamily::systemMedium, ColorScheme::light});
    // At scale 1 one raster pixel is one point, so the raster is 344 pixels wide.
    EXPECT_EQ(picture.size, (Size{344, 164}));
    Raster raster = renderer.raster(picture, 1);
    EXPECT_EQ(raster.width, 344);
    EXPECT_TRUE(near(raster.at(3, 82, 1), {1, 0, 0, 1})) << "inside the margin too";
    EXPECT_TRUE(near(raster.at(172, 1, 1), {1, 0, 0, 1}));
    // The corner pixel's centre lies outside the rounded outline, so nothing is drawn there, not
    // even the background.
    EXPECT_EQ(raster.at(0.5, 0.5, 1).a, 0) << "outside the rounded corner";
    WidgetPicture dark =
        renderer.render(Text("x").node(), {WidgetFamily::systemSmall, ColorScheme::dark});
    // Point (80, 150) lies near the bottom of the 164-point widget, well away from the single text
    // line.
    RGBA plain = renderer.raster(dark, 1).at(80, 150, 1);
    EXPECT_LT(plain.r, 0.3) << "without a container background the widget has the dark background";
}

TEST(Render, HitRegionsCoverLinksButtonsAndTheWidgetURLInWidgetPoints) {
    WidgetRenderer renderer;
    View content = VStack(HorizontalAlignment::leading, 0,
                          {Link("larkspin://widget/event?event=e1",
                                Text("Design review").frame(std::nullopt, 38)),
                           Button(IntentReference{"TickReminderIntent", {{"id", "r1"}}},
                                  Rectangle().frame(21, 21).contentShape())
                               .padding(Edges::only(Edges::top), -2),
                           Spacer(0)})
                       .widgetURL("larkspin://widget/meetings");
    WidgetPicture picture =
        renderer.render(content.node(), {WidgetFamily::systemSmall, ColorScheme::light});
    // Regions follow the view order, link then button, and the widgetURL comes last while covering
    // the whole widget.
    ASSERT_EQ(picture.hitRegions.size(), 3u);
    const HitRegion& link = picture.hitRegions[0];
    EXPECT_EQ(link.kind, HitRegion::Kind::link);
    EXPECT_EQ(link.url, "larkspin://widget/event?event=e1");
    EXPECT_DOUBLE_EQ(link.rect.y, 12);
    EXPECT_DOUBLE_EQ(link.rect.height, 38);
    const HitRegion& button = picture.hitRegions[1];
    EXPECT_EQ(button.kind, HitRegion::Kind::button);
    EXPECT_EQ(button.intent.parameter("id"), "r1");
    // Pulled 2 points up over the link's bottom edge by the negative padding.
    EXPECT_EQ(button.rect, (Rect{12, 12 + 38 - 2, 21, 21}));
    EXPECT_EQ(picture.hitRegions[2].kind, HitRegion::Kind::widgetURL);
    EXPECT_EQ(picture.hitRegions[2].rect, (Rect{0, 0, 164, 164}));

    // (20, 49) lies in the link (y 12 to 50) and in the button (y 48 to 69); hitTest answers the
    // button, the later region.
    EXPECT_EQ(hitTest(picture.hitRegions, {20, 49})->kind, HitRegion::Kind::button)
        << "the later view wins";
    EXPECT_EQ(hitTest(picture.hitRegions, {20, 20})->kind, HitRegion::Kind::link);
    // Outside both the link and the button, only the widget-wide URL region covers this point.
    EXPECT_EQ(hitTest(picture.hitRegions, {150, 150})->url, "larkspin://widget/meetings");
    EXPECT_FALSE(hitTest({}, {1, 1}));

    // As the host's layouter, the same answers as targets the host routes.
    const WidgetLayouter& layouter = renderer;
    const Environment small{WidgetFamily::systemSmall, ColorScheme::light};
    EXPECT_EQ(layouter.targetAt(content.node(), small, {20, 49}).intent,
              (StoredIntent{"TickReminderIntent", {{"id", "r1"}}}));
    EXPECT_EQ(layouter.targetAt(content.node(), small, {20, 20}).url,
              "larkspin://widget/event?event=e1");
    EXPECT_EQ(layouter.targetAt(content.node(), small, {150, 150}).url,
              "larkspin://widget/meetings");
    // A plain text has no link, button or widgetURL, so the target carries neither a URL nor an
    // intent.
    TapTarget none = layouter.targetAt(Text("x").node(), small, {5, 5});
    EXPECT_FALSE(none.url || none.intent);
    EXPECT_EQ(layouter.sizeOf(WidgetFamily::systemMedium), (Size{344, 164}));
}

TEST(Render, EachThreadLaysOutWithARendererOfItsOwn) {
    ThreadRenderers renderers("en_US");
    const WidgetRenderer* mine = &renderers.forThisThread();
    EXPECT_EQ(&renderers.forThisThread(), mine) << "kept for the thread";
    const WidgetRenderer* other = nullptr;
    // Joining before reading other makes the thread's write visible here.
    std::thread([&] { other = &renderers.forThisThread(); }).join();
    EXPECT_NE(other, mine);
    ThreadRenderers second;
    EXPECT_NE(&second.forThisThread(), mine) << "nothing is shared between two sets";
}

TEST(Render, PlayersWritePngAtEitherScaleAndSvg) {
    WidgetRenderer renderer;
    WidgetPicture picture = renderer.render(
        HStack(VerticalAlignment::center, std::nullopt, {Image("mic"), Text("New Meeting")}).node(),
        {WidgetFamily::systemSmall, ColorScheme::light});
    // A PNG starts with an 8-byte signature and the IHDR chunk's length and type, so the width is
    // the big-endian word at offset 16 and the height the one at 20.
    auto dimensions = [](const std::string& png) {
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        return std::pair<int, int>(be32(16), be32(20));
    };
    std::string one = renderer.png(picture, 1), two = renderer.png(picture, 2);
    // More than 24 bytes guarantees both words can be read.
    ASSERT_GT(one.size(), 24u);
    EXPECT_EQ(one.substr(1, 3), "PNG");
    EXPECT_EQ(dimensions(one), (std::pair<int, int>{164, 164}));
    EXPECT_EQ(dimensions(two), (std::pair<int, int>{328, 328}));
    std::string svg = renderer.svg(picture);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The SVG keeps the picture's size in points whatever the PNG scale; matching only the prefix
    // "164" accepts any decimals after it.
    EXPECT_NE(svg.find("width=\"164"), std::string::npos);
}

// Text layouts outlive a picture, up to a bound: a picture drawn after other texts pushed its own
// layouts out, or drawn again from kept ones, is the same as one from a fresh renderer.
TEST(Render, KeptTextLayoutsDrawTheSameAsFreshOnes) {
    NodePtr content = VStack(HorizontalAlignment::leading, std::nullopt,
                             {Text("Coming Up").font(Font::system(13, Weight::semibold)),
                              Text("Prepare the quarterly planning document").lineLimit(2)})
                          .node();
    const Environment environment{WidgetFamily::systemSmall, ColorScheme::light};
    // The reference comes from renderers that have kept no layouts at all.
    const std::string fresh = WidgetRenderer().png(WidgetRenderer().render(content, environment));

    WidgetRenderer renderer;
    WidgetPicture picture = renderer.render(content, environment);
    EXPECT_EQ(renderer.png(renderer.render(content, environment)), fresh) << "kept layouts";
    // keptLayouts + 1 different texts exceed the bound by one, so the picture's own layouts cannot
    // all still be kept when it is drawn again.
    for (std::size_t i = 0; i <= PangoTextMeasurer::keptLayouts; ++i)
        renderer.measurer().measureText({"Filler " + std::to_string(i), 11});
    EXPECT_EQ(renderer.png(picture), fresh) << "layouts dropped between measuring and drawing";
    // After forgetTexts nothing is kept, and drawing has to lay the texts out afresh.
    renderer.forgetTexts();
    EXPECT_EQ(renderer.png(picture), fresh) << "layouts forgotten";
}

TEST(PangoTextMeasurer, SetsInterWithTabularDigitsTruncationAndSymbols) {
    PangoTextMeasurer measurer;
    // The fourth field turns tabular digits on, so "111" and "888" take the same width.
    TextRequest ones{"111", 11, Weight::regular, true};
    TextRequest eights{"888", 11, Weight::regular, true};
    EXPECT_NEAR(measurer.measureText(ones).width, measurer.measureText(eights).width, 0.01);
    ones.tabularDigits = eights.tabularDigits = false;
    EXPECT_LT(measurer.measureText(ones).width, measurer.measureText(eights).width)
        << "proportional digits";

    TextRequest longTitle{"Prepare the quarterly planning document", 13};
    double natural = measurer.measureText(longTitle).width;
    // Half the natural width on one line forces a cut, and the cut text must not exceed the width
    // offered.
    longTitle.width = natural / 2;
    longTitle.maxLines = 1;
    TextMetrics cut = measurer.measureText(longTitle);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.lines, 1);
    EXPECT_LE(cut.width, natural / 2);
    // With no line limit the same width wraps onto at least two lines instead of cutting.
    longTitle.maxLines = std::nullopt;
    TextMetrics wrapped = measurer.measureText(longTitle);
    EXPECT_FALSE(wrapped.truncated);
    EXPECT_GE(wrapped.lines, 2);

    EXPECT_GT(measurer.lineHeight(13, Weight::regular), 13);
    SymbolMetrics flag = measurer.measureSymbol("flag.fill", 10, Weight::regular);
    EXPECT_GT(flag.width, 8);
    EXPECT_LT(flag.width, 16);
}

} // namespace
} // namespace platform::ui
