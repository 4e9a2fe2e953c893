#pragma once
#include "platform/ui/layout/LayoutBox.h"
#include "platform/ui/render/PangoTextMeasurer.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// A text of a drawn picture that did not come out whole: cut with an ellipsis, drawn past its
// frame or the widget's edge, or with characters no font has.
struct AuditedText {
    std::string path;  // the view's place in the tree: "TodayView/VStack/ForEach[1]/.../Text[0]"
    std::string text;  // in full, as the view holds it
    double needed = 0; // the width it takes on one line
    double had = 0;    // the width it was given
    std::optional<int> lines; // the lines it may take, when limited
    bool truncated = false;
    bool clipped = false;
    bool scalesDown = false; // its view lets it shrink before it is cut (a minimum scale factor)
    int missingGlyphs = 0;
};

// The texts of laid-out content that were truncated, clipped or miss glyphs, in tree order.
// `layout` is in content coordinates; `widget` is the widget's size and `margin` where the content
// starts inside it.
std::vector<AuditedText> auditTexts(const LayoutBox& layout, Size widget, double margin,
                                    const PangoTextMeasurer& measurer);

} // namespace platform::ui
