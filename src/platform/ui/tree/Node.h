#pragma once
#include "platform/ui/tree/Geometry.h"
#include "platform/ui/tree/IntentReference.h"
#include "platform/ui/tree/Modifier.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::ui {

// The elements of a view tree with their own values.
struct VStackValues {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing;
};
struct HStackValues {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing;
};
struct ZStackValues {
    Alignment alignment;
};
// A missing minimum length means the platform's default spacing.
struct SpacerValues {
    std::optional<double> minLength;
};

// One text: shown as given (verbatim), or localisable: a format such as "%lld" with its
// arguments. `text` is always what is shown.
struct TextValues {
    std::string text;
    bool verbatim = true;
    std::string format;
    std::vector<std::string> arguments;
};

struct ImageValues {
    std::string symbol;
};

enum class RoundedCornerStyle : std::uint8_t { circular, continuous };
struct RoundedRectangleValues {
    double cornerRadius = 0;
    RoundedCornerStyle style = RoundedCornerStyle::continuous;
};
struct CapsuleValues {
    RoundedCornerStyle style = RoundedCornerStyle::continuous;
};
struct RectangleValues {};

// One child per item; `ids` names each child's item, in order.
struct ForEachValues {
    std::vector<std::string> ids;
};

// Opens `url` when its label (the one child) is tapped.
struct LinkValues {
    std::string url;
};

// Runs `intent` when its label (the one child) is tapped.
struct ButtonValues {
    IntentReference intent;
};

// Nothing at all: stacks leave it out, as a false `if` leaves out its view.
struct EmptyValues {};

using Element = std::variant<VStackValues, HStackValues, ZStackValues, SpacerValues, TextValues,
                             ImageValues, RoundedRectangleValues, CapsuleValues, RectangleValues,
                             ForEachValues, LinkValues, ButtonValues, EmptyValues>;

// One node of a view tree: an element, its modifiers (innermost first) and its children. Nodes are
// immutable once built and shared between trees.
struct Node {
    Element element;
    std::string component; // the type name of one of the system's own views, on its root node
    std::vector<Modifier> modifiers;
    std::vector<NodePtr> children;

    // The platform's name of the element: "VStack", "Text", ...
    const char* viewName() const;
    bool isEmpty() const { return std::holds_alternative<EmptyValues>(element); }
    bool isShape() const;
    template <class T> const T* as() const { return std::get_if<T>(&element); }
    template <class T> const T* modifier() const {
        for (auto& m : modifiers)
            if (auto* v = std::get_if<T>(&m)) return v;
        return nullptr;
    }
};

const char* name(RoundedCornerStyle);

} // namespace platform::ui
