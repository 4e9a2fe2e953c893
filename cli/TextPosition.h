#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A place in a text file as people find it in an editor: line and column (both from 1, the column
// in characters), with the line's text around it for showing under a caret.
struct TextPosition {
    std::size_t offset = 0; // bytes from the start
    std::size_t line = 1;
    std::size_t column = 1;
    std::string excerpt;   // at most about 60 characters of the line
    std::size_t caret = 0; // characters into the excerpt that the column falls on
};

TextPosition positionOf(std::string_view text, std::size_t offset);

// Where and why bytes are not JSON a reader can take: broken syntax, or a number no double holds.
struct SyntaxFault {
    std::size_t offset = 0; // bytes from the start
    std::string what;       // "the number is out of range", or empty for broken syntax
};

// The first such fault, or none when the bytes are JSON.
std::optional<SyntaxFault> syntaxFaultOf(std::string_view bytes);
