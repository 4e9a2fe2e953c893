// Right to left: the leading edge is the right one, so everything that is placed by leading and
// trailing swaps sides, while sizes stay as they are.
#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

const FixedAdvanceTextMeasurer measurer; // characters 0.5 x the size wide, lines 1.2 x tall

// Gives the view the component name that `findComponent` looks up in the laid-out tree; every
// frame these tests check is found by such a tag.
View tag(View v, const char* name) {
    return std::move(v).component(name);
}

// One parameter case: `tree` is laid out in `room`, and `rightToLeft` lists the right-to-left
// frames of only some tagged views (the third case checks just "narrow"), while the reflection
// test covers every frame.
struct MirrorCase {
    const char* name;
    View tree;
    Size room;
    std::vector<std::pair<const char*, Rect>> rightToLeft; // component tag -> frame
};

// Lets gtest print a case by its name in failure messages and test names instead of the struct's
// raw bytes.
void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Each test below runs once for every case in the instantiation.
class RightToLeft : public testing::TestWithParam<MirrorCase> {};

TEST_P(RightToLeft, PlacesFromTheRightEdge) {
    const MirrorCase& c = GetParam();
    // Only the right-to-left layout is made here; the expected frames are absolute, within 1e-6,
    // and a mismatch prints the whole layout.
    LayoutBox root = layout(c.tree.node(), c.room, measurer, LayoutDirection::rightToLeft);
    for (auto& [name, rect] : c.rightToLeft) {
        const LayoutBox* box = root.findComponent(name);
        // ASSERT ends this case when the tag is missing, since `box` is dereferenced next.
        ASSERT_NE(box, nullptr) << name;
        Rect f = box->frame();
        EXPECT_NEAR(f.x, rect.x, 1e-6) << name << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.y, rect.y, 1e-6) << name << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.width, rect.width, 1e-6) << name << "\n" << dumpLayout(root);
        EXPECT_NEAR(f.height, rect.height, 1e-6) << name << "\n" << dumpLayout(root);
    }
}

// Every frame, the bare ones and attachments included, is the left-to-right one reflected in
// the room's middle: nothing is left behind in the left-to-right places.
void expectMirrored(const LayoutBox& ltr, const LayoutBox& rtl, double width) {
    // The sizes must match before the loop indexes both lists by the same `i`.
    ASSERT_EQ(ltr.frames.size(), rtl.frames.size());
    // Reflection about the room's middle: x becomes width − x − w, and y and size stay. Example: a
    // 30-wide frame at x 0 in a 100-wide room goes to 100 − 0 − 30 = 70.
    auto reflected = [width](Rect r) {
        return Rect{width - r.x - r.width, r.y, r.width, r.height};
    };
    auto same = [](Rect a, Rect b) {
        return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 &&
               std::abs(a.width - b.width) < 1e-6 && std::abs(a.height - b.height) < 1e-6;
    };
    EXPECT_TRUE(same(reflected(ltr.content), rtl.content));
    for (std::size_t i = 0; i < ltr.frames.size(); ++i)
        EXPECT_TRUE(same(reflected(ltr.frames[i]), rtl.frames[i])) << "modifier " << i;
    ASSERT_EQ(ltr.children.size(), rtl.children.size());
    for (std::size_t i = 0; i < ltr.children.size(); ++i)
        expectMirrored(ltr.children[i], rtl.children[i], width);
    ASSERT_EQ(ltr.attachments.size(), rtl.attachments.size());
    for (std::size_t i = 0; i < ltr.attachments.size(); ++i)
        expectMirrored(ltr.attachments[i].box, rtl.attachments[i].box, width);
}

TEST_P(RightToLeft, IsTheLeftToRightLayoutReflected) {
    const MirrorCase& c = GetParam();
    LayoutBox ltr = layout(c.tree.node(), c.room, measurer, LayoutDirection::leftToRight);
    // The same tree is laid out both ways in the same room, so any difference comes only from the
    // direction.
    LayoutBox rtl = layout(c.tree.node(), c.room, measurer, LayoutDirection::rightToLeft);
    expectMirrored(ltr, rtl, c.room.width);
}

// Worked numbers: in a 100-wide room, a 30-wide first child lands at 100 − 30 = 70. Leading
// padding of 6 makes a 16-wide box at 84. An 8-point leading badge on a card spanning 40 to 100
// sits at 92, with y = (20 − 8) / 2 = 6. An offset of 3 from x 90 gives 87. "Heading" at size 10
// is 7 × 5 = 35 wide and 12 tall, so it sits at 65.
INSTANTIATE_TEST_SUITE_P(
    Layout, RightToLeft,
    testing::Values(
        MirrorCase{"an HStack's first child takes the right edge",
                   HStack(VerticalAlignment::center, 0,
                          {tag(Rectangle().frame(30, 10), "first"), Spacer(0),
                           tag(Rectangle().frame(20, 10), "last")}),
                   {100, 10},
                   {{"first", {70, 0, 30, 10}}, {"last", {0, 0, 20, 10}}}},
        MirrorCase{"leading alignment in a VStack is the right edge, trailing the left",
                   VStack(HorizontalAlignment::leading, 0,
                          {tag(Rectangle().frame(40, 10), "wide"),
                           tag(Rectangle().frame(10, 10), "narrow")}),
                   {100, 100},
                   {{"wide", {60, 0, 40, 10}}, {"narrow", {90, 10, 10, 10}}}},
        MirrorCase{"a trailing-aligned VStack keeps its short child on the left",
                   VStack(HorizontalAlignment::trailing, 0,
                          {tag(Rectangle().frame(40, 10), "wide"),
                           tag(Rectangle().frame(10, 10), "narrow")}),
                   {100, 100},
                   {{"narrow", {60, 10, 10, 10}}}},
        MirrorCase{"leading padding is room on the right",
                   HStack(VerticalAlignment::top, 0,
                          {tag(Rectangle().frame(10, 10).padding(Edges::only(Edges::leading), 6),
                               "padded"),
                           Spacer(0)}),
                   {100, 10},
                   {{"padded", {84, 0, 16, 10}}}},
        MirrorCase{"a frame aligns its content to the leading (right) edge",
                   ZStack(Alignment::topLeading(), {tag(Rectangle().frame(10, 10), "inner")})
                       .frame(FlexibleFrame::filling(Alignment::topLeading())),
                   {100, 50},
                   {{"inner", {90, 0, 10, 10}}}},
        MirrorCase{"an overlay aligned to the leading edge sits on the right of its view",
                   ZStack(Alignment::topLeading(),
                          {tag(Rectangle().frame(60, 20).overlay(
                                   tag(Rectangle().frame(8, 8), "badge"), Alignment::leading()),
                               "card")}),
                   {100, 20},
                   {{"card", {40, 0, 60, 20}}, {"badge", {92, 6, 8, 8}}}},
        MirrorCase{"an offset towards the trailing edge moves left",
                   VStack(HorizontalAlignment::leading, 0,
                          {tag(Rectangle().frame(10, 10).offset(3, 4), "moved")}),
                   {100, 100},
                   {{"moved", {87, 4, 10, 10}}}},
        MirrorCase{"texts keep their size and move as a whole",
                   HStack(VerticalAlignment::firstTextBaseline, std::nullopt,
                          {tag(Text("Heading").font(Font::system(10)), "title"), Spacer(4),
                           tag(Text("12").font(Font::system(10)), "count")}),
                   {100, 20},
                   {{"title", {65, 0, 35, 12}}, {"count", {0, 0, 10, 12}}}}));

} // namespace
} // namespace platform::ui

namespace platform::ui {
namespace {

TEST(RightToLeftText, LinesLineUpWithTheRightEdge) {
    View text = Text("one two three four five six").font(Font::system(10));
    // Each pair is the alignment asked for and the one the text box must carry under right to
    // left: leading and trailing swap, and center stays.
    for (auto [given, drawn] : {std::pair{TextAlignment::leading, TextAlignment::trailing},
                                std::pair{TextAlignment::trailing, TextAlignment::leading},
                                std::pair{TextAlignment::center, TextAlignment::center}}) {
        View tree = text.multilineTextAlignment(given);
        // The 40-point room is far narrower than the 27-character string (135 points at size 10),
        // so it wraps and its alignment matters.
        LayoutBox root = layout(tree.node(), {40, 100}, measurer, LayoutDirection::rightToLeft);
        // The root box is the text itself; the check must pass before `root.text` is dereferenced.
        ASSERT_TRUE(root.text);
        EXPECT_EQ(root.text->alignment, drawn);
        EXPECT_GT(root.text->lines, 1);
        // Left to right, the alignment asked for is kept as it is.
        LayoutBox ltr = layout(tree.node(), {40, 100}, measurer, LayoutDirection::leftToRight);
        EXPECT_EQ(ltr.text->alignment, given);
    }
}

} // namespace
} // namespace platform::ui
