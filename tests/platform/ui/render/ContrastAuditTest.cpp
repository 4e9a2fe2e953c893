// The contrast of texts, symbols and outlines against what is drawn behind them, and the rendering
// modes keeping words and check marks on solid shapes legible.
#include "platform/ui/render/ContrastAudit.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(ContrastRatio, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-9);
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 1e-9);
    // #777777 on white: the well-known pair just short of 4.5.
    EXPECT_NEAR(contrastRatio({0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0, 1}, {1, 1, 1, 1}), 4.48,
                0.01);
}

DrawText text(Rect frame, std::string words, double size, RGBA color,
              Weight weight = Weight::regular) {
    DrawText step;
    step.frame = frame;
    step.text = std::move(words);
    step.size = size;
    step.weight = weight;
    step.color = color;
    return step;
}

FillShape fill(ShapePath::Kind kind, Rect rect, RGBA color) {
    FillShape step;
    step.shape.kind = kind;
    step.shape.rect = rect;
    step.color = color;
    return step;
}

DisplayList onWhite(std::vector<DisplayItem> items) {
    DisplayList list;
    list.size = {100, 100};
    list.items.emplace_back(fill(ShapePath::Kind::rectangle, {0, 0, 100, 100}, {1, 1, 1, 1}));
    for (auto& item : items)
        list.items.push_back(std::move(item));
    return list;
}

TEST(LowContrast, HoldsSmallTextToFourAndAHalfAndLargeTextAndSymbolsToThree) {
    const RGBA grey{0, 0, 0, 0.5}; // 3.98:1 on white
    const DrawText small = text({10, 10, 40, 14}, "small", 11, grey);
    const DrawText large = text({10, 30, 40, 24}, "large", 20, grey);
    const DrawText boldFourteen = text({10, 60, 40, 18}, "bold", 14, grey, Weight::bold);
    DrawSymbol symbol;
    symbol.frame = {60, 10, 10, 10};
    symbol.symbol = "checkmark";
    symbol.color = grey;
    const auto found = lowContrast(onWhite({small, large, boldFourteen, symbol}), {1, 1, 1, 1});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].what, "small");
    EXPECT_NEAR(found[0].ratio, 3.95, 0.05);
    EXPECT_EQ(found[0].needed, 4.5);
}

TEST(LowContrast, MeasuresAgainstTheShapeBehindTheTextNotTheBackground) {
    // Black words on a black pill: invisible, however white the widget around them.
    DrawText words = text({22, 22, 30, 12}, "Take Notes", 10, {0, 0, 0, 1}, Weight::semibold);
    const FillShape pill = fill(ShapePath::Kind::capsule, {20, 20, 34, 16}, {0, 0, 0, 0.85});
    auto found = lowContrast(onWhite({pill, words}), {1, 1, 1, 1});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LT(found[0].ratio, 1.5);
    // Beside the pill the same words read.
    words.frame = {22, 60, 30, 12};
    EXPECT_TRUE(lowContrast(onWhite({pill, words}), {1, 1, 1, 1}).empty());
}

// A pill of the primary colour whose words take the background's colour, and a filled box with a
// white check mark over it: one tint would make both vanish into their shapes.
View solidShapes() {
    return VStack(HorizontalAlignment::leading, 8,
                  {Text("Take Notes")
                       .font(Font::caption().weight(Weight::semibold))
                       .padding(Edges::horizontal(), 10)
                       .padding(Edges::vertical(), 5)
                       .foregroundStyle(ShapeStyle::background())
                       .background(Capsule().fill(Color::primary()), Alignment::center()),
                   RoundedRectangle(4)
                       .fill(Color::sRGB(0.2, 0.4, 0.9))
                       .overlay(Image("checkmark").foregroundStyle(Color::white()),
                                Alignment::center())
                       .frame(15, 15),
                   Text("secondary").foregroundStyle(ShapeStyle::secondary()),
                   Image("mic").widgetAccentable(), Spacer(0)})
        .frame(FlexibleFrame::filling(Alignment::topLeading()));
}

TEST(LowContrast, NoneInAnyModeOrScheme) {
    const WidgetRenderer renderer;
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark})
        for (WidgetRenderingMode mode :
             {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
              WidgetRenderingMode::vibrant}) {
            SCOPED_TRACE(std::string(name(scheme)) + " " + name(mode));
            const WidgetPicture picture = renderer.render(
                solidShapes().node(), environmentFor(WidgetFamily::systemSmall, scheme, mode));
            const RGBA desktop =
                Palette(scheme, WidgetSettings{}.accentLight, WidgetSettings{}.accentDark)
                    .background();
            for (const LowContrast& low : lowContrast(picture.displayList, desktop))
                ADD_FAILURE() << name(low.kind) << " " << low.what << ": " << low.ratio << " < "
                              << low.needed;
        }
}

} // namespace
} // namespace platform::ui
