/*
 * Combines many display lists into one page laid out as a grid. `translated` moves every step of a
 * list by an offset. `contactSheet` sizes one cell for all pictures, from the largest picture and
 * the longest caption, and picks the column and row counts. It then emits the page fill and the
 * title, and for each cell its picture moved into place followed by its caption lines.
 */
#include "platform/ui/render/ContactSheet.h"

#include <algorithm>
#include <type_traits>

namespace platform::ui {

namespace {

constexpr double gap = 16; // around the page and between cells
constexpr double titleSize = 14;
constexpr double titleLine = 22;
constexpr double captionGap = 6; // between a picture and its caption
constexpr double captionLine = 15;

// A single line of text: the frame is 1.3 times the font size tall, and the text is wrapped within
// `width` but held to one line, so anything longer is cut with an ellipsis.
DrawText line(const std::string& text, double x, double y, double width, double size, Weight weight,
              RGBA color) {
    DrawText step;
    step.frame = {x, y, width, size * 1.3};
    step.text = text;
    step.size = size;
    step.weight = weight;
    step.wrapWidth = width;
    step.maxLines = 1;
    step.color = color;
    return step;
}

} // namespace

// Works on a copy. Each step moves whichever geometry it has: a shape's rect, a frame, or a
// layer's anchor together with its bounds. Steps with none of these, such as pops, stay as they
// are.
DisplayList translated(const DisplayList& list, double dx, double dy) {
    DisplayList moved = list;
    for (DisplayItem& item : moved.items)
        std::visit(
            [&](auto& step) {
                if constexpr (requires { step.shape.rect; })
                    step.shape.rect = step.shape.rect.offsetBy(dx, dy);
                if constexpr (requires { step.frame; }) step.frame = step.frame.offsetBy(dx, dy);
                if constexpr (requires { step.anchor; }) {
                    step.anchor = {step.anchor.x + dx, step.anchor.y + dy};
                    step.bounds = step.bounds.offsetBy(dx, dy);
                }
            },
            item);
    return moved;
}

DisplayList contactSheet(const std::string& title, const std::vector<SheetCell>& cells, int columns,
                         ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const RGBA page = dark ? RGBA{0.07, 0.07, 0.08, 1} : RGBA{0.93, 0.93, 0.94, 1};
    const RGBA strong = dark ? RGBA{1, 1, 1, 0.9} : RGBA{0, 0, 0, 0.85};
    const RGBA weak = dark ? RGBA{1, 1, 1, 0.55} : RGBA{0, 0, 0, 0.5};

    // Width and height are maxima taken separately, so pictures of 100x40 and 60x80 share a 100x80
    // cell.
    Size cell{0, 0};
    std::size_t captionLines = 0;
    for (const SheetCell& c : cells) {
        cell.width = std::max(cell.width, c.picture.size.width);
        cell.height = std::max(cell.height, c.picture.size.height);
        captionLines = std::max(captionLines, c.caption.size());
    }
    // Clamped to between 1 and the number of cells, so asking for 3 columns with 2 cells gives 2.
    // With no cells it is still 1, which keeps the divisions below defined.
    columns =
        std::max(1, std::min(columns, static_cast<int>(std::max<std::size_t>(1, cells.size()))));
    // Rounds up: 5 cells in 2 columns make 3 rows; no cells make 0 rows.
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    const double cellHeight = cell.height + captionGap + captionLine * captionLines;

    DisplayList sheet;
    // For example, 2 columns of 100-point cells give 16 + 2 × 116 = 248 points of width.
    sheet.size = {gap + columns * (cell.width + gap),
                  gap + titleLine + gap / 2 + rows * (cellHeight + gap)};
    // The opaque page fill comes first, so every later step draws above it.
    sheet.items.emplace_back(
        FillShape{{ShapePath::Kind::rectangle, {0, 0, sheet.size.width, sheet.size.height}}, page});
    sheet.items.emplace_back(
        line(title, gap, gap, sheet.size.width - 2 * gap, titleSize, Weight::semibold, strong));
    const double top = gap + titleLine + gap / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Reading order: i % columns gives the column and i / columns gives the row.
        const double x = gap + static_cast<double>(i % columns) * (cell.width + gap);
        const double y = top + static_cast<double>(i / columns) * (cellHeight + gap);
        DisplayList picture = translated(cells[i].picture, x, y);
        // Appended after everything before it, so a picture draws over the page and the earlier
        // cells, and its caption draws over the picture.
        std::move(picture.items.begin(), picture.items.end(), std::back_inserter(sheet.items));
        double captionY = y + cell.height + captionGap;
        // The first caption line is 11-point semibold in the strong colour. Later lines are
        // 10-point regular in the weak colour, each 15 points below the last.
        for (std::size_t k = 0; k < cells[i].caption.size(); ++k, captionY += captionLine)
            sheet.items.emplace_back(
                line(cells[i].caption[k], x, captionY, cell.width, k == 0 ? 11 : 10,
                     k == 0 ? Weight::semibold : Weight::regular, k == 0 ? strong : weak));
    }
    return sheet;
}

} // namespace platform::ui
