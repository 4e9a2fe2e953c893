#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// Where bytes stop being JSON, for pointing a person at it: the byte that breaks the syntax
// (the end of the bytes when they stop too soon; the last byte of a token that stands where it
// may not), or the start of a number too large for a double.
struct JsonSyntaxFault {
    std::size_t offset = 0;
    bool outOfRange = false; // the number at `offset` is well formed but too large
};

// The first fault, or none when the bytes are one JSON value (a whole number of any size is one).
std::optional<JsonSyntaxFault> jsonSyntaxFault(std::string_view bytes);

} // namespace platform
