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

// The longest piece of JSON's number grammar from `at`: where it stops, and whether it stopped
// at a whole number (else `end` is the byte that broke it, or the end of the text).
struct JsonNumberScan {
    std::size_t end;
    bool whole;
};
JsonNumberScan scanJsonNumber(std::string_view text, std::size_t at);

// The first fault, or none when the bytes are one JSON value (a whole number of any size is one).
std::optional<JsonSyntaxFault> jsonSyntaxFault(std::string_view bytes);

} // namespace platform
