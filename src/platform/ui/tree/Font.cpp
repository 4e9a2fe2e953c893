#include "platform/ui/tree/Font.h"

namespace platform::ui {

// The sizes and weights the platform gives its text styles on the Mac (its typography tables);
// `body` is the default text size there.
double Font::pointSize() const {
    if (!style) return size;
    switch (*style) {
    case TextStyle::body:
        return 13;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::footnote:
        return 10;
    case TextStyle::headline:
        return 13;
    case TextStyle::caption:
        return 10;
    case TextStyle::caption2:
        return 10;
    }
    return 13;
}

Weight Font::resolvedWeight() const {
    if (fontWeight) return *fontWeight;
    if (style == TextStyle::headline) return Weight::bold;
    if (style == TextStyle::caption2) return Weight::medium;
    return Weight::regular;
}

} // namespace platform::ui
