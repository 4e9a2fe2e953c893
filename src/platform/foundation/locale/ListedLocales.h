#pragma once
#include <span>
#include <string_view>

namespace platform {

// A locale ICU has data for, with what ICU says of it (IcuLocales.h).
struct ListedLocale {
    const char* name; // "de_DE"
    bool rightToLeft;
};

// ICU's own list of its locales, with their direction, as the ICU this program is built with
// answers (platform/icudata/ListLocales.cpp writes it at build time, sorted by name). Checking
// a --locale or LANG that ICU lists then opens none of ICU's 30 MB of data.
std::span<const ListedLocale> listedLocales();

// The entry for exactly this normalized name, or null.
const ListedLocale* listedLocale(std::string_view name);

} // namespace platform
