// Feeds arbitrary bytes to what `check` shows of a broken file: where the bytes stop being JSON a
// reader can take, and that place as line, column and an excerpt with a caret.
#include "cli/TextPosition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <simdjson.h>

namespace {

std::size_t characters(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void checkPosition(std::string_view text, std::size_t offset) {
    TextPosition at = positionOf(text, offset);
    if (at.offset > text.size() || at.line < 1 || at.column < 1) std::abort();
    if (at.line > 1 + std::size_t(std::count(text.begin(), text.end(), '\n'))) std::abort();
    if (at.caret > characters(at.excerpt)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto fault = syntaxFaultOf(text);
    // A fault exactly when a full parse would not take the text. The full parse turns down a
    // whole number too large for 64 bits, which is JSON to `check`, with the error it gives a
    // broken number: there the two may differ.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(text.data(), text.size()).get(root);
    if (error != simdjson::NUMBER_ERROR && bool(fault) == !error) std::abort();
    if (fault) {
        if (fault->offset > size) std::abort();
        checkPosition(text, fault->offset);
    }
    // Any place at all, the first byte's value choosing it.
    if (size > 0) checkPosition(text, (data[0] * 7919u) % (size + 1));
    return 0;
}
