/*
 * Walks a laid-out box tree depth first and reports each text that was truncated, drawn past its
 * frame or the widget's edge, or has characters no font draws. Each text is measured again twice:
 * once as it was set, and once with only its font settings. Its frame is moved by the margin into
 * widget coordinates before the checks. Each box's path is built as the walk goes down, so a
 * report names where its text sits in the tree.
 */
#include "platform/ui/render/TextAudit.h"

namespace platform::ui {

namespace {

// Less than this is rounding, not a text drawn past its room.
constexpr double tolerance = 0.5;

// A box's path segment is its node's component name when it has one, else its view name, and "?"
// for a box without a node.
std::string segment(const LayoutBox& box) {
    if (!box.node) return "?";
    return box.node->component.empty() ? box.node->viewName() : box.node->component;
}

class Auditor {
public:
    Auditor(Size widget, double margin, const PangoTextMeasurer& measurer)
        : widget_(widget), margin_(margin), measurer_(measurer) {}

    // A box's own text is checked before its children and then its attachments, which gives tree
    // order. A child's segment carries its index, for example "/Text[0]", and an attachment's is
    // marked overlay or background by the modifier at its index.
    void visit(const LayoutBox& box, const std::string& path) {
        if (box.text && box.node) text(box, path);
        for (std::size_t i = 0; i < box.children.size(); ++i)
            visit(box.children[i],
                  path + "/" + segment(box.children[i]) + "[" + std::to_string(i) + "]");
        for (auto& [index, attachment] : box.attachments) {
            const bool overlay = std::holds_alternative<Overlay>(box.node->modifiers[index]);
            visit(attachment,
                  path + (overlay ? "/overlay:" : "/background:") + segment(attachment));
        }
    }

    std::vector<AuditedText> found;

private:
    void text(const LayoutBox& box, const std::string& path) {
        const std::string& full = std::get<TextValues>(box.node->element).text;
        // An empty text cannot be cut or clipped, so it is skipped.
        if (full.empty()) return;
        const TextBox& set = *box.text;
        const TextRequest asSet{full,          set.pointSize, set.weight,    set.tabularDigits,
                                set.wrapWidth, set.maxLines,  set.alignment, set.rightToLeft};
        // Measured with the wrap width, line limit and alignment it was set with, to get the size
        // actually drawn.
        const TextMetrics drawn = measurer_.measureText(asSet);
        // The layout is in content coordinates; adding the margin puts the frame in the widget's
        // coordinates.
        const Rect frame = box.content.offsetBy(margin_, margin_);
        AuditedText audited;
        audited.path = path;
        audited.text = full;
        // Measured again with only the font settings, to give the width the text takes on one
        // line.
        audited.needed =
            measurer_.measureText({full, set.pointSize, set.weight, set.tabularDigits}).width;
        audited.had = frame.width;
        audited.lines = set.maxLines;
        audited.truncated = set.truncated;
        if (auto* scale = box.node->modifier<MinimumScaleFactor>())
            audited.scalesDown = scale->factor < 1;
        // Example: with a widget 100 wide, a frame at x 90 with width 10.6 ends at 100.6, past 100
        // plus the half-point tolerance, so the text is clipped.
        audited.clipped = drawn.width > frame.width + tolerance ||
                          drawn.height > frame.height + tolerance || !inside(frame);
        audited.missingGlyphs = measurer_.missingGlyphs(full, set.pointSize, set.weight);
        // Texts that came out whole are not reported.
        if (audited.truncated || audited.clipped || audited.missingGlyphs > 0)
            found.push_back(std::move(audited));
    }

    bool inside(Rect r) const {
        return r.x >= -tolerance && r.y >= -tolerance && r.maxX() <= widget_.width + tolerance &&
               r.maxY() <= widget_.height + tolerance;
    }

    Size widget_;
    double margin_;
    const PangoTextMeasurer& measurer_;
};

} // namespace

std::vector<AuditedText> auditTexts(const LayoutBox& layout, Size widget, double margin,
                                    const PangoTextMeasurer& measurer) {
    Auditor auditor(widget, margin, measurer);
    auditor.visit(layout, segment(layout));
    return std::move(auditor.found);
}

} // namespace platform::ui
