#pragma once
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/tree/Font.h"
#include "platform/ui/tree/Node.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// How one Text was set: the font it is drawn with (shrunk by minimumScaleFactor where needed),
// the width it wraps within and the lines it may take. The renderer sets it again with these.
struct TextBox {
    double pointSize = 13;
    Weight weight = Weight::regular;
    bool tabularDigits = false;
    TextAlignment alignment = TextAlignment::leading;
    std::optional<int> maxLines;
    std::optional<double> wrapWidth; // the width it was set within; none: one line per paragraph
    bool rightToLeft = false;        // the line's direction
    double firstBaseline = 0;
    int lines = 0;
    bool truncated = false;
    std::string shown; // as the measurer set it, when it says
};

// A symbol image: the font it is drawn in.
struct SymbolBox {
    double pointSize = 13;
    Weight weight = Weight::regular;
    double baseline = 0;
};

// The layout of one node, kept apart from the tree: where the node and each of its modifiers sit,
// in widget points with offsets applied (so frames are where things are drawn). `frames[i]` is the
// view after its modifier i (so frames.back() is the whole node and `content` the bare element).
// A box keeps the tree it was laid out from alive, so it can be read after the tree's last View is
// gone.
struct LayoutAttachment;
struct LayoutBox {
    NodePtr node;
    Rect content;
    std::vector<Rect> frames;
    std::vector<LayoutBox> children; // ForEach and stack children in tree order
    // The views of background and overlay modifiers, with the index of their modifier.
    std::vector<LayoutAttachment> attachments;
    std::optional<TextBox> text;
    std::optional<SymbolBox> symbol;

    Rect frame() const { return frames.empty() ? content : frames.back(); }
    // The frame of the view after modifier `i`, or the bare element for i < 0.
    Rect frameAfter(int i) const { return i < 0 ? content : frames[static_cast<std::size_t>(i)]; }

    // Searches in tree order (children, then attachments).
    const LayoutBox* findComponent(std::string_view component, int occurrence = 0) const;
    const LayoutBox* findText(std::string_view text, int occurrence = 0) const;
    const LayoutBox* findView(std::string_view viewName, int occurrence = 0) const;
    const LayoutBox* findSymbol(std::string_view symbol, int occurrence = 0) const;
};

// A named pair rather than std::pair: a pair of a type still being declared cannot be a member
// under clang with libstdc++.
struct LayoutAttachment {
    std::size_t modifier = 0;
    LayoutBox box;
};

// One line per node, indented by depth: the element, its component, its outer frame and, when it
// differs, its bare frame; texts with what was set. Numbers to two decimals.
std::string dumpLayout(const LayoutBox& root);

} // namespace platform::ui
