// The widgets' own trees moving between entries and drawn in the desktop's modes: what a person
// sees when a tick settles, and when the desktop tints or dims the widgets.
#include "platform/ui/render/ModeTint.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "views/QuickActionsView.h"
#include "views/SnapshotFixture.h"
#include "views/TodayView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using ui::WidgetFamily;

class WidgetTransition : public ::testing::Test {
protected:
    void SetUp() override {
        s.reminder("a", "Send the invoice", hour);
        s.reminder("b", "Book the dentist", 2 * hour);
        s.reminder("c", "Water the plants", 3 * hour);
        s.reminder("d", "Call the bank", 4 * hour);
    }
    // The entry at ten o'clock, `tickedAgo` ms after a tick of a (none: no tick).
    LarkspinEntry entry(std::optional<double> tickedAgo) {
        LarkspinEntry e = entryOf(s.build());
        if (tickedAgo)
            e.ticks = std::make_shared<const TickTable>(TickTable{{"a", tenOClock - *tickedAgo}});
        return e;
    }
    ui::WidgetPicture today(const LarkspinEntry& e) {
        const ui::Environment environment{WidgetFamily::systemSmall, ui::ColorScheme::light};
        return renderer.render(TodayView{e}.body(environment).node(), environment);
    }
    // The open layer around the first step that draws `text`, if any. It points into `list`,
    // which therefore cannot be a temporary.
    static const ui::PushLayer* layerAround(ui::DisplayList&&, std::string_view) = delete;
    static const ui::PushLayer* layerAround(const ui::DisplayList& list, std::string_view text) {
        const ui::PushLayer* open = nullptr;
        for (auto& item : list.items) {
            if (auto* push = std::get_if<ui::PushLayer>(&item)) open = push;
            if (std::holds_alternative<ui::PopLayer>(item)) open = nullptr;
            if (auto* t = std::get_if<ui::DrawText>(&item); t && t->text == text) return open;
        }
        return nullptr;
    }
    static std::vector<const ui::DrawText*> textsOf(const ui::DisplayList& list,
                                                    std::string_view text) {
        std::vector<const ui::DrawText*> found;
        for (auto& item : list.items)
            if (auto* t = std::get_if<ui::DrawText>(&item); t && t->text == text)
                found.push_back(t);
        return found;
    }

    SnapshotBuilder s;
    ui::WidgetRenderer renderer;
};

TEST_F(WidgetTransition, ASettlingTickFadesTheRowOutMovesTheOthersUpAndBringsTheNextIn) {
    // One second after the tick the row lingers; 3.05 s after it, it has gone.
    ui::WidgetPicture lingering = today(entry(1000)), settled = today(entry(3050));
    ui::EntryTransition transition = renderer.transition(lingering, settled);
    EXPECT_EQ(renderer.png(transition.at(0)), renderer.png(lingering));
    EXPECT_EQ(renderer.png(transition.at(1)), renderer.png(settled));

    // The leaving row fades, and is gone before the row below reaches its place; the fourth
    // reminder fades in only once the rows moving up have passed its place.
    const ui::DisplayList early = transition.at(0.05);
    const ui::PushLayer* leaving = layerAround(early, "Send the invoice");
    ASSERT_NE(leaving, nullptr) << "the leaving row is drawn as one layer";
    EXPECT_GT(leaving->opacity, 0.35);
    EXPECT_LT(leaving->opacity, 1);
    EXPECT_DOUBLE_EQ(leaving->scale, 1) << "rows only fade";
    ui::DisplayList half = transition.at(0.5);
    EXPECT_TRUE(textsOf(half, "Send the invoice").empty()) << "gone by the middle";
    EXPECT_TRUE(textsOf(half, "Call the bank").empty()) << "not yet where the others pass";
    const ui::DisplayList late = transition.at(0.99);
    const ui::PushLayer* joining = layerAround(late, "Call the bank");
    ASSERT_NE(joining, nullptr) << "the fourth reminder comes into view";
    EXPECT_GT(joining->opacity, 0);
    EXPECT_LT(joining->opacity, 1);

    // The second row moves up to the first row's place: halfway, it is halfway.
    auto before = textsOf(lingering.displayList, "Book the dentist");
    auto after = textsOf(settled.displayList, "Book the dentist");
    auto moving = textsOf(half, "Book the dentist");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_LT(after[0]->frame.y, before[0]->frame.y);
    EXPECT_NEAR(moving[0]->frame.y, (before[0]->frame.y + after[0]->frame.y) / 2, 1e-9);
    EXPECT_EQ(layerAround(half, "Book the dentist"), nullptr) << "a staying row does not fade";
}

TEST_F(WidgetTransition, ANewTickGrowsItsBoxFromFourTenthsAndFadesTheStrikeLineIn) {
    ui::WidgetPicture before = today(entry(std::nullopt)), ticked = today(entry(0));
    ui::DisplayList half = renderer.transition(before, ticked).at(0.5);
    std::vector<ui::PushLayer> layers;
    for (auto& item : half.items)
        if (auto* push = std::get_if<ui::PushLayer>(&item)) layers.push_back(*push);
    auto grown = std::find_if(layers.begin(), layers.end(), [](auto& l) { return l.scale < 1; });
    ASSERT_NE(grown, layers.end()) << "the filled box joins with its scale";
    EXPECT_NEAR(grown->scale, 0.7, 1e-9);
    EXPECT_NEAR(grown->opacity, 0.5, 1e-9);
    EXPECT_TRUE(grown->group) << "box and check mark as one";
    // The tick box sits at the row's leading edge, 2 points above it: the scale is about its
    // own centre, not the row's.
    const ui::LayoutBox* tick = ticked.layout.findComponent("Tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_NEAR(grown->anchor.x, 12 + tick->content.x + tick->content.width / 2, 1e-9);
    EXPECT_NEAR(grown->anchor.y, 12 + tick->content.y + tick->content.height / 2, 1e-9);
    // The strike line is a single capsule: it fades by its own colour, with no layer.
    const ui::FillShape* strike = nullptr;
    for (auto& item : half.items)
        if (auto* fill = std::get_if<ui::FillShape>(&item);
            fill && fill->shape.kind == ui::ShapePath::Kind::capsule)
            strike = fill;
    ASSERT_NE(strike, nullptr);
    EXPECT_NEAR(strike->color.a, 0.55 * 0.5, 1e-9) << "the secondary style at half";
}

TEST(WidgetModes, AccentedQuickActionsDrawTheirSymbolsInTheAccentAndCaptionsInTheTint) {
    ui::WidgetRenderer renderer;
    const ui::Environment environment = ui::environmentFor(
        WidgetFamily::systemMedium, ui::ColorScheme::dark, ui::WidgetRenderingMode::accented);
    ui::WidgetPicture picture =
        renderer.render(QuickActionsView{entryOf(nullptr)}.body(environment).node(), environment);
    ui::Raster raster = renderer.raster(picture, 2);
    int symbols = 0;
    for (auto& item : picture.displayList.items) {
        if (auto* symbol = std::get_if<ui::DrawSymbol>(&item)) {
            ++symbols;
            // The accent as it reads on the backdrop, at the primary style's opacity made
            // stronger (ink in one tint keeps at least half its strength).
            EXPECT_DOUBLE_EQ(symbol->color.a, 0.5 + 0.5 * 0.85) << symbol->symbol;
            // Its bluest pixel has the accent's hue: blue, green between red and blue.
            ui::RGBA best{0, 0, 0, 0};
            for (double y = symbol->frame.y; y < symbol->frame.maxY(); y += 0.5)
                for (double x = symbol->frame.x; x < symbol->frame.maxX(); x += 0.5)
                    if (ui::RGBA p = raster.at(x, y, 2); p.b > best.b) best = p;
            EXPECT_GT(best.b - best.r, 0.5) << symbol->symbol;
            EXPECT_GT(best.g, best.r) << symbol->symbol;
            EXPECT_LT(best.g, best.b) << symbol->symbol;
        }
        if (auto* text = std::get_if<ui::DrawText>(&item)) {
            EXPECT_EQ(text->color.r, 1) << "captions take the default tint";
            EXPECT_EQ(text->color.r, text->color.b);
        }
    }
    EXPECT_EQ(symbols, 3);
}

} // namespace
} // namespace larkspin
