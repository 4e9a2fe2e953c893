#include "cli/TextPosition.h"

#include <algorithm>
#include <nlohmann/json.hpp>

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
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t within = offset - lineStart;
    position.column = 1 + characters(line.substr(0, std::min(within, line.size())));
    // A long line (a file written on one line) is shown around the fault only.
    constexpr std::size_t around = 30;
    std::size_t from = characterStart(line, within > around ? within - around : 0);
    std::size_t to = characterStart(line, std::min(line.size(), within + around));
    if (to < line.size() && to <= within) to = line.size();
    position.excerpt = std::string(from > 0 ? "..." : "") +
                       std::string(line.substr(from, to - from)) + (to < line.size() ? "..." : "");
    position.caret =
        (from > 0 ? 3 : 0) + characters(line.substr(from, std::min(within, line.size()) - from));
    return position;
}

std::optional<SyntaxFault> syntaxFaultOf(std::string_view bytes) {
    // Read as events, so that every fault arrives as a call with its place, never as an exception:
    // a number too large for a double ("1e400") is an out_of_range error, not a parse error.
    struct FirstFault : nlohmann::json::json_sax_t {
        std::optional<SyntaxFault> fault;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t position, const std::string& token,
                         const nlohmann::detail::exception& error) override {
            if (dynamic_cast<const nlohmann::json::out_of_range*>(&error)) {
                // The position is just past the number; the fault is where the number starts.
                fault = SyntaxFault{position >= token.size() ? position - token.size() : 0,
                                    "the number is out of range"};
            } else {
                // The position counts from 1 and names the last byte read, the one that broke
                // the syntax.
                fault = SyntaxFault{position > 0 ? position - 1 : 0, ""};
            }
            return false;
        }
    } reader;
    nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader);
    return reader.fault;
}
