#include "platform/ui/layout/LayoutBox.h"
#include "platform/ui/layout/GeometryText.h"

#include <functional>

namespace platform::ui {

namespace {

const LayoutBox* search(const LayoutBox& box, const std::function<bool(const LayoutBox&)>& match,
                        int& occurrence) {
    if (match(box) && occurrence-- == 0) return &box;
    for (auto& child : box.children)
        if (auto* found = search(child, match, occurrence)) return found;
    for (auto& [index, attachment] : box.attachments)
        if (auto* found = search(attachment, match, occurrence)) return found;
    return nullptr;
}

void dump(const LayoutBox& box, int depth, std::string& out, const char* role) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += role;
    out += box.node ? box.node->viewName() : "?";
    if (box.node && !box.node->component.empty()) out += " <" + box.node->component + ">";
    out += " " + rectText(box.frame());
    if (box.frame() != box.content) out += " content " + rectText(box.content);
    if (box.text) {
        out += " \"" +
               (box.text->shown.empty() && box.node ? std::get<TextValues>(box.node->element).text
                                                    : box.text->shown) +
               "\"";
        out += " " + pointsText(box.text->pointSize) + "pt";
        if (box.text->truncated) out += " truncated";
    }
    if (box.symbol)
        out += " " + std::get<ImageValues>(box.node->element).symbol + " " +
               pointsText(box.symbol->pointSize) + "pt";
    out += '\n';
    for (auto& [index, attachment] : box.attachments) {
        bool overlay = std::holds_alternative<Overlay>(box.node->modifiers[index]);
        dump(attachment, depth + 1, out, overlay ? "overlay: " : "background: ");
    }
    for (auto& child : box.children)
        dump(child, depth + 1, out, "");
}

} // namespace

const LayoutBox* LayoutBox::findComponent(std::string_view component, int occurrence) const {
    return search(
        *this, [&](const LayoutBox& b) { return b.node && b.node->component == component; },
        occurrence);
}

const LayoutBox* LayoutBox::findText(std::string_view text, int occurrence) const {
    return search(
        *this,
        [&](const LayoutBox& b) {
            auto* t = b.node ? b.node->as<TextValues>() : nullptr;
            return t && t->text == text;
        },
        occurrence);
}

const LayoutBox* LayoutBox::findView(std::string_view viewName, int occurrence) const {
    return search(
        *this, [&](const LayoutBox& b) { return b.node && viewName == b.node->viewName(); },
        occurrence);
}

const LayoutBox* LayoutBox::findSymbol(std::string_view symbol, int occurrence) const {
    return search(
        *this,
        [&](const LayoutBox& b) {
            auto* i = b.node ? b.node->as<ImageValues>() : nullptr;
            return i && i->symbol == symbol;
        },
        occurrence);
}

std::string dumpLayout(const LayoutBox& root) {
    std::string out;
    dump(root, 0, out, "");
    return out;
}

} // namespace platform::ui
