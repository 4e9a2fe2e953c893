#pragma once
#include "platform/ui/tree/View.h"

#include <cstdint>
#include <optional>
#include <string>

namespace larkspin {

// The heading line of a widget: a title at the leading edge and, when positive, a count at the
// trailing edge.
struct Heading {
    std::string title;                 // shown as given
    std::optional<std::int64_t> count; // none, 0 or negative: no count
    // The count's format as the string table gives it for this count (its plural form); empty:
    // the format itself, "%lld".
    std::string countFormat = {};
    // The count in the locale's digits; empty: plain decimal digits.
    std::string countDigits = {};

    platform::ui::View body() const;
};

} // namespace larkspin
