#pragma once
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool isUtf8(std::string_view bytes);

// The text without white space and line breaks at either end: Unicode's space, line and paragraph
// separators (Z*), U+0009 to U+000D and U+0085. Characters inside stay. `text` must be UTF-8.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

} // namespace platform
