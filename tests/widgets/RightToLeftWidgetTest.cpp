// The widgets laid out right to left with the real renderer: what a reader of Arabic or Hebrew
// sees, and where their taps land.
#include "platform/ui/render/WidgetRenderer.h"
#include "views/QuickActionsView.h"
#include "views/SnapshotFixture.h"
#include "views/TodayView.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using ui::WidgetFamily;

// Layout frames are measured inside this margin, while hit regions are in widget coordinates,
// which is why `margin` is added or subtracted when switching between the two.
constexpr double margin = 12;
// Unlike the plain `Environment{family, scheme}`, this sets the rendering mode and a right-to-left
// layout direction.
const ui::Environment rtlMedium =
    ui::environmentFor(WidgetFamily::systemMedium, ui::ColorScheme::light,
                       ui::WidgetRenderingMode::fullColor, ui::LayoutDirection::rightToLeft);

class RightToLeftWidget : public ::testing::Test {
protected:
    // Builds the view for this environment, then renders it with the same environment, so the tree
    // and the layout agree on the direction.
    ui::WidgetPicture today(const LarkspinEntry& entry, const ui::Environment& environment) {
        return renderer.render(TodayView{entry}.body(environment).node(), environment);
    }

    ui::WidgetRenderer renderer;
    SnapshotBuilder s;
};

TEST_F(RightToLeftWidget, TheTickSquareTakesTheRightEdgeAndTheFlagTheLeft) {
    s.reminder("a", "Pay the rent", hour).flagged = true;
    s.reminder("b", "Water the plants", 2 * hour);
    ui::WidgetPicture picture = today(entryOf(s.build(), "today", "k", "he_IL"), rtlMedium);
    // Content width in layout coordinates: 344 − 2 × 12 = 320, the content's right edge.
    const double right = 344 - 2 * margin;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ui::LayoutBox* row = picture.layout.findComponent("ReminderRow", i);
        const ui::LayoutBox* tick = picture.layout.findComponent("Tick", i);
        ASSERT_TRUE(row && tick) << ui::dumpLayout(picture.layout);
        EXPECT_NEAR(row->frame().maxX(), right, 1e-6);
        EXPECT_NEAR(tick->content.maxX(), right, 1e-6) << ui::dumpLayout(picture.layout);
        // The tick's tap area stays 21 points wide when mirrored.
        EXPECT_DOUBLE_EQ(tick->content.width, 21);
    }
    const ui::LayoutBox* row = picture.layout.findComponent("ReminderRow");
    const ui::LayoutBox* title = picture.layout.findText("Pay the rent");
    const ui::LayoutBox* flag = picture.layout.findSymbol("flag.fill");
    ASSERT_TRUE(title && flag);
    // In right to left the trailing edge is on the left, so the flag starts where the row starts.
    EXPECT_NEAR(flag->frame().x, row->frame().x, 1e-6) << "the flag keeps the trailing edge";
    EXPECT_LT(flag->frame().maxX(), title->frame().x);
    EXPECT_LT(title->frame().maxX(), picture.layout.findComponent("Tick")->content.x)
        << "the title reads from the tick leftwards";

    // The heading: its title at the right, the count at the left.
    const ui::LayoutBox* heading = picture.layout.findComponent("Heading");
    // Two reminders are due, so the heading count reads "2".
    const ui::LayoutBox* count = picture.layout.findText("2");
    ASSERT_TRUE(heading && count) << ui::dumpLayout(picture.layout);
    EXPECT_NEAR(count->frame().x, heading->frame().x, 1e-6);
}

TEST_F(RightToLeftWidget, TapsLandWhereTheTickIsDrawn) {
    s.reminder("a", "Pay the rent", hour);
    ui::WidgetPicture picture = today(entryOf(s.build()), rtlMedium);
    const ui::LayoutBox* tick = picture.layout.findComponent("Tick");
    ASSERT_NE(tick, nullptr);
    // Adds the margin to turn the tick's layout position into widget coordinates, the space
    // `hitTest` works in.
    ui::Point middle{margin + tick->content.x + tick->content.width / 2,
                     margin + tick->content.y + tick->content.height / 2};
    // The tap lies within the last 21 points before the right margin: x > 344 − 12 − 21 = 311.
    EXPECT_GT(middle.x, 344 - margin - 21);
    auto hit = ui::hitTest(picture.hitRegions, middle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, ui::HitRegion::Kind::button);
    EXPECT_EQ(hit->intent.parameters,
              (std::vector<std::pair<std::string, std::string>>{{"id", "a"}}));
    // Where the tick is in a left-to-right widget, a tap ticks nothing.
    auto left = ui::hitTest(picture.hitRegions, {margin + 10, middle.y});
    EXPECT_FALSE(left && left->kind == ui::HitRegion::Kind::button);
}

TEST_F(RightToLeftWidget, OnlyTheSymbolsThePlatformFlipsAreDrawnMirrored) {
    s.reminder("a", "Pay the rent", hour).flagged = true;
    auto ticked = entryOf(s.build());
    // Ticked a second before the entry's time, so the filled box with its check mark is drawn.
    ticked.ticks = std::make_shared<const TickTable>(TickTable{{"a", tenOClock - 1000}});
    struct Case {
        ui::WidgetPicture picture;
        const char* symbol;
        bool mirrored;
    };
    const ui::Environment rtlSmall =
        ui::environmentFor(WidgetFamily::systemSmall, ui::ColorScheme::light,
                           ui::WidgetRenderingMode::fullColor, ui::LayoutDirection::rightToLeft);
    ui::Environment ltrSmall{WidgetFamily::systemSmall};
    ui::View actions = QuickActionsView{entryOf(s.build())}.body(rtlSmall);
    // Each case renders its own picture. The same QuickActions tree, drawn in both directions,
    // shows that mirroring follows the environment and the symbol, not the tree.
    Case cases[] = {
        {renderer.render(actions.node(), rtlSmall), "square.and.pencil", true},
        {renderer.render(actions.node(), rtlSmall), "mic", false},
        {renderer.render(actions.node(), ltrSmall), "square.and.pencil", false},
        {today(ticked, rtlSmall), "checkmark", false},
        {today(ticked, rtlSmall), "flag.fill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        int found = 0;
        for (const ui::DisplayItem& item : c.picture.displayList.items)
            if (auto* symbol = std::get_if<ui::DrawSymbol>(&item);
                symbol && symbol->symbol == c.symbol) {
                ++found;
                EXPECT_EQ(symbol->mirrored, c.mirrored);
            }
        // Exactly one match also confirms the symbol is drawn once, so the mirrored check is not
        // passing on an absent symbol.
        EXPECT_EQ(found, 1);
    }
}

} // namespace
} // namespace larkspin
