#include "platform/ui/layout/LayoutBox.h"

#include <cmath>
#include <cstdio>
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

std::string number(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string rect(Rect r) {
    return "(" + number(r.x) + ", " + number(r.y) + ", " + number(r.width) + " x " +
           number(r.height) + ")";
}

void dump(const LayoutBox& box, int depth, std::string& out, const char* role) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += role;
    out += box.node ? box.node->viewName() : "?";
    if (box.node && !box.node->component.empty()) out += " <" + box.node->component + ">";
    out += " " + rect(box.frame());
    if (box.frame() != box.content) out += " content " + rect(box.content);
    if (box.text) {
        out += " \"" +
               (box.text->shown.empty() && box.node ? std::get<TextValues>(box.node->element).text
                                                    : box.text->shown) +
               "\"";
        out += " " + number(box.text->pointSize) + "pt";
        if (box.text->truncated) out += " truncated";
    }
    if (box.symbol)
        out += " " + std::get<ImageValues>(box.node->element).symbol + " " +
               number(box.symbol->pointSize) + "pt";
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
