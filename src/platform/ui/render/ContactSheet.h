#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/tree/Environment.h"

#include <string>
#include <vector>

namespace platform::ui {

// One picture of a contact sheet and the lines written under it (the first one stronger).
struct SheetCell {
    DisplayList picture;
    std::vector<std::string> caption;
};

// Many pictures of one size on one page, in reading order, `columns` to a row, each with its
// caption, under a title line; on a page of the scheme's own background.
DisplayList contactSheet(const std::string& title, const std::vector<SheetCell>& cells, int columns,
                         ColorScheme scheme);

// The same steps moved by (dx, dy).
DisplayList translated(const DisplayList& list, double dx, double dy);

} // namespace platform::ui
