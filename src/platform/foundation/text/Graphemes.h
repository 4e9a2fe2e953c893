#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// The number of user-perceived characters (extended grapheme clusters) in UTF-8 text, as the
// platform's String.count gives it: "é" written as e and a combining accent counts once, as does
// an emoji of several code points. Bytes that are not UTF-8 count one each.
std::size_t graphemeCount(std::string_view utf8);

} // namespace platform
