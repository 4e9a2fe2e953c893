#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// Every character is 0.5 x the font size wide; lines are 1.2 x the size tall.
const FixedAdvanceTextMeasurer measurer;

LayoutBox laidOut(const View& v, Size size) {
    return layout(v.node(), size, measurer);
}

// The frames of tagged views in one tree, checked against a table.
struct FrameCase {
    const char* name;
    View tree;
    Size room;
    std::vector<std::pair<const char*, Rect>> expected; // component tag -> frame
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class Frames : public testing::TestWithParam<FrameCase> {};

TEST_P(Frames, AreWhereThePlatformPutsThem) {
    const FrameCase& c = GetParam();
    LayoutBox root = laidOut(c.tree, c.room);
    for (auto& [tag, rect] : c.expected) {
        const LayoutBox* box = root.findComponent(tag);
        ASSERT_NE(box, nullptr) << tag;
        Rect f = box->frame();
        EXPECT_NEAR(f.x, rect.x, 1e-6) << tag << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.y, rect.y, 1e-6) << tag << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.width, rect.width, 1e-6) << tag << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.height, rect.height, 1e-6) << tag << "\n" << dumpLayout(root);
    }
}

View tag(View v, const char* name) {
    return std::move(v).component(name);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Frames,
    testing::Values(
        FrameCase{"equally flexible children share the width equally",
                  HStack(VerticalAlignment::center, 0,
                         {tag(Rectangle(), "a"), tag(Rectangle(), "b"), tag(Rectangle(), "c")}),
                  {300, 100},
                  {{"a", {0, 0, 100, 100}}, {"b", {100, 0, 100, 100}}, {"c", {200, 0, 100, 100}}}},
        FrameCase{"stack spacing is taken off before sharing",
                  HStack(VerticalAlignment::center, 8,
                         {tag(Rectangle(), "a"), tag(Rectangle(), "b"), tag(Rectangle(), "c")}),
                  {316, 50},
                  {{"a", {0, 0, 100, 50}}, {"b", {108, 0, 100, 50}}, {"c", {216, 0, 100, 50}}}},
        FrameCase{"least flexible first: a capped child takes less and the rest goes on",
                  HStack(VerticalAlignment::center, 0,
                         {tag(Rectangle().frame(FlexibleFrame{.maxWidth = 100}), "capped"),
                          tag(Rectangle().frame(FlexibleFrame{.minWidth = 100}), "floored")}),
                  {150, 100},
                  {{"capped", {0, 0, 75, 100}}, {"floored", {75, 0, 100, 100}}}},
        FrameCase{"a spacer pushes to the far edge and keeps its minimum",
                  VStack(HorizontalAlignment::leading, 0,
                         {tag(Text("ab").frame(10, 10), "top"), Spacer(0),
                          tag(Text("cd").frame(10, 10), "bottom")}),
                  {50, 100},
                  {{"top", {0, 0, 10, 10}}, {"bottom", {0, 90, 10, 10}}}},
        FrameCase{
            "a text beside a spacer takes what the spacer's minimum leaves",
            HStack(VerticalAlignment::top, 0,
                   {tag(Text("aaaa bbbb cccc dddd").font(Font::system(10)).lineLimit(1), "text"),
                    Spacer(4), tag(Rectangle().frame(10, 10), "end")}),
            {100, 20},
            {{"text", {0, 0, 85, 12}}, {"end", {90, 0, 10, 10}}}},
        FrameCase{"fixed frames report their size and centre the child",
                  ZStack(Alignment::topLeading(),
                         {tag(Text("ab").frame(40, 30), "framed")}), // text is 10 x 12
                  {100, 100},
                  {{"framed", {0, 0, 40, 30}}}},
        FrameCase{
            "negative padding enlarges the offer and draws outside",
            VStack(HorizontalAlignment::leading, 0,
                   {tag(Rectangle().frame(21, 21).padding(Edges::only(Edges::top), -2), "tick"),
                    tag(Rectangle().frame(5, 5), "below")}),
            {100, 100},
            {{"tick", {0, 0, 21, 19}}, {"below", {0, 19, 5, 5}}}},
        FrameCase{
            "flexible frames with infinite maxima take the room offered",
            VStack(HorizontalAlignment::leading, 0,
                   {tag(Text("a").frame(FlexibleFrame::filling(Alignment::topLeading())), "fill"),
                    tag(Rectangle().frame(10, 20), "fixed")}),
            {140, 140},
            {{"fill", {0, 0, 140, 120}}, {"fixed", {0, 120, 10, 20}}}},
        FrameCase{"offset moves the drawing only",
                  VStack(HorizontalAlignment::leading, 0,
                         {tag(Rectangle().frame(10, 10).offset(3, 4), "moved"),
                          tag(Rectangle().frame(10, 10), "next")}),
                  {100, 100},
                  {{"moved", {3, 4, 10, 10}}, {"next", {0, 10, 10, 10}}}},
        FrameCase{"padding on chosen edges",
                  ZStack(Alignment::topLeading(), {tag(Rectangle()
                                                           .frame(10, 10)
                                                           .padding(Edges::horizontal(), 6)
                                                           .padding(Edges::only(Edges::bottom), 5),
                                                       "padded")}),
                  {100, 100},
                  {{"padded", {0, 0, 22, 15}}}}));

TEST(Layout, FirstTextBaselineLinesUpTextsOfDifferentSizesAndBottomsOfOthers) {
    // Baselines at 0.9 x the size: 9 for the 10 pt text, 18 for the 20 pt one.
    View row = HStack(VerticalAlignment::firstTextBaseline, 0,
                      {tag(Text("a").font(Font::system(10)), "small"),
                       tag(Text("b").font(Font::system(20)), "large"),
                       tag(Rectangle().frame(4, 4), "box")});
    LayoutBox root = laidOut(row, {200, 100});
    EXPECT_DOUBLE_EQ(root.findComponent("small")->frame().y, 9);
    EXPECT_DOUBLE_EQ(root.findComponent("large")->frame().y, 0);
    EXPECT_DOUBLE_EQ(root.findComponent("box")->frame().maxY(), 18);
    EXPECT_DOUBLE_EQ(root.frame().height, 24); // 18 above the line, 6 below
}

TEST(Layout, LowerPriorityGivesUpRoomFirst) {
    // Like a detail line: list name at -1, due text at 0, repeat group at -2, in 60 points.
    View line =
        HStack(VerticalAlignment::center, 6,
               {tag(Text("Groceries").layoutPriority(-1), "list"), tag(Text("10:00"), "due"),
                tag(Text("Weekly").layoutPriority(-2), "repeat")});
    struct Expect {
        double width, list, due, repeat;
    };
    for (Expect e : {Expect{200, 45, 25, 30}, Expect{100, 45, 25, 15}, Expect{50, 10, 25, 0}}) {
        LayoutBox root = laidOut(line.font(Font::system(10)).lineLimit(1), {e.width, 20});
        SCOPED_TRACE(dumpLayout(root));
        EXPECT_DOUBLE_EQ(root.findComponent("due")->frame().width, e.due);
        EXPECT_DOUBLE_EQ(root.findComponent("list")->frame().width, e.list);
        EXPECT_DOUBLE_EQ(root.findComponent("repeat")->frame().width, e.repeat);
    }
}

TEST(Layout, BackgroundAndOverlayTakeTheMainViewsSizeAndAlignment) {
    View pill =
        Text("Take Notes")
            .padding(Edges::horizontal(), 10)
            .background(tag(Capsule(), "capsule"))
            .overlay(tag(Capsule().frame(std::nullopt, 1.5), "strike"), Alignment::leading());
    LayoutBox root = laidOut(pill, {300, 100});
    Rect main = root.frame();
    EXPECT_DOUBLE_EQ(main.width, 85); // 10 characters at 6.5 plus 20
    EXPECT_EQ(root.findComponent("capsule")->frame(), main);
    Rect strike = root.findComponent("strike")->frame();
    EXPECT_DOUBLE_EQ(strike.width, main.width);
    EXPECT_DOUBLE_EQ(strike.height, 1.5);
    EXPECT_DOUBLE_EQ(strike.y, main.y + (main.height - 1.5) / 2);
}

TEST(Layout, TextWrapsWithinItsLineLimitThenCutsWithAnEllipsis) {
    struct Case {
        std::optional<int> limit;
        double width;
        const char* shown;
        bool truncated;
    };
    for (Case c :
         {Case{std::nullopt, 60, "one two\nthree four", false}, Case{1, 60, "one two thr…", true},
          Case{2, 35, "one two\nthree …", true}, Case{1, 200, "one two three four", false}}) {
        LayoutBox root = laidOut(
            Text("one two three four").font(Font::system(10)).lineLimit(c.limit), {c.width, 100});
        ASSERT_TRUE(root.text);
        EXPECT_EQ(root.text->shown, c.shown) << c.width;
        EXPECT_EQ(root.text->truncated, c.truncated);
        EXPECT_LE(root.frame().width, c.width);
    }
}

TEST(Layout, MinimumScaleFactorShrinksBeforeCutting) {
    // 10 characters at 10 pt are 50 wide.
    auto set = [](double width) {
        return laidOut(
            Text("New Meetin").font(Font::system(10)).lineLimit(1).minimumScaleFactor(0.8),
            {width, 20});
    };
    LayoutBox fits = set(50);
    EXPECT_DOUBLE_EQ(fits.text->pointSize, 10);
    LayoutBox shrinks = set(45);
    EXPECT_FALSE(shrinks.text->truncated);
    EXPECT_LT(shrinks.text->pointSize, 10);
    EXPECT_GE(shrinks.text->pointSize, 8);
    LayoutBox cut = set(30);
    EXPECT_TRUE(cut.text->truncated);
    EXPECT_DOUBLE_EQ(cut.text->pointSize, 8);
}

TEST(Layout, TextStylesAndNearestFontWin) {
    View v = VStack(HorizontalAlignment::leading, 0,
                    {tag(Text("a"), "inherits"), tag(Text("b").font(Font::caption2()), "own")})
                 .font(Font::headline());
    LayoutBox root = laidOut(v, {100, 100});
    EXPECT_EQ(root.findComponent("inherits")->text->pointSize, 13);
    EXPECT_EQ(root.findComponent("inherits")->text->weight, Weight::bold);
    EXPECT_EQ(root.findComponent("own")->text->pointSize, 10);
    EXPECT_EQ(root.findComponent("own")->text->weight, Weight::medium);
}

TEST(Layout, DefaultSpacingIsEightExceptBesideSpacersAndBetweenStackedTexts) {
    View h = HStack(VerticalAlignment::center, std::nullopt,
                    {tag(Rectangle().frame(10, 10), "a"), tag(Rectangle().frame(10, 10), "b"),
                     Spacer(4), tag(Rectangle().frame(10, 10), "c")});
    LayoutBox row = laidOut(h, {100, 10});
    EXPECT_DOUBLE_EQ(row.findComponent("b")->frame().x, 18);
    EXPECT_DOUBLE_EQ(row.findComponent("c")->frame().x, 90);
    View v = VStack(HorizontalAlignment::leading, std::nullopt,
                    {tag(Text("a"), "one"), tag(Text("b"), "two")});
    LayoutBox column = laidOut(v, {100, 100});
    EXPECT_DOUBLE_EQ(column.findComponent("two")->frame().y, 13 * 1.2 + 4);
}

TEST(Layout, ForEachChildrenAreLaidOutAsTheStacksOwn) {
    std::vector<std::string> ids{"x", "y"};
    View v =
        VStack(HorizontalAlignment::leading, 3,
               {ForEach(
                    ids, [](auto& id) { return id; },
                    [](auto& id) { return tag(Rectangle().frame(10, 33), id == "x" ? "x" : "y"); }),
                Spacer(0)});
    LayoutBox root = laidOut(v, {100, 100});
    EXPECT_DOUBLE_EQ(root.findComponent("y")->frame().y, 36);
    const LayoutBox* group = root.findView("ForEach");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->children.size(), 2u);
    EXPECT_DOUBLE_EQ(group->frame().height, 69);
}

TEST(Layout, DumpShowsEveryNodeWithItsFrame) {
    View v = VStack(HorizontalAlignment::leading, 0,
                    {Text("hi").font(Font::system(10)), Rectangle().frame(4, 4)})
                 .component("Demo");
    EXPECT_EQ(dumpLayout(laidOut(v, {50, 50})), "VStack <Demo> (0, 0, 10 x 16)\n"
                                                "  Text (0, 0, 10 x 12) \"hi\" 10pt\n"
                                                "  Rectangle (0, 12, 4 x 4)\n");
}

TEST(Layout, BoxesKeepTheTreeTheyWereLaidOutFromAlive) {
    // The tree is a temporary: only the boxes hold it once layout returns.
    std::weak_ptr<const Node> tree;
    LayoutBox root = [&] {
        View v = HStack(VerticalAlignment::center, 0,
                        {Text("kept").font(Font::system(10)), Rectangle().frame(4, 4)});
        tree = v.node();
        return laidOut(v, {50, 50});
    }();
    EXPECT_FALSE(tree.expired());
    LayoutBox text = root.children.front(); // a copied box holds the tree on its own too
    root = LayoutBox{};
    EXPECT_FALSE(tree.expired());
    EXPECT_EQ(dumpLayout(text), "Text (0, 0, 20 x 12) \"kept\" 10pt\n");
    text = LayoutBox{};
    EXPECT_TRUE(tree.expired());
}

} // namespace
} // namespace platform::ui
