#pragma once
#include "platform/ui/tree/View.h"

#include <string>

namespace larkspin {

// The "Take Notes" pill beside a meeting about to start or under way. It has no tap target of
// its own: it opens what its row or widget opens.
struct TakeNotes {
    std::string words; // the caption, already looked up

    platform::ui::View body() const;
};

} // namespace larkspin
