/*
 * Turns a byte offset into a line, a character column and a short excerpt with a caret position.
 * It also finds the first JSON syntax fault through the platform checker. Columns and carets count
 * UTF-8 characters, not bytes, by skipping continuation bytes (bit pattern 10xxxxxx).
 */
#include "cli/TextPosition.h"

#include "platform/foundation/json/JsonSyntax.h"

#include <algorithm>

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t characters(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

// Moves a cut off a character's continuation bytes, so an excerpt never splits a character.
std::size_t characterStart(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && continuationByte(text[at]))
        --at;
    return at;
}

} // namespace

TextPosition positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition position;
    position.offset = offset;
    std::string_view before = text.substr(0, offset);
    position.line = 1 + std::size_t(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    std::size_t lineEnd = text.find('\n', offset);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    // A CRLF line loses its carriage return, so within can fall past the line's end; the min()
    // calls below cover that.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t within = offset - lineStart;
    // Example: in "ab\ncdé" at offset 7 (the end), line is 2, the line starts at byte 3, within is
    // 4 bytes, and the column is 1 + 3 characters = 4.
    position.column = 1 + characters(line.substr(0, std::min(within, line.size())));
    // A long line (a file written on one line) is shown around the fault only.
    constexpr std::size_t around = 30;
    // The window reaches 30 bytes to each side of the fault, pulled back to a character's start.
    std::size_t from = characterStart(line, within > around ? within - around : 0);
    std::size_t to = characterStart(line, std::min(line.size(), within + around));
    // If pulling back left the end at or before the fault, the rest of the line is shown so text
    // stays under the caret.
    if (to < line.size() && to <= within) to = line.size();
    position.excerpt = std::string(from > 0 ? "..." : "") +
                       std::string(line.substr(from, to - from)) + (to < line.size() ? "..." : "");
    // The 3 counts the leading "..." so the caret lines up with the excerpt as printed.
    position.caret =
        (from > 0 ? 3 : 0) + characters(line.substr(from, std::min(within, line.size()) - from));
    return position;
}

std::optional<SyntaxFault> syntaxFaultOf(std::string_view bytes) {
    std::optional<platform::JsonSyntaxFault> fault = platform::jsonSyntaxFault(bytes);
    if (!fault) return std::nullopt;
    return SyntaxFault{fault->offset, fault->outOfRange ? "the number is out of range" : ""};
}
