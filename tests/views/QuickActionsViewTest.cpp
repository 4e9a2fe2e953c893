/*
 * Tests the QuickAction enum and QuickActionsView, which shows one button per action, each linked
 * into the app with the entry's key. actions renders the view for one widget family in light mode.
 * urls collects the Link targets in tree order, so the order of the buttons can be compared as
 * well as their targets.
 */
#include "views/QuickActionsView.h"
#include "views/QuickAction.h"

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
    // allCases sets the order the view draws the buttons in, which the ForEach ids below check
    // again.
    EXPECT_EQ(quickActions::allCases,
              (std::array{QuickAction::meeting, QuickAction::note, QuickAction::ramble}));
    EXPECT_EQ(rawValue(QuickAction::note), "note");
    EXPECT_EQ(symbol(QuickAction::meeting), "mic");
    EXPECT_EQ(symbol(QuickAction::note), "square.and.pencil");
    EXPECT_EQ(symbol(QuickAction::ramble), "waveform");
    EXPECT_EQ(quickActionFromRaw("ramble"), QuickAction::ramble);
    // An action hashes the same as its raw string.
    EXPECT_EQ(std::hash<QuickAction>{}(QuickAction::note), std::hash<std::string_view>{}("note"));
    // Parsing is exact: an empty string, the wrong case, a plural, a trailing space or an
    // unrelated name all give nullopt.
    for (const char* other : {"", "Meeting", "meetings", "note ", "event"})
        EXPECT_EQ(quickActionFromRaw(other), std::nullopt) << other;
}

TEST(QuickActionsView, OpensTheThreeActionsInOrderAtEitherSize) {
    // A null snapshot still shows all three actions, and the key "k+1" is percent-encoded as
    // "k%2B1" in every URL.
    LarkspinEntry entry = entryOf(nullptr, "today", "k+1");
    for (WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        SCOPED_TRACE(ui::name(family));
        ui::View tree = actions(entry, family);
        const ui::Node& root = *tree.node();
        EXPECT_EQ(root.component, "QuickActionsView");
        // There is no widget-wide URL, because each button is its own Link.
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

TEST(QuickActionsView, WordsRenameOnlyTheirButtonsAndGermanTranslates) {
    SnapshotBuilder s;
    // Only the "newNote" word is set, so only the note button is renamed.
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
