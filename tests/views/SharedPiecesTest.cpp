/*
 * Tests small views shared by several widgets: the list heading, the empty-state caption, the tick
 * button and the take-notes pill. Each one is rendered on its own with body() and checked through
 * TreeQuery for the texts, modifiers and actions it carries.
 */
#include "views/Heading.h"
#include "views/Nothing.h"
#include "views/TakeNotes.h"
#include "views/Tick.h"

#include "SnapshotFixture.h"
#include "TreeQuery.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;

TEST(Heading, ShowsOnlyAPositiveCountAtTheTrailingEdge) {
    // The count shows only when it is above zero. A missing, zero or negative count leaves just
    // the title.
    const std::pair<std::optional<std::int64_t>, std::vector<std::string>> cases[] = {
        {std::nullopt, {"A long title of a list"}},
        {0, {"A long title of a list"}},
        {-3, {"A long title of a list"}},
        {12, {"A long title of a list", "12"}},
    };
    for (const auto& [count, shown] : cases) {
        // -999 labels the case with no count in the trace output.
        SCOPED_TRACE(count.value_or(-999));
        ui::View tree = Heading{"A long title of a list", count}.body();
        EXPECT_EQ(texts(*tree.node()), shown);
    }

    // The count keeps its digits in line from one number to the next.
    ui::View heading = Heading{"Work", 12}.body();
    const ui::Node& count = *textNode(*heading.node(), "12");
    // Monospaced digits keep the count's width steady as it changes, and the title is held to one
    // line.
    EXPECT_NE(count.modifier<ui::MonospacedDigit>(), nullptr);
    EXPECT_EQ(textNode(*heading.node(), "Work")->modifier<ui::LineLimit>()->lines, 1);
}

TEST(Nothing, FillsItsRoomAndCentresTheCaption) {
    ui::View tree = Nothing{"Nothing due today"}.body();
    const ui::Node& node = *tree.node();
    EXPECT_EQ(node.component, "Nothing");
    EXPECT_EQ(node.as<ui::TextValues>()->text, "Nothing due today");
    EXPECT_EQ(node.modifier<ui::FontModifier>()->font, ui::Font::footnote());
    EXPECT_EQ(node.modifier<ui::MultilineTextAlignment>()->alignment, ui::TextAlignment::center);
    // With no line limit, a long caption can wrap inside the centred frame.
    EXPECT_EQ(node.modifier<ui::LineLimit>(), nullptr);
    const auto* frame = node.modifier<ui::FlexibleFrame>();
    ASSERT_NE(frame, nullptr);
    // An infinite maximum width and height make the caption take all the room it is given.
    EXPECT_EQ(frame->maxWidth, ui::infinity);
    EXPECT_EQ(frame->maxHeight, ui::infinity);
    EXPECT_EQ(frame->alignment, ui::Alignment::center());
}

// How the button and the pill look is in the golden files and the geometry tests; here, what
// they do.
TEST(Tick, RunsTheTickIntentForItsReminderAndShowsTheCheckMarkOnlyWhenOn) {
    SnapshotBuilder s;
    const WidgetReminder& reminder = s.reminder("r+1", "Anything");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        ui::View tick = Tick{reminder, on, ui::Color::red()}.body();
        const ui::Node& root = *tick.node();
        EXPECT_EQ(root.component, "Tick");
        const auto* button = root.as<ui::ButtonValues>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->intent.type, "TickReminderIntent");
        // The tick is a button, not a link. It runs TickReminderIntent with the reminder's id
        // passed unencoded, so "r+1" stays "r+1".
        EXPECT_EQ(button->intent.parameter("id"), "r+1");
        std::vector<std::string> symbols;
        for (const ui::Node* image : views(root, "Image"))
            symbols.push_back(image->as<ui::ImageValues>()->symbol);
        // Only the on state draws the checkmark; the off state draws no image at all.
        EXPECT_EQ(symbols, on ? std::vector<std::string>{"checkmark"} : std::vector<std::string>{});
    }
}

TEST(TakeNotes, ShowsItsWordsOnOneLine) {
    ui::View pill = TakeNotes{"Notizen machen"}.body();
    EXPECT_EQ(pill.node()->component, "TakeNotes");
    EXPECT_EQ(texts(*pill.node()), (std::vector<std::string>{"Notizen machen"}));
    EXPECT_EQ(pill.node()->modifier<ui::LineLimit>()->lines, 1);
}

} // namespace
} // namespace larkspin
