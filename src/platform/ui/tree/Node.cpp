#include "platform/ui/tree/Node.h"

#include <iterator>

namespace platform::ui {

const char* Node::viewName() const {
    static const char* const names[] = {
        "VStack",  "HStack",    "ZStack",  "Spacer", "Text",   "Image",    "RoundedRectangle",
        "Capsule", "Rectangle", "ForEach", "Link",   "Button", "EmptyView"};
    static_assert(std::variant_size_v<Element> == std::size(names));
    return names[element.index()];
}

bool Node::isShape() const {
    return as<RoundedRectangleValues>() || as<CapsuleValues>() || as<RectangleValues>();
}

} // namespace platform::ui
