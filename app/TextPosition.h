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

// Where the bytes stop being JSON, or none when they are JSON.
std::optional<std::size_t> syntaxFaultOffset(std::string_view bytes);
