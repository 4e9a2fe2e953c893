/*
 * Tests ComingUpView, which shows upcoming meetings from a snapshot. comingUp renders the view for
 * one widget family in light mode into a node tree, and the TreeQuery and JsonQuery helpers look
 * inside it; widgetURL reads the tap target set on the root. The small family shows one meeting
 * and makes the whole widget open it. Medium and large show linked rows, as many as the family
 * allows. Empty captions, words from the snapshot and the locale change the text.
 */
#include "views/ComingUpView.h"
#include "views/MeetingRow.h"

#include "JsonQuery.h"
#include "SnapshotFixture.h"
#include "TreeQuery.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using ui::WidgetFamily;

ui::View comingUp(const LarkspinEntry& entry, WidgetFamily family) {
    return ComingUpView{entry}.body(ui::Environment{family, ui::ColorScheme::light});
}

std::optional<std::string> widgetURL(const ui::View& tree) {
    // Only the root node is checked; the result is nullopt when the root has no WidgetURL
    // modifier.
    if (auto* url = tree.node()->modifier<ui::WidgetURL>()) return url->url;
    return std::nullopt;
}

class ComingUpViewTest : public ::testing::Test {
protected:
    // Meetings "e0".."e(n-1)", an hour apart from 11:00, titled "Meeting 0".. .
    SnapshotRef meetings(int n) {
        // Meeting i starts (i + 1) hours after the entry's time, so with the entry at 10:00,
        // "Meeting 0" runs from 11:00 to 11:30.
        for (int i = 0; i < n; ++i)
            s.meeting("e" + std::to_string(i), "Meeting " + std::to_string(i), (i + 1) * hour,
                      30 * minute);
        return s.build();
    }
    SnapshotBuilder s;
};

TEST_F(ComingUpViewTest, CompactLayoutShowsTheFirstMeetingAndOpensItsEvent) {
    LarkspinEntry entry = entryOf(meetings(3));
    ui::View tree = comingUp(entry, WidgetFamily::systemSmall);
    const ui::Node& root = *tree.node();
    EXPECT_EQ(root.component, "ComingUpView");
    EXPECT_EQ(texts(root), (std::vector<std::string>{"Coming up", "Meeting 0",
                                                     "11:00\u202fAM – 11:30\u202fAM"}));
    // In the small layout the whole widget is one tap target that opens the first meeting's event,
    // so no Link views are built.
    EXPECT_EQ(widgetURL(tree), "larkspin://widget/event?event=e0&key=k");
    EXPECT_TRUE(views(root, "Link").empty());
    EXPECT_TRUE(components(root, "TakeNotes").empty()); // an hour away: not soon

    JsonQuery j = json(root);
    // The layout is read from the JSON form: 4 points between children, a Spacer as the second
    // child, and the third child limited to two lines.
    EXPECT_EQ(j["spacing"], 4);
    EXPECT_EQ(j["children"][1]["view"], "Spacer");
    EXPECT_EQ(j["children"][2]["modifiers"][1]["lines"], 2);
    const ui::Node& frame = root;
    // The small layout fills its frame and pins its content to the top leading corner.
    const auto* filling = frame.modifier<ui::FlexibleFrame>();
    ASSERT_NE(filling, nullptr);
    EXPECT_EQ(filling->alignment, ui::Alignment::topLeading());
}

TEST_F(ComingUpViewTest, CompactLayoutFallsBackToTheMeetingsLink) {
    s.noMeetings();
    LarkspinEntry entry = entryOf(s.build(), "today", "a+b");
    ui::View tree = comingUp(entry, WidgetFamily::systemSmall);
    // The key "a+b" reaches the URL percent-encoded as "a%2Bb", so the plus sign is not read as a
    // space.
    EXPECT_EQ(widgetURL(tree), "larkspin://widget/meetings?key=a%2Bb");
    EXPECT_EQ(texts(*tree.node()), (std::vector<std::string>{"Coming up", "No events today"}));
    EXPECT_EQ(components(*tree.node(), "Nothing").size(), 1u);
}

TEST_F(ComingUpViewTest, ShowsTakeNotesFromTenMinutesBefore) {
    // At 10 minutes this meeting is inside the take-notes window. The one at 2 hours is not, which
    // the medium rows below check one by one.
    s.meeting("soon", "Design review", 10 * minute);
    s.meeting("later", "Weekly sync", 2 * hour);
    LarkspinEntry entry = entryOf(s.build());

    ui::View compact = comingUp(entry, WidgetFamily::systemSmall);
    const auto pills = components(*compact.node(), "TakeNotes");
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(texts(*pills[0]), (std::vector<std::string>{"Take Notes"}));
    // In the compact layout the pill stands 2 points below the span.
    const auto* padding = std::get_if<ui::Padding>(&pills[0]->modifiers.back());
    ASSERT_NE(padding, nullptr);
    EXPECT_EQ(padding->amount, 2);
    EXPECT_EQ(padding->edges, ui::Edges::only(ui::Edges::top));

    ui::View list = comingUp(entry, WidgetFamily::systemMedium);
    const auto rows = components(*list.node(), "MeetingRow");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(components(*rows[0], "TakeNotes").size(), 1u);
    EXPECT_TRUE(components(*rows[1], "TakeNotes").empty());
    // Not padded in a row, and every row keeps its height.
    EXPECT_EQ(components(*rows[0], "TakeNotes")[0]->modifiers.size(), 6u);
    for (const ui::Node* row : rows)
        EXPECT_EQ(row->modifier<ui::FixedFrame>()->height, MeetingRow::height);
}

TEST_F(ComingUpViewTest, ListLayoutLinksEachRowAndTheRestToMeetings) {
    LarkspinEntry entry = entryOf(meetings(10));
    // Ten meetings is more than either family shows, so the counts are the family limits: 3 at
    // medium and 7 at large.
    const std::pair<WidgetFamily, std::size_t> cases[] = {
        {WidgetFamily::systemMedium, 3},
        {WidgetFamily::systemLarge, 7},
    };
    for (auto [family, shown] : cases) {
        SCOPED_TRACE(ui::name(family));
        ui::View tree = comingUp(entry, family);
        const ui::Node& root = *tree.node();
        // In the list layouts a tap outside any row opens the meetings screen, while each row
        // carries its own Link to its event.
        EXPECT_EQ(widgetURL(tree), "larkspin://widget/meetings?key=k");
        EXPECT_EQ(root.modifier<ui::FlexibleFrame>(), nullptr);
        const auto links = views(root, "Link");
        ASSERT_EQ(links.size(), shown);
        for (std::size_t i = 0; i < shown; ++i) {
            EXPECT_EQ(links[i]->as<ui::LinkValues>()->url,
                      "larkspin://widget/event?event=e" + std::to_string(i) + "&key=k");
            EXPECT_EQ(links[i]->children.at(0)->component, "MeetingRow");
        }
        const ui::Node& forEach = *views(root, "ForEach").at(0);
        // The ForEach is keyed by event id, so rows are identified by "e0" onward, not by
        // position.
        EXPECT_EQ(forEach.as<ui::ForEachValues>()->ids.front(), "e0");
        EXPECT_STREQ(root.children.back()->viewName(), "Spacer");
        EXPECT_EQ(root.children.front()->modifier<ui::Padding>()->amount, 6);
    }
    // Two meetings at medium: two rows and the trailing spacer.
    SnapshotBuilder two;
    two.meeting("a", "A", hour);
    two.meeting("b", "B", 2 * hour);
    LarkspinEntry few = entryOf(two.build());
    ui::View tree = comingUp(few, WidgetFamily::systemMedium);
    EXPECT_EQ(views(*tree.node(), "Link").size(), 2u);
    EXPECT_EQ(tree.node()->children.size(), 3u);
}

TEST_F(ComingUpViewTest, EmptyCaptionsSayWhyThereIsNothing) {
    auto caption = [](SnapshotRef snapshot, WidgetFamily family) {
        LarkspinEntry entry = entryOf(std::move(snapshot));
        ui::View tree = comingUp(entry, family);
        // Returns the first text of the Nothing component, which every empty case must build.
        return texts(*components(*tree.node(), "Nothing").at(0)).at(0);
    };
    for (WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemLarge}) {
        // Three states are checked in turn: no snapshot, a snapshot with no meetings added, and
        // one whose only meeting is over. The small and large families give the same captions.
        EXPECT_EQ(caption(nullptr, family), "Open Larkspin");
        EXPECT_EQ(caption(SnapshotBuilder().build(), family), "Connect a Calendar");
        SnapshotBuilder past;
        past.meeting("gone", "Stand-up", -2 * hour); // ended an hour ago
        EXPECT_EQ(caption(past.build(), family), "No events today");
    }
}

TEST_F(ComingUpViewTest, WordsAndGermanReplaceTheCaptions) {
    s.meeting("soon", "Design review", 5 * minute);
    s.word("comingUp", "Next");
    s.word("takeNotes", "Notes!");
    LarkspinEntry entry = entryOf(s.build());
    ui::View tree = comingUp(entry, WidgetFamily::systemMedium);
    // The builder's default meeting length gives the span 10:05 to 11:05. The pill shows because 5
    // minutes is inside the take-notes window. The words "Next" and "Notes!" replace their English
    // captions by key.
    EXPECT_EQ(texts(*tree.node()),
              (std::vector<std::string>{"Next", "Design review", "10:05\u202fAM – 11:05\u202fAM",
                                        "Notes!"}));

    SnapshotBuilder german;
    german.meeting("soon", "Design review", 5 * minute);
    german.meeting("morgen", "Planung", 24 * hour);
    LarkspinEntry de = entryOf(german.build(), "today", "k", "de_DE");
    ui::View deTree = comingUp(de, WidgetFamily::systemMedium);
    // In de_DE the times use the 24-hour clock with no AM/PM and the captions are German. The
    // meeting a day ahead gets a day prefix before its span.
    EXPECT_EQ(texts(*deTree.node()),
              (std::vector<std::string>{"Demnächst", "Design review", "10:05 – 11:05",
                                        "Notizen machen", "Planung", "Tomorrow, 10:00 – 11:00"}));
}

} // namespace
} // namespace larkspin
