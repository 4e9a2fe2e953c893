// The widgets' views laid out and drawn with the real renderer (Inter through Pango): the
// geometry and colours a person sees.
#include "platform/ui/render/TextPlayer.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "views/ComingUpView.h"
#include "views/QuickActionsView.h"
#include "views/ReminderRow.h"
#include "views/SnapshotFixture.h"
#include "views/TakeNotes.h"
#include "views/Tick.h"
#include "views/TodayView.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using ui::WidgetFamily;

// Layout frames are relative to the content inside this margin; hit regions and raster coordinates
// include it.
constexpr double margin = 12;

class WidgetGeometry : public ::testing::Test {
protected:
    ui::WidgetPicture draw(const ui::View& content, WidgetFamily family,
                           ui::ColorScheme scheme = ui::ColorScheme::light) {
        // Renders at the family's size in the given scheme with every other environment setting at
        // its default.
        return renderer.render(content.node(), {family, scheme});
    }
    ui::WidgetPicture today(const LarkspinEntry& entry, WidgetFamily family,
                            ui::ColorScheme scheme = ui::ColorScheme::light) {
        // The view is built and rendered with the same family and scheme, so the tree and the
        // layout agree.
        return draw(TodayView{entry}.body({family, scheme}), family, scheme);
    }

    ui::WidgetRenderer renderer;
    SnapshotBuilder s;
};

TEST_F(WidgetGeometry, TodayRowsKeepTheirHeightWithTheTickSquare2PointsAboveEach) {
    s.reminder("a", "Send the invoice", -hour).list = s.text("Work");
    s.reminder("b", "Book the dentist", hour);
    s.reminder("c", "Water the plants", 2 * hour);
    ui::WidgetPicture picture = today(entryOf(s.build()), WidgetFamily::systemMedium);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ui::LayoutBox* row = picture.layout.findComponent("ReminderRow", i);
        const ui::LayoutBox* tick = picture.layout.findComponent("Tick", i);
        ASSERT_TRUE(row && tick) << ui::dumpLayout(picture.layout);
        // All three rows keep the fixed height, whether or not they have a list name or are late.
        EXPECT_DOUBLE_EQ(row->frame().height, ReminderRow::height);
        // The button's own square, before the row pulls it up.
        EXPECT_DOUBLE_EQ(tick->content.height, 21);
        // The tick's 21-point square starts 2 points above its row's top.
        EXPECT_DOUBLE_EQ(tick->content.y, row->frame().y - 2);
        if (i > 0) {
            const ui::LayoutBox* above = picture.layout.findComponent("ReminderRow", i - 1);
            // This 3-point gap matches the row stack spacing that `TodayViewTest` reads from the
            // tree.
            EXPECT_DOUBLE_EQ(row->frame().y - above->frame().maxY(), 3)
                << "rows are 3 points apart";
        }
    }
}

TEST_F(WidgetGeometry, ALongFlaggedTitleIsCutAndTheFlagKeepsTheTrailingEdge) {
    auto& r = s.reminder("a", "Prepare the quarterly planning document for the board", hour);
    r.flagged = true;
    ui::WidgetPicture picture = today(entryOf(s.build()), WidgetFamily::systemSmall);
    const ui::LayoutBox* row = picture.layout.findComponent("ReminderRow");
    const ui::LayoutBox* title =
        picture.layout.findText("Prepare the quarterly planning document for the board");
    const ui::LayoutBox* flag = picture.layout.findSymbol("flag.fill");
    ASSERT_TRUE(row && title && flag) << ui::dumpLayout(picture.layout);
    ASSERT_TRUE(title->text);
    EXPECT_TRUE(title->text->truncated);
    // A single line that reports truncation shows the title is cut rather than wrapped.
    EXPECT_EQ(title->text->lines, 1);
    // The flag ends on the row's trailing edge even when the title overflows.
    EXPECT_NEAR(flag->frame().maxX(), row->frame().maxX(), 1e-6);
    // The gap between the title's end and the flag is at least 4 and at most 12 points.
    EXPECT_GE(flag->frame().x - title->frame().maxX(), 4 - 1e-6);
    EXPECT_LE(flag->frame().x - title->frame().maxX(), 12)
        << "the title fills the row up to the flag";
}

TEST_F(WidgetGeometry, TheDetailLineGivesUpTheRepeatGroupFirstThenTheListName) {
    struct Case {
        const char* list;
        const char* repeat;
        bool listCut, repeatCut;
    };
    // The cases lengthen one text at a time. A long repeat is cut alone; when the list name is
    // long too, both are cut, the repeat first by its lower priority.
    const Case cases[] = {
        {"Work", "Weekly", false, false},
        {"Groceries", "Every second weekday of the month until the end of spring", false, true},
        {"Errands for the new flat, the garden, the car and the holidays in the mountains",
         "Every second weekday", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Each case uses its own builder, so the snapshot holds only this case's reminder.
        SnapshotBuilder b;
        auto& r = b.reminder("a", "Call the bank", hour);
        r.list = b.text(c.list);
        r.repeat = b.text(c.repeat);
        ui::WidgetPicture picture = today(entryOf(b.build()), WidgetFamily::systemMedium);
        const ui::LayoutBox* list = picture.layout.findText(c.list);
        const ui::LayoutBox* repeat = picture.layout.findText(c.repeat);
        ASSERT_TRUE(list && repeat) << ui::dumpLayout(picture.layout);
        // Starts at the list name but is replaced by the first Text on the same line to its right.
        const ui::LayoutBox* due = list; // the due text is the list name's next sibling
        // The loop has no bound of its own; the ASSERT stops it when the Text views run out before
        // a match.
        for (int i = 0;; ++i) {
            const ui::LayoutBox* text = picture.layout.findView("Text", i);
            ASSERT_NE(text, nullptr);
            if (text->frame().y == list->frame().y && text->frame().x > list->frame().x) {
                due = text;
                break;
            }
        }
        // The due text keeps the default priority, so it is never truncated while the list name
        // and repeat give way.
        EXPECT_FALSE(due->text->truncated) << "the due text keeps its room";
        EXPECT_EQ(list->text->truncated, c.listCut) << ui::dumpLayout(picture.layout);
        EXPECT_EQ(repeat->text->truncated, c.repeatCut) << ui::dumpLayout(picture.layout);
        // Even when cut, the repeat group ends inside the right margin, within a 1e−6 tolerance.
        EXPECT_LE(repeat->frame().maxX(), picture.size.width - margin + 1e-6)
            << ui::dumpLayout(picture.layout);
    }
}

TEST_F(WidgetGeometry, QuickActionsTilesShareTheWidthEqually) {
    ui::WidgetPicture picture =
        draw(QuickActionsView{entryOf(s.build())}.body({WidgetFamily::systemMedium}),
             WidgetFamily::systemMedium);
    // 344 − 24 = 320 points of content width for the three tiles and their two 8-point gaps.
    const double content = 344 - 2 * margin;
    double widths[3];
    for (int i = 0; i < 3; ++i) {
        const ui::LayoutBox* tile = picture.layout.findComponent("QuickActionButton", i);
        ASSERT_NE(tile, nullptr) << ui::dumpLayout(picture.layout);
        widths[i] = tile->frame().width;
        // 164 − 24 = 140: each tile fills the medium content height.
        EXPECT_DOUBLE_EQ(tile->frame().height, 164 - 2 * margin) << "tiles fill the height";
    }
    EXPECT_NEAR(widths[0], widths[1], 1e-6);
    EXPECT_NEAR(widths[1], widths[2], 1e-6);
    // Three equal tiles plus two 8-point gaps fill the 320 points exactly.
    EXPECT_NEAR(3 * widths[0] + 2 * 8, content, 1e-6);
    // Each tile is a link of its own.
    ASSERT_EQ(picture.hitRegions.size(), 3u);
    // Hit regions are in widget coordinates, so the second tile starts at the margin, plus one
    // tile width, plus one 8-point gap.
    EXPECT_NEAR(picture.hitRegions[1].rect.x, margin + widths[0] + 8, 1e-6);
}

TEST_F(WidgetGeometry, QuickActionsRowsShareTheHeightEquallyAtSmall) {
    ui::WidgetPicture picture =
        draw(QuickActionsView{entryOf(s.build())}.body({WidgetFamily::systemSmall}),
             WidgetFamily::systemSmall);
    for (int i = 0; i < 3; ++i) {
        const ui::LayoutBox* tile = picture.layout.findComponent("QuickActionButton", i);
        ASSERT_NE(tile, nullptr);
        // At small the tiles stack: three rows and two 6-point gaps share the 140-point height, so
        // each is (140 − 12) / 3 ≈ 42.67.
        EXPECT_NEAR(tile->frame().height, (140 - 2 * 6) / 3.0, 1e-6);
        EXPECT_DOUBLE_EQ(tile->frame().width, 140);
    }
}

TEST_F(WidgetGeometry, CompactComingUpPushesTheMeetingToTheBottom) {
    s.meeting("e1", "Design review", 30 * minute);
    ui::WidgetPicture picture =
        draw(ComingUpView{entryOf(s.build())}.body({WidgetFamily::systemSmall}),
             WidgetFamily::systemSmall);
    const ui::LayoutBox* title = picture.layout.findText("Design review");
    const ui::LayoutBox* heading = picture.layout.findComponent("Heading");
    ASSERT_TRUE(title && heading) << ui::dumpLayout(picture.layout);
    EXPECT_DOUBLE_EQ(heading->frame().y, 0) << "the heading stays at the top";
    // The span is the last line; it ends at the bottom of the content.
    const ui::LayoutBox* stack = picture.layout.findView("VStack");
    ASSERT_TRUE(stack && !stack->children.empty());
    // The VStack's last child ends at 140, the bottom of the small content area.
    EXPECT_NEAR(stack->children.back().frame().maxY(), 140, 1e-6) << ui::dumpLayout(picture.layout);
    // The title sits below 70, the content's midpoint, so the meeting is in the lower half.
    EXPECT_GT(title->frame().y, 70);
}

TEST_F(WidgetGeometry, TheInsideOfATickedBoxIsTheListColourInLightAndDark) {
    auto& r = s.reminder("a", "Send the invoice", hour);
    // Two colour texts: the first is used in light, the second in dark; #00CC00 parses to a green
    // of 0.8.
    r.color = s.texts({"#FF0000", "#00CC00"});
    LarkspinEntry entry = entryOf(s.build());
    entry.ticks = std::make_shared<const TickTable>(TickTable{{"a", tenOClock - 1000}});
    const std::pair<ui::ColorScheme, ui::RGBA> cases[] = {
        {ui::ColorScheme::light, {1, 0, 0, 1}},
        {ui::ColorScheme::dark, {0, 0.8, 0, 1}},
    };
    for (auto [scheme, expected] : cases) {
        SCOPED_TRACE(ui::name(scheme));
        ui::WidgetPicture picture = today(entry, WidgetFamily::systemSmall, scheme);
        const ui::LayoutBox* tick = picture.layout.findComponent("Tick");
        ASSERT_NE(tick, nullptr);
        // Rasterised at scale 2, so a point maps to two pixels and `at` takes the same scale.
        ui::Raster raster = renderer.raster(picture, 2);
        // 2.5 points inside the 15-point box's top-left corner: filled, clear of the check mark.
        ui::RGBA inside =
            raster.at(margin + tick->content.x + 3 + 2.5, margin + tick->content.y + 3 + 2.5, 2);
        EXPECT_NEAR(inside.r, expected.r, 0.02);
        EXPECT_NEAR(inside.g, expected.g, 0.02);
        EXPECT_NEAR(inside.b, expected.b, 0.02);
        EXPECT_NEAR(inside.a, 1, 0.02);
    }
}

// The first drawing step of a kind that `match` takes, or null.
template <class Step, class Match> const Step* stepOf(const ui::DisplayList& list, Match match) {
    // Scans the display list in drawing order and returns the first item that holds this
    // alternative and passes `match`.
    for (const ui::DisplayItem& item : list.items)
        if (auto* step = std::get_if<Step>(&item); step && match(*step)) return step;
    return nullptr;
}

TEST_F(WidgetGeometry, TheTakeNotesPillReadsInvertedAndHugsItsWords) {
    for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        SCOPED_TRACE(ui::name(scheme));
        ui::WidgetPicture picture =
            draw(TakeNotes{"Take Notes"}.body().frame(
                     ui::FlexibleFrame::filling(ui::Alignment::topLeading())),
                 WidgetFamily::systemSmall, scheme);
        const ui::DisplayList& list = picture.displayList;
        // The display list's first item is the widget background fill; its colour is the ground
        // the pill's words are checked against.
        const ui::RGBA ground = std::get<ui::FillShape>(list.items.at(0)).color;
        auto* words = stepOf<ui::DrawText>(list, [](auto& t) { return t.text == "Take Notes"; });
        auto* pill = stepOf<ui::FillShape>(
            list, [](auto& f) { return f.shape.kind == ui::ShapePath::Kind::capsule; });
        ASSERT_TRUE(words && pill) << ui::playText(list);
        EXPECT_EQ(words->color, ground) << "the words take the widget's background";
        EXPECT_NE(pill->color, ground);
        // The pill adds 10 points on each side of the words and 5 above and below: width + 20,
        // height + 10.
        EXPECT_NEAR(pill->shape.rect.x, words->frame.x - 10, 1e-6);
        EXPECT_NEAR(pill->shape.rect.width, words->frame.width + 20, 1e-6);
        EXPECT_NEAR(pill->shape.rect.y, words->frame.y - 5, 1e-6);
        EXPECT_NEAR(pill->shape.rect.height, words->frame.height + 10, 1e-6);
    }
}

TEST_F(WidgetGeometry, TheTickIsA15PointBoxCentredInA21PointTapArea) {
    const WidgetReminder& reminder = s.reminder("a", "Anything");
    ui::WidgetPicture picture = draw(Tick{reminder, false, ui::Color::red()}.body().frame(
                                         ui::FlexibleFrame::filling(ui::Alignment::topLeading())),
                                     WidgetFamily::systemSmall);
    ASSERT_EQ(picture.hitRegions.size(), 1u);
    const ui::Rect tap = picture.hitRegions[0].rect;
    // The tap area is 21 by 21 at the margin, in widget coordinates.
    EXPECT_EQ(tap, (ui::Rect{margin, margin, 21, 21}));
    auto* box = stepOf<ui::StrokeShapeBorder>(picture.displayList, [](auto&) { return true; });
    ASSERT_NE(box, nullptr) << ui::playText(picture.displayList);
    // The stroked box is inset (21 − 15) / 2 = 3 points on each side, so it is centred in the tap
    // area.
    EXPECT_EQ(box->shape.rect, (ui::Rect{margin + 3, margin + 3, 15, 15}));
    EXPECT_EQ(box->shape.cornerRadius, Tick::cornerRadius);
}

TEST_F(WidgetGeometry, TheHeadingCountKeepsTheTrailingEdge) {
    for (int i = 0; i < 12; ++i)
        s.reminder("r" + std::to_string(i), "Reminder", -hour);
    ui::WidgetPicture picture = today(entryOf(s.build()), WidgetFamily::systemMedium);
    const ui::LayoutBox* count = picture.layout.findText("12");
    ASSERT_NE(count, nullptr) << ui::dumpLayout(picture.layout);
    // The count ends at the content's right edge, 344 − 24 = 320, in layout coordinates.
    EXPECT_NEAR(count->frame().maxX(), 344 - 2 * margin, 1e-6);
}

} // namespace
} // namespace larkspin
