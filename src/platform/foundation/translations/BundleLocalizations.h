#pragma once
#include <span>
#include <string_view>

namespace platform {

// One translation table of the program's bundle: the locale it is for ("de", "de_AT") and its
// text in the translators' .po format.
struct BundleLocalization {
    std::string_view locale;
    std::string_view po;
};

// The bundle's translation tables, compiled into the program when it is built (from the .po
// files under translations/), so that nothing is read from disk at run time.
std::span<const BundleLocalization> bundleLocalizations();

} // namespace platform
