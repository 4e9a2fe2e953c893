#include "platform/ui/layout/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {

namespace {

// Characters as the user sees them, approximated by code points (enough for a test measurer).
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string joined(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i)
        s += chars[i];
    return s;
}

} // namespace

TextMetrics FixedAdvanceTextMeasurer::measureText(const TextRequest& r) const {
    const double step = r.size * advance_;
    const auto chars = characters(r.text);
    // Greedy wrapping at blanks (and inside words too long for a line).
    std::vector<std::pair<std::size_t, std::size_t>> lines; // [from, to) without the breaking blank
    std::size_t perLine =
        r.width ? static_cast<std::size_t>(std::floor(*r.width / step + 1e-9)) : chars.size() + 1;
    if (perLine == 0) {
        // Not even one character fits: nothing is shown.
        TextMetrics none;
        none.lines = 1;
        none.height = lineHeight(r.size, r.weight);
        none.firstBaseline = r.size * 0.9;
        none.truncated = !chars.empty();
        return none;
    }
    std::size_t start = 0;
    while (start < chars.size()) {
        std::size_t end = start;
        while (end < chars.size() && chars[end] != "\n" && end - start < perLine)
            ++end;
        if (end < chars.size() && chars[end] != "\n" && end - start == perLine) {
            std::size_t blank = end;
            while (blank > start && chars[blank] != " ")
                --blank;
            if (blank > start) end = blank;
        }
        lines.emplace_back(start, end);
        start = end;
        if (start < chars.size() && (chars[start] == " " || chars[start] == "\n")) ++start;
    }
    if (lines.empty()) lines.emplace_back(0, 0);

    TextMetrics m;
    bool truncated = false;
    if (r.maxLines && static_cast<int>(lines.size()) > *r.maxLines) {
        lines.resize(static_cast<std::size_t>(std::max(*r.maxLines, 1)));
        truncated = true;
    }
    std::string shown;
    double widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [from, to] = lines[i];
        std::size_t count = to - from;
        std::string line = joined(chars, from, to);
        bool last = i + 1 == lines.size();
        if (last && truncated) {
            // The last line is filled to the edge, whatever the word breaks, less room for the
            // ellipsis.
            count = std::min(perLine - 1, chars.size() - from);
            line = joined(chars, from, from + count) + "…";
            ++count;
        }
        widest = std::max(widest, count * step);
        if (i > 0) shown += '\n';
        shown += line;
    }
    m.width = r.width ? std::min(widest, *r.width) : widest;
    m.lines = static_cast<int>(lines.size());
    m.height = m.lines * lineHeight(r.size, r.weight);
    m.firstBaseline = r.size * 0.9;
    m.truncated = truncated;
    m.shown = std::move(shown);
    return m;
}

} // namespace platform::ui
