/*
 * Tests the Today view and its reminder rows as built view trees, without rendering. Each test
 * fills the fixture's SnapshotBuilder `s` and wraps the snapshot with `entryOf`, which fixes the
 * clock, zone and locale. It then builds `TodayView{entry}.body(...)` or a single `ReminderRow`
 * and inspects the resulting `ui::Node` tree through the TreeQuery helpers (`components`, `views`,
 * `texts`, `textNode`) or as parsed JSON. `ReminderRowTest` derives from `TodayViewTest`, so the
 * row tests share the same builder and the `twelve()` helper.
 */
#include "views/TodayView.h"
#include "views/ReminderRow.h"

#include "JsonQuery.h"
#include "SnapshotFixture.h"
#include "TreeQuery.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
using platform::ui::Color;
using platform::ui::ColorScheme;
using platform::ui::Environment;
using platform::ui::ShapeStyle;
using platform::ui::WidgetFamily;
namespace ui = platform::ui;

// Only the family and colour scheme are set; everything else in the environment keeps its default.
Environment at(WidgetFamily family, ColorScheme scheme = ColorScheme::light) {
    return Environment{family, scheme};
}

// Depends on the row's tree shape: child 1 of a row is its content, and child 0 of the content is
// the title line. Only verbatim texts are kept, so the localisable marks text, which
// `ShowsMarksInTheListColourAndTheFlag` shows is not verbatim, is left out. Rows with no title
// line would throw from `at`.
std::vector<std::string> rowTitles(const ui::Node& tree) {
    std::vector<std::string> titles;
    for (const ui::Node* row : components(tree, "ReminderRow")) {
        // The title is the only primary or secondary Text with a line limit on the title line.
        const ui::Node& content = *row->children.at(1);
        const ui::Node& titleLine = *content.children.at(0);
        for (const auto& child : titleLine.children)
            if (auto* text = child->as<ui::TextValues>(); text && text->verbatim)
                titles.push_back(text->text);
    }
    return titles;
}

// gtest builds a fresh fixture for each test, so every test starts with an empty builder `s`.
class TodayViewTest : public ::testing::Test {
protected:
    // Twelve reminders due earlier today, "r0" to "r11".
    SnapshotRef twelve() {
        // Each one is due an hour before the entry's ten o'clock, so all twelve are due today and
        // late, in insertion order r0 to r11.
        for (int i = 0; i < 12; ++i)
            s.reminder("r" + std::to_string(i), "Reminder " + std::to_string(i), -hour);
        return s.build();
    }
    SnapshotBuilder s;
};

// Runs the same entry through all three families, where only the row limit should change.
TEST_F(TodayViewTest, ShowsThreeRowsAtSmallAndMediumAndEightAtLargeUnderTheFullCount) {
    LarkspinEntry entry = entryOf(twelve());
    const std::pair<WidgetFamily, std::size_t> cases[] = {
        {WidgetFamily::systemSmall, 3},
        {WidgetFamily::systemMedium, 3},
        {WidgetFamily::systemLarge, 8},
    };
    for (auto [family, rows] : cases) {
        SCOPED_TRACE(ui::name(family));
        ui::View tree = TodayView{entry}.body(at(family));
        const ui::Node& root = *tree.node();
        EXPECT_EQ(root.component, "TodayView");
        ASSERT_EQ(components(root, "ReminderRow").size(), rows);
        EXPECT_EQ(rowTitles(root).front(), "Reminder 0");
        // The shown rows are the first `rows` reminders in order: at large, 8 rows end with
        // "Reminder 7".
        EXPECT_EQ(rowTitles(root).back(), "Reminder " + std::to_string(rows - 1));
        // The row list is identified by the reminders' ids.
        const ui::Node* forEach = views(root, "ForEach").at(0);
        // The ForEach is keyed by reminder id, not by title or position, so its first id is the
        // first reminder's id.
        EXPECT_EQ(forEach->as<ui::ForEachValues>()->ids.front(), "r0");
        // The heading counts all twelve.
        const ui::Node& heading = *components(root, "Heading").at(0);
        // The heading count is the total due, 12, not the number of rows shown.
        EXPECT_EQ(texts(heading), (std::vector<std::string>{"Today", "12"}));
    }
}

// The count is a localisable "%lld": formatted, it takes the locale's digits.
TEST_F(TodayViewTest, TheCountIsInTheLocalesDigits) {
    // One snapshot is shared by every case, so only the locale passed to `entryOf` differs between
    // them.
    const SnapshotRef snapshot = twelve();
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "12"}, {"de_DE", "12"}, {"ar_EG", "\u0661\u0662"}, {"fa_IR", "\u06F1\u06F2"}};
    for (auto [locale, digits] : cases) {
        SCOPED_TRACE(locale);
        ui::View tree =
            TodayView{entryOf(snapshot, "today", "k", locale)}.body(at(WidgetFamily::systemSmall));
        const ui::Node& heading = *components(*tree.node(), "Heading").at(0);
        // Asserting the size first keeps the `[1]` access in bounds when the count is missing.
        ASSERT_EQ(texts(heading).size(), 2u);
        EXPECT_EQ(texts(heading)[1], digits);
    }
}

TEST_F(TodayViewTest, LaysOutHeadingRowsAndSpacer) {
    s.reminder("a", "Send the invoice", -hour);
    LarkspinEntry entry = entryOf(s.build());
    // The tree is serialised to JSON, so the checks below read layout values by key.
    JsonQuery tree = json(TodayView{entry}.body(at(WidgetFamily::systemMedium)));

    EXPECT_EQ(tree["view"], "VStack");
    EXPECT_EQ(tree["alignment"], "leading");
    EXPECT_EQ(tree["spacing"], 0);
    ASSERT_EQ(tree["children"].size(), 3u);
    EXPECT_EQ(tree["children"][0]["component"], "Heading");
    // `back()` is the heading's outermost modifier: bottom padding of 5 that separates it from the
    // rows.
    EXPECT_EQ(tree["children"][0]["modifiers"].back()["name"], "padding");
    EXPECT_EQ(tree["children"][0]["modifiers"].back()["edges"], JsonQuery::parse(R"(["bottom"])"));
    EXPECT_EQ(tree["children"][0]["modifiers"].back()["amount"], 5);
    const JsonQuery& rows = tree["children"][1];
    EXPECT_EQ(rows["view"], "VStack");
    // The row stack spacing of 3 is the gap between rows that the geometry test measures after
    // rendering.
    EXPECT_EQ(rows["spacing"], 3);
    EXPECT_EQ(rows["children"][0]["view"], "ForEach");
    const JsonQuery& row = rows["children"][0]["children"][0];
    EXPECT_EQ(row["component"], "ReminderRow");
    EXPECT_EQ(row["modifiers"].back()["name"], "transition");
    EXPECT_EQ(tree["children"][2]["view"], "Spacer");
    // A zero minimum length lets the spacer collapse when the rows fill the widget.
    EXPECT_EQ(tree["children"][2]["minLength"], 0);
}

TEST_F(TodayViewTest, WithoutRowsShowsTheEmptyCaptionAndNoCount) {
    // No snapshot: "Open Larkspin", no count.
    {
        LarkspinEntry entry = entryOf(nullptr);
        const ui::View tree = TodayView{entry}.body(at(WidgetFamily::systemSmall));
        const ui::Node& root = *tree.node();
        // With no snapshot, the root holds only the heading and the "Nothing" component, with no
        // row stack and no trailing spacer.
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.children[1]->component, "Nothing");
        EXPECT_EQ(texts(root), (std::vector<std::string>{"Today", "Open Larkspin"}));
        // The trailing Spacer from the row layout is absent here, so the only remaining one sits
        // inside the heading.
        EXPECT_TRUE(views(root, "Spacer").size() == 1); // the heading's own spacer only
    }
    // A list with a count but every reminder done: the count derives to 0 and hides.
    {
        s.reminder("a", "Done already");
        // The place lists "a" with a stored count of 1. Because "a" is marked done below, the
        // count derives to 0.
        s.place("list:work", "Work", {"a"}, 1);
        LarkspinEntry entry = entryOf(s.build(), "list:work");
        // Replaces the empty done set that `entryOf` installs.
        entry.done = std::make_shared<const DoneSet>(DoneSet{"a"});
        const ui::View tree = TodayView{entry}.body(at(WidgetFamily::systemSmall));
        // The heading keeps the list's name but drops the count, and the caption is the list form
        // rather than "Open Larkspin".
        EXPECT_EQ(texts(*tree.node()), (std::vector<std::string>{"Work", "No Reminders"}));
    }
}

TEST_F(TodayViewTest, HeadingNamesTheShownListOrTodaysWord) {
    s.reminder("a", "Pay rent");
    s.place("list:home", "Home", {"a"}, 4);
    // Overrides the "today" word in the snapshot's word table; the heading should use this word
    // instead of its built-in string.
    s.word("today", "Heute!");
    SnapshotRef snapshot = s.build();

    // Captures the shared snapshot by reference and builds a fresh entry for each place, so only
    // the place id changes.
    auto heading = [&](std::string place) {
        LarkspinEntry entry = entryOf(snapshot, place);
        ui::View tree = TodayView{entry}.body(at(WidgetFamily::systemSmall));
        return texts(*components(*tree.node(), "Heading").at(0));
    };
    EXPECT_EQ(heading("list:home"), (std::vector<std::string>{"Home", "4"}));
    EXPECT_EQ(heading("today"), (std::vector<std::string>{"Heute!"}));
    // A list that left the snapshot: today's word.
    EXPECT_EQ(heading("list:gone"), (std::vector<std::string>{"Heute!"}));
}

TEST_F(TodayViewTest, SpeaksGermanThroughTheStringTable) {
    // An empty snapshot with the de_DE locale: both the heading and the empty caption come from
    // the German string table.
    LarkspinEntry entry = entryOf(s.build(), "today", "k", "de_DE");
    ui::View tree = TodayView{entry}.body(at(WidgetFamily::systemSmall));
    EXPECT_EQ(texts(*tree.node()), (std::vector<std::string>{"Heute", "Heute nichts fällig"}));
}

// Rows --------------------------------------------------------------------------------------

class ReminderRowTest : public TodayViewTest {
protected:
    // Builds the row straight from `reminders[index]`. This needs a non-null snapshot, and an
    // index past the end throws from `at`.
    ui::View row(const LarkspinEntry& entry, std::size_t index = 0,
                 ColorScheme scheme = ColorScheme::light) {
        return ReminderRow{entry.snapshot->reminders.at(index), entry, scheme}.body();
    }
    // Child 1 of the row is the content; its child 0 is the title line and its child 1 is the
    // detail line.
    static const ui::Node& detailLine(const ui::View& row) {
        return *row.node()->children.at(1)->children.at(1);
    }
};

TEST_F(ReminderRowTest, NamesTheListUnlessTheWidgetShowsOneListList) {
    s.reminder("a", "Draft the memo", -hour).list = s.text("Work");
    s.place("list:work", "Work", {"a"}, 1);
    s.place("smart:flagged", "Flagged", {"a"}, 1);
    SnapshotRef snapshot = s.build();

    auto names = [&](std::string place) {
        LarkspinEntry entry = entryOf(snapshot, place);
        return texts(detailLine(row(entry)));
    };
    // The reminder is due an hour before ten, so the en_US time reads 9:00 with a narrow no-break
    // space before AM.
    EXPECT_EQ(names("today"), (std::vector<std::string>{"Work", "9:00\u202fAM"}));
    // Only when the widget shows that same list is the list name dropped. Smart lists and lists
    // missing from the snapshot still name it.
    EXPECT_EQ(names("list:work"), (std::vector<std::string>{"9:00\u202fAM"}));
    EXPECT_EQ(names("smart:flagged"), (std::vector<std::string>{"Work", "9:00\u202fAM"}));
    EXPECT_EQ(names("list:gone"), (std::vector<std::string>{"Work", "9:00\u202fAM"}));

    LarkspinEntry entry = entryOf(snapshot);
    const ui::View tree = row(entry);
    const ui::Node& name = *detailLine(tree).children.at(0);
    // A priority of −1 makes the list name give way before the due text, which keeps the default
    // priority.
    EXPECT_EQ(name.modifier<ui::LayoutPriority>()->priority, -1);
    EXPECT_EQ(name.modifier<ui::ForegroundStyle>()->style, ShapeStyle::secondary());
}

TEST_F(ReminderRowTest, DrawsLateDueTextAndRepeatInRed) {
    // Rows below are fetched by index, which assumes reminders keep their insertion order: late,
    // later, yesterday, untimed.
    WidgetReminder& late = s.reminder("late", "Call the landlord", -hour);
    late.repeat = s.text("Weekly");
    WidgetReminder& later = s.reminder("later", "Book the dentist", hour);
    later.repeat = s.text("Daily");
    // Untimed, due yesterday: late from today on, shown with its day.
    WidgetReminder& yesterday = s.reminder("yesterday", "Water plants", -24 * hour);
    yesterday.timed = false;
    // Untimed, due today: not late, no due text.
    s.reminder("untimed", "Tidy up", 0).timed = false;
    LarkspinEntry entry = entryOf(s.build());

    const ui::View red = row(entry, 0);
    const ui::Node& lateDetail = detailLine(red);
    ASSERT_EQ(lateDetail.children.size(), 2u);
    const ui::Node& due = *lateDetail.children[0];
    EXPECT_EQ(due.as<ui::TextValues>()->text, "9:00\u202fAM");
    EXPECT_NE(due.modifier<ui::MonospacedDigit>(), nullptr);
    // Late due text is red, uses monospaced digits and keeps the default layout priority, so it is
    // the last detail to shrink.
    EXPECT_EQ(due.modifier<ui::ForegroundStyle>()->style, ShapeStyle(Color::red()));
    EXPECT_EQ(due.modifier<ui::LayoutPriority>(), nullptr);
    const ui::Node& repeat = *lateDetail.children[1];
    EXPECT_EQ(texts(repeat), (std::vector<std::string>{"Weekly"}));
    EXPECT_EQ(repeat.children[0]->as<ui::ImageValues>()->symbol, "repeat");
    EXPECT_EQ(repeat.modifier<ui::ForegroundStyle>()->style, ShapeStyle(Color::red()));
    // At −2 the repeat group sits below the list name's −1, so it is truncated first when the
    // detail line runs out of room.
    EXPECT_EQ(repeat.modifier<ui::LayoutPriority>()->priority, -2);

    const ui::View notLate = row(entry, 1);
    // A reminder due after ten is not late, so every detail child, both due text and repeat, stays
    // secondary.
    for (const auto& child : detailLine(notLate).children)
        EXPECT_EQ(child->modifier<ui::ForegroundStyle>()->style, ShapeStyle::secondary());

    const ui::View overdue = row(entry, 2);
    const ui::Node& day = *detailLine(overdue).children.at(0);
    // An untimed reminder from the day before shows its date, not a time, and is red because it is
    // late.
    EXPECT_EQ(day.as<ui::TextValues>()->text, "Dec 11");
    EXPECT_EQ(day.modifier<ui::ForegroundStyle>()->style, ShapeStyle(Color::red()));

    // No list, no due text, no repeat: an empty detail line, and the row keeps its height.
    const ui::View bare = row(entry, 3);
    // The untimed reminder due today has no list, due text or repeat, so its detail line has no
    // children.
    EXPECT_TRUE(detailLine(bare).children.empty());
    const auto* frame = bare.node()->modifier<ui::FixedFrame>();
    ASSERT_NE(frame, nullptr);
    // The fixed height, with no width and top alignment, keeps every row the same height even when
    // the detail line is empty.
    EXPECT_EQ(frame->height, ReminderRow::height);
    EXPECT_EQ(frame->width, std::nullopt);
    EXPECT_EQ(frame->alignment, ui::Alignment::top());
}

TEST_F(ReminderRowTest, LingersTickedAndStruckThrough) {
    s.reminder("a", "Send the invoice", -hour).color = s.texts({"#FF0000", "#00FF00"});
    s.reminder("b", "Book the dentist", -hour);
    LarkspinEntry entry = entryOf(s.build());
    // "a" was ticked two seconds ago: it lingers for one more second.
    entry.ticks = std::make_shared<const TickTable>(TickTable{{"a", tenOClock - 2000}});

    const ui::View ticked = row(entry, 0);
    const ui::Node& tick = *components(*ticked.node(), "Tick").at(0);
    EXPECT_EQ(tick.as<ui::ButtonValues>()->intent.type, "TickReminderIntent");
    // The tick button's intent carries the reminder's id as its only parameter, "a" here.
    EXPECT_EQ(tick.as<ui::ButtonValues>()->intent.parameter("id"), "a");
    const ui::Node& box = *tick.children.at(0);
    ASSERT_EQ(box.children.size(), 2u);
    const ui::Node& filled = *box.children[1];
    // In the light scheme the first of the two colour texts is used, so #FF0000 parses to sRGB(1,
    // 0, 0).
    EXPECT_EQ(filled.modifier<ui::Fill>()->style, ShapeStyle(Color::sRGB(1, 0, 0)));
    EXPECT_EQ(views(filled, "Image").at(0)->as<ui::ImageValues>()->symbol, "checkmark");
    EXPECT_EQ(filled.modifier<ui::Transition>()->kind, ui::Transition::Kind::opacityScale);
    // The filled square appears with an opacity-and-scale transition that starts at 0.4 of full
    // size.
    EXPECT_EQ(filled.modifier<ui::Transition>()->scale, 0.4);

    const ui::Node& title = *textNode(*ticked.node(), "Send the invoice");
    EXPECT_EQ(title.modifier<ui::ForegroundStyle>()->style, ShapeStyle::secondary());
    const ui::Node& strike = *title.modifier<ui::Overlay>()->view;
    EXPECT_EQ(title.modifier<ui::Overlay>()->alignment, ui::Alignment::leading());
    EXPECT_STREQ(strike.viewName(), "Capsule");
    EXPECT_EQ(strike.modifier<ui::FixedFrame>()->height, 1.5);
    // The strike line is a 1.5-point capsule laid over the title from its leading edge and nudged
    // down by 0.78.
    EXPECT_EQ(strike.modifier<ui::Offset>()->y, 0.78);

    // The dark scheme takes the second colour.
    const ui::View dark = row(entry, 0, ColorScheme::dark);
    const ui::Node& darkBox = *components(*dark.node(), "Tick").at(0)->children.at(0);
    // The dark scheme picks the second colour text, #00FF00, which parses to sRGB(0, 1, 0).
    EXPECT_EQ(darkBox.children[1]->modifier<ui::Fill>()->style, ShapeStyle(Color::sRGB(0, 1, 0)));

    // The other row: an empty box, a primary title and no strike line.
    const ui::View plain = row(entry, 1);
    // An unticked box holds only one child, where the ticked box has two.
    EXPECT_EQ(components(*plain.node(), "Tick").at(0)->children.at(0)->children.size(), 1u);
    const ui::Node& plainTitle = *textNode(*plain.node(), "Book the dentist");
    EXPECT_EQ(plainTitle.modifier<ui::ForegroundStyle>()->style, ShapeStyle::primary());
    // The overlay stays in place but holds an empty view, so ticked and unticked rows keep the
    // same modifier list.
    EXPECT_TRUE(plainTitle.modifier<ui::Overlay>()->view->isEmpty());
}

TEST_F(ReminderRowTest, ShowsMarksInTheListColourAndTheFlag) {
    WidgetReminder& r = s.reminder("a", "Taxes", -hour);
    r.marks = s.text("!!");
    r.flagged = true;
    r.color = s.texts({"#00FF00"});
    LarkspinEntry entry = entryOf(s.build());

    // One colour text: the same in the dark scheme.
    const ui::View tree = row(entry, 0, ColorScheme::dark);
    const ui::Node& titleLine = *tree.node()->children.at(1)->children.at(0);
    // The four children are the marks, the title, a spacer and the flag; the spacer pushes the
    // flag to the trailing edge.
    ASSERT_EQ(titleLine.children.size(), 4u);
    const auto* marks = titleLine.children[0]->as<ui::TextValues>();
    // The marks text gains a trailing space to separate it from the title.
    EXPECT_EQ(marks->text, "!! ");
    EXPECT_FALSE(marks->verbatim);
    EXPECT_EQ(titleLine.children[0]->modifier<ui::ForegroundStyle>()->style,
              ShapeStyle(Color::sRGB(0, 1, 0)));
    EXPECT_STREQ(titleLine.children[2]->viewName(), "Spacer");
    EXPECT_EQ(titleLine.children[3]->as<ui::ImageValues>()->symbol, "flag.fill");
    EXPECT_EQ(titleLine.children[3]->modifier<ui::ForegroundStyle>()->style,
              ShapeStyle(Color::orange()));
}

// Both a reminder with no colour texts and one whose only text is not valid hex get the accent
// colour.
TEST_F(ReminderRowTest, FallsBackToTheAccentColourWithoutColourTexts) {
    s.reminder("a", "Anything", -hour);
    s.reminder("b", "Broken", -hour).color = s.texts({"#nothex"});
    LarkspinEntry entry = entryOf(s.build());
    EXPECT_EQ((ReminderRow{entry.snapshot->reminders[0], entry}.listColour()),
              Color::accentColor());
    EXPECT_EQ((ReminderRow{entry.snapshot->reminders[1], entry}.listColour()),
              Color::accentColor());
}

} // namespace
} // namespace larkspin
