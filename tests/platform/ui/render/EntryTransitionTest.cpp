// The move between two entries' pictures, on small trees that say nothing of what they show.
#include "platform/ui/render/ContrastAudit.h"
#include "platform/ui/render/ModeTint.h"
#include "platform/ui/render/TransitionCurve.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

// Default environment for `draw`: the small family in the light scheme.
constexpr Environment small{WidgetFamily::systemSmall, ColorScheme::light};

// A list of bars, one per id, each identified by its id and fading when it joins or leaves.
View bars(std::initializer_list<const char*> ids) {
    // Each bar is paired with its id string, so the transition can match bars across two pictures
    // by id rather than by position.
    std::vector<std::pair<std::string, View>> children;
    for (const char* id : ids)
        children.emplace_back(id, RoundedRectangle(2)
                                      .fill(Color::sRGB(0.2, 0.4, 0.8))
                                      .frame(std::nullopt, 20)
                                      .transition(transitions::opacity()));
    // The spacer keeps the bars at the top, so a bar's y depends only on how many bars come before
    // it (20 high, 4 apart).
    return VStack(HorizontalAlignment::leading, 4, {ForEach(std::move(children)), Spacer(0)})
        .frame(FlexibleFrame::filling(Alignment::topLeading()));
}

// Returns the index-th bar in drawing order, or nullptr if there are fewer. Because of `&&`,
// `seen` counts only fills that are rounded rectangles with radius 2, so the white background fill
// is skipped.
const FillShape* barAt(const DisplayList& list, int index) {
    int seen = 0;
    for (auto& item : list.items)
        if (auto* fill = std::get_if<FillShape>(&item);
            fill && fill->shape.kind == ShapePath::Kind::roundedRectangle &&
            fill->shape.cornerRadius == 2 && seen++ == index)
            return fill;
    return nullptr;
}

// One renderer serves both the drawing of the pictures and the transition between them.
class Transitions : public ::testing::Test {
protected:
    WidgetPicture draw(const View& view, Environment environment = small) {
        return renderer.render(view.node(), environment);
    }
    WidgetRenderer renderer;
};

TEST_F(Transitions, TheEndsAreTheStillPicturesExactly) {
    WidgetPicture from = draw(bars({"a", "b", "c"})), to = draw(bars({"b", "c", "d"}));
    EntryTransition transition = renderer.transition(from, to);
    // Compared as encoded PNG bytes, the ends must be identical to the still pictures, and the
    // middle must differ from them.
    EXPECT_EQ(renderer.png(transition.at(0)), renderer.png(from));
    EXPECT_EQ(renderer.png(transition.at(1)), renderer.png(to));
    EXPECT_NE(renderer.png(transition.at(0.5)), renderer.png(to));
}

TEST_F(Transitions, IdentifiedViewsMoveToTheirNewFramesAndTheLeavingOneFades) {
    WidgetPicture from = draw(bars({"a", "b", "c"})), to = draw(bars({"b", "c"}));
    EntryTransition transition = renderer.transition(from, to);
    DisplayList half = transition.at(0.5);
    // b was second and is first: halfway, it is halfway up.
    const FillShape* oldB = barAt(from.displayList, 1);
    const FillShape* newB = barAt(to.displayList, 0);
    ASSERT_TRUE(oldB && newB);
    bool foundB = false, foundA = false;
    for (auto& item : half.items) {
        auto* fill = std::get_if<FillShape>(&item);
        if (!fill || fill->shape.cornerRadius != 2) continue;
        // Exact equality: at progress 0.5, b's y must be the plain mean of its old and new y.
        if (fill->shape.rect.y == (oldB->shape.rect.y + newB->shape.rect.y) / 2) {
            foundB = true;
            // b is in both pictures, so it never fades.
            EXPECT_DOUBLE_EQ(fill->color.a, 1);
        }
        // a stays where it was, half transparent.
        if (fill->shape.rect == barAt(from.displayList, 0)->shape.rect) {
            foundA = true;
            EXPECT_DOUBLE_EQ(fill->color.a, 0.5);
        }
    }
    EXPECT_TRUE(foundB) << "b moves halfway";
    EXPECT_TRUE(foundA) << "a fades where it was";
}

TEST_F(Transitions, AJoiningViewGrowsFromItsScaleAboutItsCentre) {
    // The outline is always drawn, while the fill and its check mark appear only when `on`, with a
    // transition that starts from scale 0.4.
    auto box = [](bool on) {
        return ZStack(Alignment::center(),
                      {RoundedRectangle(4).strokeBorder(Color::secondary(), 1.5),
                       on ? RoundedRectangle(4)
                                .fill(Color::accentColor())
                                .overlay(Image("checkmark")
                                             .font(Font::system(6, Weight::heavy))
                                             .foregroundStyle(Color::white()))
                                .transition(transitions::opacityScale(0.4))
                          : EmptyView()})
            .frame(15, 15)
            .frame(FlexibleFrame::filling(Alignment::center()));
    };
    WidgetPicture from = draw(box(false)), to = draw(box(true));
    EntryTransition transition = renderer.transition(from, to);
    // Each case matches scale = 0.4 + 0.6 × progress: 0.25 gives 0.55, 0.5 gives 0.7 and 0.75
    // gives 0.85. The layer's opacity equals the progress.
    const struct { double progress, scale; } cases[] = {{0.25, 0.55}, {0.5, 0.7}, {0.75, 0.85}};
    for (auto [progress, scale] : cases) {
        SCOPED_TRACE(progress);
        DisplayList moment = transition.at(progress);
        // The first PushLayer in the moment, the one the joining view is drawn in.
        auto layer = std::find_if(moment.items.begin(), moment.items.end(), [](auto& item) {
            return std::holds_alternative<PushLayer>(item);
        });
        ASSERT_NE(layer, moment.items.end());
        const PushLayer& push = std::get<PushLayer>(*layer);
        EXPECT_NEAR(push.scale, scale, 1e-9);
        EXPECT_NEAR(push.opacity, progress, 1e-9);
        EXPECT_TRUE(push.group) << "the fill and its check mark fade as one";
        // The widget's centre: the box is centred in the small widget.
        EXPECT_NEAR(push.anchor.x, 82, 1e-9);
        EXPECT_NEAR(push.anchor.y, 82, 1e-9);
        // Exactly one PopLayer, closing the one layer that was pushed.
        EXPECT_EQ(std::count_if(moment.items.begin(), moment.items.end(),
                                [](auto& item) { return std::holds_alternative<PopLayer>(item); }),
                  1);
    }
    // Drawn, the middle of the growing box is the accent at half strength over white.
    Raster raster = renderer.raster(transition.at(0.5), 2);
    RGBA middle = raster.at(82 - 3, 82 - 3, 2);
    EXPECT_NEAR(middle.b, 1, 0.02);
    EXPECT_NEAR(middle.r, 0.5, 0.05);
}

// Rows of one text each; the first leaves and the others move up over the place it leaves.
TEST_F(Transitions, ALeavingTextIsFadedBeforeAMovingTextReachesIt) {
    // One 20-high text per id, 2 apart, each identified by its id.
    auto rows = [](std::initializer_list<const char*> ids) {
        std::vector<std::pair<std::string, View>> children;
        for (const char* id : ids)
            children.emplace_back(id, Text(std::string("Row ") + id)
                                          .frame(std::nullopt, 20)
                                          .transition(transitions::opacity()));
        return VStack(HorizontalAlignment::leading, 2, {ForEach(std::move(children)), Spacer(0)})
            .frame(FlexibleFrame::filling(Alignment::topLeading()));
    };
    EntryTransition transition =
        renderer.transition(draw(rows({"a", "b", "c"})), draw(rows({"b", "c"})));
    // Strict comparisons, so frames that only touch do not overlap.
    auto overlap = [](Rect a, Rect b) {
        return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
    };
    // Progress runs from 0.02 to 0.98, leaving out the two ends.
    for (int step = 1; step < 50; ++step) {
        const double progress = step / 50.0;
        SCOPED_TRACE(progress);
        const DisplayList moment = transition.at(progress);
        const DrawText* leaving = nullptr;
        std::vector<const DrawText*> moving;
        for (auto& item : moment.items)
            if (auto* text = std::get_if<DrawText>(&item)) {
                if (text->text == "Row a")
                    leaving = text;
                else
                    moving.push_back(text);
            }
        if (step == 1) {
            // On the first step, "Row a" must still be there at more than 90% of 0.85.
            ASSERT_TRUE(leaving && leaving->color.a > 0.85 * 0.9) << "it fades, at first";
        }
        // Once the leaving text is no longer drawn, nothing can cover it.
        if (!leaving) continue;
        for (const DrawText* text : moving) {
            if (overlap(text->frame, leaving->frame)) {
                // Whenever a moving text overlaps it, the leaving text is down to 35% of 0.85
                // (about 0.30) at most.
                EXPECT_LE(leaving->color.a, 0.85 * 0.35 + 1e-9) << text->text;
            }
        }
    }
}

TEST_F(Transitions, ATextThatChangesCrossFadesWhereItMoves) {
    // Only the top padding moves the text, so old and new differ in their words and their y.
    auto count = [](const char* text, double top) {
        return Text(text)
            .padding(Edges::only(Edges::top), top)
            .frame(FlexibleFrame::filling(Alignment::topLeading()));
    };
    WidgetPicture from = draw(count("5", 0)), to = draw(count("4", 20));
    EntryTransition transition = renderer.transition(from, to);
    // The old text goes in the first half and the new comes in the second: never both readable.
    const struct {
        double progress;
        const char* shown;
        double y;
    } cases[] = {{0.25, "5", 12 + 5}, {0.75, "4", 12 + 15}};
    for (auto [progress, shown, y] : cases) {
        SCOPED_TRACE(progress);
        std::vector<const DrawText*> texts;
        DisplayList moment = transition.at(progress);
        for (auto& item : moment.items)
            if (auto* text = std::get_if<DrawText>(&item)) texts.push_back(text);
        // Exactly one text at each sample: the two are never drawn together.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, shown);
        EXPECT_NEAR(texts[0]->color.a, 0.85 / 2, 1e-9);
        EXPECT_NEAR(texts[0]->frame.y, y, 1e-9) << "on its way down";
    }
}

TEST(TransitionCurve, StartsAtRestEndsAtOneAndNeverOvershoots) {
    TransitionCurve curve;
    EXPECT_DOUBLE_EQ(curve.duration, 0.35);
    // Progress clamps to 0 before the start and to 1 from `duration` on.
    EXPECT_EQ(curve.progress(-1), 0);
    EXPECT_EQ(curve.progress(0), 0);
    EXPECT_EQ(curve.progress(0.35), 1);
    EXPECT_EQ(curve.progress(5), 1);
    double last = 0;
    // Across 100 samples the progress never falls and never passes 1.
    for (int i = 1; i <= 100; ++i) {
        double p = curve.progress(0.35 * i / 100);
        EXPECT_GE(p, last);
        EXPECT_LE(p, 1);
        last = p;
    }
    // Slow at the start, most of the way by the middle: a spring, not a straight line.
    EXPECT_LT(curve.progress(0.35 * 0.05), 0.05);
    EXPECT_GT(curve.progress(0.35 * 0.5), 0.75);
    // The first of 12 frames is at time 0 and the last at the full duration.
    EXPECT_DOUBLE_EQ(curve.frameTime(0, 12), 0);
    EXPECT_DOUBLE_EQ(curve.frameTime(11, 12), 0.35);
}

// The pixels of the middle of a view: what the modes turn its colour into.
class Modes : public Transitions {
protected:
    View content() {
        // Three 40 × 20 rectangles 4 apart, starting 12 in, have middles at y 22, 46 and 70 and at
        // x 32; those are the constants below.
        return VStack(HorizontalAlignment::leading, 4,
                      {Rectangle().fill(Color::orange()).frame(40, 20).widgetAccentable(),
                       Rectangle().fill(Color::sRGB(0.9, 0.1, 0.1)).frame(40, 20),
                       Rectangle().fill(Color::sRGB(0.1, 0.8, 0.2).opacity(0.5)).frame(40, 20),
                       Spacer(0)})
            .frame(FlexibleFrame::filling(Alignment::topLeading()))
            .containerBackground(ShapeStyle(Color::sRGB(1, 0.9, 0.2)));
    }
    Raster drawn(WidgetRenderingMode mode, ColorScheme scheme = ColorScheme::light) {
        return renderer.raster(
            draw(content(), environmentFor(WidgetFamily::systemSmall, scheme, mode)), 2);
    }
    static constexpr double x = 12 + 20;
    static constexpr double accentableY = 12 + 10, otherY = 12 + 34, halfY = 12 + 58;
};

TEST_F(Modes, FullColourKeepsTheColoursAndTheContainerBackground) {
    Raster raster = drawn(WidgetRenderingMode::fullColor);
    // The red keeps its 0.9, and the point (100, 140), below the rectangles, shows the yellow's
    // 0.9 green.
    EXPECT_NEAR(raster.at(x, otherY, 2).r, 0.9, 0.02);
    EXPECT_NEAR(raster.at(100, 140, 2).g, 0.9, 0.02) << "the widget's own background";
}

TEST_F(Modes, AccentedTintsAccentableViewsWithTheAccentAndTheRestWithOneTint) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(name(scheme));
        Raster raster = drawn(WidgetRenderingMode::accented, scheme);
        RGBA accentable = raster.at(x, accentableY, 2), other = raster.at(x, otherY, 2);
        // The accent's blue, as deep (or as light) as it takes to read as text on the backdrop.
        EXPECT_GT(accentable.b, accentable.g + 0.2);
        EXPECT_GT(accentable.g, accentable.r);
        // The accented colour must reach 4.5:1 against the backdrop in both schemes.
        EXPECT_GE(contrastRatio(accentable, raster.at(100, 140, 2)), 4.5);
        // The red rectangle takes the default tint, which is no colour at all.
        EXPECT_NEAR(other.r, other.g, 0.02);
        EXPECT_NEAR(other.g, other.b, 0.02);
        // The half-transparent one keeps its opacity: it lies between the tint and the backdrop.
        RGBA half = raster.at(x, halfY, 2), backdrop = raster.at(100, 140, 2);
        // At opacity 0.5, the pixel is the mean of the tint and the backdrop.
        EXPECT_NEAR(half.r, (other.r + backdrop.r) / 2, 0.03);
        // The yellow container background is the host's now, not the widget's.
        EXPECT_LT(backdrop.g - backdrop.b, 0.1);
    }
}

TEST_F(Modes, VibrantLeavesNoSaturatedPixelAndNoContainerBackground) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(name(scheme));
        Raster raster = drawn(WidgetRenderingMode::vibrant, scheme);
        // Every pixel's channels must lie within 0.02 of each other.
        for (const RGBA& p : raster.pixels) {
            const double high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
            ASSERT_LE(high - low, 0.02) << "a coloured pixel";
        }
        RGBA backdrop = raster.at(100, 140, 2);
        EXPECT_LT(backdrop.a, 1) << "the desktop shows through where the background was";
        // Each colour keeps its relative luminance, and so its contrast with any other.
        EXPECT_NEAR(raster.at(x, otherY, 2).r, greyOfSameLuminance({0.9, 0.1, 0.1, 1}).r, 0.01);
    }
}

} // namespace
} // namespace platform::ui
