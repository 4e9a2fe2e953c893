/*
 * Looks up a name in the build-time list by binary search, so that list must stay sorted by name;
 * an absent name yields null.
 */
#include "platform/foundation/locale/ListedLocales.h"

#include <algorithm>

namespace platform {

const ListedLocale* listedLocale(std::string_view name) {
    std::span<const ListedLocale> listed = listedLocales();
    auto at = std::lower_bound(
        listed.begin(), listed.end(), name,
        [](const ListedLocale& locale, std::string_view key) { return locale.name < key; });
    return at != listed.end() && at->name == name ? &*at : nullptr;
}

} // namespace platform
