/*
 * Walks a view tree and collects its non-empty texts in the order they are stacked on screen:
 * backgrounds, the node, its children, then overlays. Each text is marked struck when an overlay
 * on its own node holds a thin shape.
 */
#include "preview/WidgetTexts.h"

#include <variant>

namespace preview {
namespace {

using namespace platform::ui;

// A line laid over a text crosses it out: a shape overlay at most 2 points high.
bool isStrikeLine(const Node& node) {
    // A shape counts only with a fixed height set to at most 2. A height of 1 qualifies, while a
    // height of 3 or an unset height does not.
    if (node.isShape()) {
        const FixedFrame* frame = node.modifier<FixedFrame>();
        return frame && frame->height && *frame->height <= 2;
    }
    // A node that is not a shape counts when any descendant is a strike line, so a line wrapped in
    // stacks still counts.
    for (const NodePtr& child : node.children)
        if (child && isStrikeLine(*child)) return true;
    return false;
}

bool crossedOut(const Node& node) {
    for (const Modifier& modifier : node.modifiers)
        if (auto* overlay = std::get_if<Overlay>(&modifier))
            if (overlay->view && isStrikeLine(*overlay->view)) return true;
    return false;
}

void collect(const Node& node, std::vector<WidgetText>& texts) {
    // An empty node is skipped together with its backgrounds and overlays.
    if (node.isEmpty()) return;
    for (const Modifier& modifier : node.modifiers)
        if (auto* background = std::get_if<Background>(&modifier))
            if (background->view) collect(*background->view, texts);
    if (const TextValues* text = node.as<TextValues>())
        if (!text->text.empty()) texts.push_back({text->text, crossedOut(node)});
    for (const NodePtr& child : node.children)
        if (child) collect(*child, texts);
    for (const Modifier& modifier : node.modifiers)
        if (auto* overlay = std::get_if<Overlay>(&modifier))
            if (overlay->view) collect(*overlay->view, texts);
}

} // namespace

std::vector<WidgetText> widgetTexts(const Node& root) {
    std::vector<WidgetText> texts;
    collect(root, texts);
    return texts;
}

} // namespace preview
