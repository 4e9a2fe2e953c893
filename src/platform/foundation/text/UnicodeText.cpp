/*
 * Answers two questions about text: whether bytes are valid UTF-8, checked by simdjson, and where
 * the text starts and ends once white space is cut from both ends. The trimming decodes code
 * points with ICU's UTF-8 macros and tests each one with isWhitespaceOrNewline.
 */
#include "platform/foundation/text/UnicodeText.h"

#include <cstdint>
#include <simdjson.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {

namespace {

bool isWhitespaceOrNewline(UChar32 c) {
    // Tab through carriage return, and NEL, are not in ICU's separator categories, so they are
    // listed by code point.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    auto category = u_charType(c);
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR ||
           category == U_PARAGRAPH_SEPARATOR;
}

} // namespace

bool isUtf8(std::string_view bytes) {
    return simdjson::validate_utf8(bytes.data(), bytes.size());
}

std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU counts in int32_t; no key comes near 2 GB, and a longer text is left untrimmed.
    if (text.size() > 0x7fffffff) return text;
    auto length = int32_t(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        // An ill-formed sequence decodes to a negative value and ends the trim there, just as a
        // visible character would.
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // U8_PREV steps back one code point but never past begin, so the two scans cannot cross;
        // text that is all white space gives an empty view at its end.
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !isWhitespaceOrNewline(c)) break;
        end = previous;
    }
    return text.substr(std::size_t(begin), std::size_t(end - begin));
}

} // namespace platform
