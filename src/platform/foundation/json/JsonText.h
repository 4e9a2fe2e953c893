#pragma once
// JSON's texts and numbers as this system writes them, whichever writer puts them in place:
// controls escaped as \u001f, each broken UTF-8 sequence as one U+FFFD, a double as the
// shortest text that reads back the same (1.0, 0.1, 1e+20, 1.5e-07, -0.0).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Whether a text stands between quotes as it is: no byte to escape, and UTF-8 throughout.
bool needsNoEscaping(std::string_view text);
// A text as a JSON string, quotes and all.
void appendJsonString(std::string& to, std::string_view text);
// A finite double's text; answers its length (at most 32 bytes).
std::size_t formatDouble(double value, char* to);

} // namespace platform
