#pragma once
#include <string>

namespace platform {

// What ICU's data says of a normalized locale name ("de_DE", "sr_Latn_RS"): whether ICU has the
// language's data (and the region, when one is named, is a real one), and whether the language is
// written right to left. Both open ICU's data.
bool icuHasLocale(const std::string& name);
bool icuWritesRightToLeft(const std::string& name);

} // namespace platform
