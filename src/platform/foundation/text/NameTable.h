#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// One row of an enum's name table: a value and the name written and read for it. An enum whose
// names are both written and read keeps them in one such table, so that the two cannot drift.
template <class Enum> struct Named {
    Enum value;
    const char* name;
};

// The name of `value` in `table` (the first row's when the table lacks it, which a complete
// table never does).
template <class Enum, std::size_t N>
constexpr const char* nameIn(const Named<Enum> (&table)[N], Enum value) {
    for (const Named<Enum>& row : table)
        if (row.value == value) return row.name;
    return table[0].name;
}

// The value `name` names in `table`, exactly; none for any other text.
template <class Enum, std::size_t N>
constexpr std::optional<Enum> valueNamed(const Named<Enum> (&table)[N], std::string_view name) {
    for (const Named<Enum>& row : table)
        if (name == row.name) return row.value;
    return std::nullopt;
}

} // namespace platform
