/*
 * Checks the text a whole UTF-8 sequence at a time, putting U+FFFD for each byte that starts no
 * valid sequence, and quotes texts as JSON strings, copying plain ones whole.
 */
#include "output/JsonPieces.h"

#include <cstring>

std::string replacingBrokenBytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (i + length <= text.size() && platform::isUtf8(text.substr(i, length))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the one byte is replaced, so the next is tried as a lead: in E2 41 42 the whole
            // sequence fails, giving U+FFFD then "AB".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void appendQuoted(std::string& to, std::string_view value) {
    if (needsNoEscaping(value)) {
        to.push_back('"');
        to.append(value);
        to.push_back('"');
    } else {
        to.append(written([&](auto& w) { text(w, value); }));
    }
}
