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
using nlohmann::json;

TEST(Heading, ShowsOnlyAPositiveCountAtTheTrailingEdge) {
    const std::pair<std::optional<std::int64_t>, std::vector<std::string>> cases[] = {
        {std::nullopt, {"A long title of a list"}},
        {0, {"A long title of a list"}},
        {-3, {"A long title of a list"}},
        {12, {"A long title of a list", "12"}},
    };
    for (const auto& [count, shown] : cases) {
        SCOPED_TRACE(count.value_or(-999));
        ui::View tree = Heading{"A long title of a list", count}.body();
        EXPECT_EQ(texts(*tree.node()), shown);
    }

    json tree = testing::json(Heading{"Work", 12}.body());
    EXPECT_EQ(tree["component"], "Heading");
    EXPECT_EQ(tree["view"], "HStack");
    EXPECT_EQ(tree["alignment"], "firstTextBaseline");
    EXPECT_TRUE(tree["modifiers"].empty());
    const json& children = tree["children"];
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]["text"], "Work");
    EXPECT_EQ(children[1]["view"], "Spacer");
    EXPECT_EQ(children[1]["minLength"], 4);
    EXPECT_EQ(children[2]["text"], "12");
    EXPECT_EQ(children[2]["verbatim"], false);

    ui::View heading = Heading{"Work", 12}.body();
    const ui::Node& count = *heading.node()->children.at(2);
    EXPECT_EQ(count.as<ui::TextValues>()->format, "%lld");
    EXPECT_EQ(count.modifier<ui::FontModifier>()->font,
              ui::Font::subheadline().weight(ui::Weight::semibold));
    EXPECT_NE(count.modifier<ui::MonospacedDigit>(), nullptr);
    EXPECT_EQ(count.modifier<ui::ForegroundStyle>()->style, ui::ShapeStyle::secondary());
    const ui::Node& title = *heading.node()->children.at(0);
    EXPECT_EQ(title.modifier<ui::LineLimit>()->lines, 1);
}

TEST(Nothing, FillsItsRoomAndCentresTheCaption) {
    ui::View tree = Nothing{"Nothing due today"}.body();
    const ui::Node& node = *tree.node();
    EXPECT_EQ(node.component, "Nothing");
    EXPECT_EQ(node.as<ui::TextValues>()->text, "Nothing due today");
    EXPECT_EQ(node.modifier<ui::FontModifier>()->font, ui::Font::footnote());
    EXPECT_EQ(node.modifier<ui::MultilineTextAlignment>()->alignment, ui::TextAlignment::center);
    EXPECT_EQ(node.modifier<ui::LineLimit>(), nullptr);
    const auto* frame = node.modifier<ui::FlexibleFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->maxWidth, ui::infinity);
    EXPECT_EQ(frame->maxHeight, ui::infinity);
    EXPECT_EQ(frame->alignment, ui::Alignment::center());
}

TEST(Tick, IsAPlainIntentButtonWithAnOutlinedBoxAndA21PointTapArea) {
    SnapshotBuilder s;
    const WidgetReminder& reminder = s.reminder("r+1", "Anything");

    json off = testing::json(Tick{reminder, false, ui::Color::accentColor()}.body());
    EXPECT_EQ(off["component"], "Tick");
    EXPECT_EQ(off["view"], "Button");
    EXPECT_EQ(off["intent"]["type"], "TickReminderIntent");
    EXPECT_EQ(off["intent"]["id"], "r+1");
    EXPECT_EQ(off["modifiers"][0]["name"], "buttonStyle");

    const json& label = off["children"][0];
    EXPECT_EQ(label["view"], "ZStack");
    const json& labelModifiers = label["modifiers"];
    ASSERT_EQ(labelModifiers.size(), 3u);
    EXPECT_EQ(labelModifiers[0]["name"], "frame");
    EXPECT_EQ(labelModifiers[0]["width"], 15);
    EXPECT_EQ(labelModifiers[0]["height"], 15);
    EXPECT_EQ(labelModifiers[1]["width"], 21);
    EXPECT_EQ(labelModifiers[1]["height"], 21);
    EXPECT_EQ(labelModifiers[2]["name"], "contentShape");

    ASSERT_EQ(label["children"].size(), 1u);
    const json& outline = label["children"][0];
    EXPECT_EQ(outline["view"], "RoundedRectangle");
    EXPECT_EQ(outline["cornerRadius"], 4);
    EXPECT_EQ(outline["style"], "continuous");
    EXPECT_EQ(outline["modifiers"][0]["name"], "strokeBorder");
    EXPECT_EQ(outline["modifiers"][0]["lineWidth"], 1.5);

    ui::View on = Tick{reminder, true, ui::Color::red()}.body();
    const ui::Node& box = *on.node()->children.at(0);
    ASSERT_EQ(box.children.size(), 2u);
    const ui::Node& filled = *box.children[1];
    EXPECT_EQ(filled.as<ui::RoundedRectangleValues>()->cornerRadius, 4);
    const ui::Node& check = *filled.modifier<ui::Overlay>()->view;
    EXPECT_EQ(check.as<ui::ImageValues>()->symbol, "checkmark");
    EXPECT_EQ(check.modifier<ui::FontModifier>()->font, ui::Font::system(8.7, ui::Weight::heavy));
    EXPECT_EQ(check.modifier<ui::ForegroundStyle>()->style, ui::ShapeStyle(ui::Color::white()));
}

TEST(TakeNotes, IsAnInvertedPill) {
    json pill = testing::json(TakeNotes{"Take Notes"}.body());
    EXPECT_EQ(pill["component"], "TakeNotes");
    EXPECT_EQ(pill["text"], "Take Notes");
    std::vector<std::string> names;
    for (const json& m : pill["modifiers"])
        names.push_back(m["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"font", "lineLimit", "padding", "padding",
                                               "foregroundStyle", "background"}));
    EXPECT_EQ(pill["modifiers"][2]["edges"], json::array({"leading", "trailing"}));
    EXPECT_EQ(pill["modifiers"][2]["amount"], 10);
    EXPECT_EQ(pill["modifiers"][3]["edges"], json::array({"top", "bottom"}));
    EXPECT_EQ(pill["modifiers"][3]["amount"], 5);
    EXPECT_EQ(pill["modifiers"][4]["style"], "background");
    EXPECT_EQ(pill["modifiers"][5]["view"]["view"], "Capsule");
}

} // namespace
} // namespace larkspin
