#include "views/QuickActionsView.h"
#include "views/QuickAction.h"
#include "views/Soft.h"

#include "SnapshotFixture.h"
#include "TreeQuery.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using ui::WidgetFamily;

ui::View actions(const LarkspinEntry& entry, WidgetFamily family) {
    return QuickActionsView{entry}.body(ui::Environment{family, ui::ColorScheme::light});
}

std::vector<std::string> urls(const ui::Node& root) {
    std::vector<std::string> found;
    for (const ui::Node* link : views(root, "Link"))
        found.push_back(link->as<ui::LinkValues>()->url);
    return found;
}

TEST(QuickAction, HasThreeCasesWithRawValuesAndSymbols) {
    EXPECT_EQ(quickActions::allCases,
              (std::array{QuickAction::meeting, QuickAction::note, QuickAction::ramble}));
    EXPECT_EQ(rawValue(QuickAction::note), "note");
    EXPECT_EQ(symbol(QuickAction::meeting), "mic");
    EXPECT_EQ(symbol(QuickAction::note), "square.and.pencil");
    EXPECT_EQ(symbol(QuickAction::ramble), "waveform");
    EXPECT_EQ(quickActionFromRaw("ramble"), QuickAction::ramble);
    EXPECT_EQ(std::hash<QuickAction>{}(QuickAction::note), std::hash<std::string_view>{}("note"));
    for (const char* other : {"", "Meeting", "meetings", "note ", "event"})
        EXPECT_EQ(quickActionFromRaw(other), std::nullopt) << other;
}

TEST(QuickActionsView, OpensTheThreeActionsInOrderAtEitherSize) {
    LarkspinEntry entry = entryOf(nullptr, "today", "k+1");
    for (WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        SCOPED_TRACE(ui::name(family));
        ui::View tree = actions(entry, family);
        const ui::Node& root = *tree.node();
        EXPECT_EQ(root.component, "QuickActionsView");
        EXPECT_EQ(root.modifier<ui::WidgetURL>(), nullptr);
        EXPECT_EQ(urls(root), (std::vector<std::string>{"larkspin://widget/meeting?key=k%2B1",
                                                        "larkspin://widget/note?key=k%2B1",
                                                        "larkspin://widget/ramble?key=k%2B1"}));
        EXPECT_EQ(texts(root), (std::vector<std::string>{"New Meeting", "New Note", "Ramble"}));
        EXPECT_EQ(components(root, "QuickActionButton").size(), 3u);
        EXPECT_EQ(views(root, "ForEach").at(0)->as<ui::ForEachValues>()->ids,
                  (std::vector<std::string>{"meeting", "note", "ramble"}));
    }
}

TEST(QuickActionsView, SmallStacksRowsAndMediumSetsTilesSideBySide) {
    LarkspinEntry entry = entryOf(nullptr);

    nlohmann::json small = json(actions(entry, WidgetFamily::systemSmall));
    EXPECT_EQ(small["view"], "VStack");
    EXPECT_EQ(small["spacing"], 6);
    const nlohmann::json& row = small["children"][0]["children"][0]["children"][0];
    EXPECT_EQ(row["view"], "HStack");
    EXPECT_EQ(row["spacing"], 8);
    EXPECT_EQ(row["children"][0]["symbol"], "mic");
    EXPECT_EQ(row["children"][2]["view"], "Spacer");
    EXPECT_EQ(row["modifiers"][0]["amount"], 10);
    EXPECT_EQ(row["modifiers"][1]["maxWidth"], "infinity");
    EXPECT_EQ(row["modifiers"][2]["view"]["cornerRadius"], 11);

    nlohmann::json medium = json(actions(entry, WidgetFamily::systemMedium));
    EXPECT_EQ(medium["view"], "HStack");
    EXPECT_EQ(medium["spacing"], 8);
    const nlohmann::json& tile = medium["children"][0]["children"][0]["children"][0];
    EXPECT_EQ(tile["view"], "VStack");
    EXPECT_EQ(tile["children"].size(), 2u);
    EXPECT_EQ(tile["modifiers"][0]["amount"], 6);
    EXPECT_EQ(tile["modifiers"][2]["view"]["cornerRadius"], 14);

    // The icon takes the accent tint; the caption shrinks to 80 percent on one line.
    ui::View tiles = actions(entry, WidgetFamily::systemMedium);
    const ui::Node& icon = *views(*tiles.node(), "Image").at(0);
    EXPECT_NE(icon.modifier<ui::WidgetAccentable>(), nullptr);
    EXPECT_EQ(icon.modifier<ui::FontModifier>()->font, ui::Font::system(24, ui::Weight::regular));
    EXPECT_EQ(icon.modifier<ui::FixedFrame>()->height, 28);
    const ui::Node& caption = *textNode(*tiles.node(), "New Note");
    EXPECT_EQ(caption.modifier<ui::MinimumScaleFactor>()->factor, 0.8);
    EXPECT_EQ(caption.modifier<ui::LineLimit>()->lines, 1);
    // The tiles' background is the shared soft colour.
    const ui::Node& tileNode = *views(*tiles.node(), "Link").at(0)->children.at(0);
    EXPECT_EQ(tileNode.modifier<ui::Background>()->view->modifier<ui::Fill>()->style,
              ui::ShapeStyle(soft()));
}

TEST(QuickActionsView, WordsRenameOnlyTheirButtonsAndGermanTranslates) {
    SnapshotBuilder s;
    s.word("newNote", "Jot");
    LarkspinEntry entry = entryOf(s.build());
    ui::View tree = actions(entry, WidgetFamily::systemMedium);
    EXPECT_EQ(texts(*tree.node()), (std::vector<std::string>{"New Meeting", "Jot", "Ramble"}));

    LarkspinEntry de = entryOf(nullptr, "today", "k", "de_DE");
    EXPECT_EQ(name(QuickAction::meeting, de), "Neues Meeting");
    EXPECT_EQ(name(QuickAction::ramble, de), "Drauflosreden");
}

} // namespace
} // namespace larkspin
