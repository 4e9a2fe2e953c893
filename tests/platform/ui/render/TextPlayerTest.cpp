/*
 * Checks playText, which writes a DisplayList as text: the size first, then one line per item.
 * Numbers are rounded to at most two decimals (12.004 gives 12, 20.333333 gives 20.33, 40.126
 * gives 40.13). Colours become #rrggbbaa, and text is quoted with its quotes and newlines escaped.
 * Items between a push and its pop are indented two spaces, up to "end clip" or "end layer".
 */
#include "platform/ui/render/TextPlayer.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(TextPlayer, WritesOneLineAStepRoundedWithClipsAndLayersIndented) {
    DisplayList list;
    list.size = {164, 164};
    list.items = {
        FillShape{{ShapePath::Kind::roundedRectangle, {0, 0, 164, 164}, 22, true}, {1, 1, 1, 1}},
        PushClip{{ShapePath::Kind::capsule, {12.004, 12, 140, 20.333333}, 0, false}},
        DrawText{{12, 12.5, 40.126, 15.75},
                 "Say \"hi\"\nthen go",
                 13,
                 Weight::semibold,
                 true,
                 100,
                 1,
                 TextAlignment::center,
                 {0, 0, 0, 0.5}},
        PopClip{},
        PushLayer{0.5, 0.4, {20, 20}, {10, 10, 20, 20}, true},
        StrokeShapeBorder{{ShapePath::Kind::rectangle, {-0.001, 0, 15, 15}}, 1.5, {1, 0, 0, 1}},
        DrawSymbol{{3, 3, 9, 9}, "checkmark", 8.7, Weight::heavy, {1, 1, 1, 1}},
        PopLayer{},
    };
    // Alpha 0.5 is 127.5, which rounds to 0x80; -0.001 rounds to a plain 0, with no minus sign.
    EXPECT_EQ(playText(list),
              "size 164 x 164\n"
              "fill roundedRectangle r22 (0, 0, 164 x 164) #ffffffff\n"
              "clip capsule circular (12, 12, 140 x 20.33)\n"
              "  text (12, 12.5, 40.13 x 15.75) 13pt semibold tabular wrap 100 lines 1 center "
              "#00000080 \"Say \\\"hi\\\"\\nthen go\"\n"
              "end clip\n"
              "layer (10, 10, 20 x 20) opacity 0.5 scale 0.4 about (20, 20) group\n"
              "  stroke rectangle (0, 0, 15 x 15) width 1.5 #ff0000ff\n"
              "  symbol (3, 3, 9 x 9) 8.7pt heavy #ffffffff \"checkmark\"\n"
              "end layer\n");
}

} // namespace
} // namespace platform::ui
