/*
 * Reads a request's headers and query parameters. Header names match by size and then
 * case-insensitively, and the first match wins. Query names and values are form-decoded before
 * they are compared or returned.
 */
#include "preview/HttpMessage.h"

#include <strings.h>

namespace preview {
namespace {

// A size mismatch returns false before strncasecmp runs, so a longer name can never match as a
// prefix.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query's name or value as a form encodes it: %XX escapes, '+' for a space.
std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // A valid escape becomes one byte, so "a%2Bb" decodes to "a+b". A '%' without two hex
            // digits after it, as in "%G1", is kept as it stands.
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string_view HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return {};
}

bool HttpRequest::hasHeader(std::string_view name) const {
    for (const auto& header : headers)
        if (sameName(header.first, name)) return true;
    return false;
}

// The query is split on '&' and then on the first '='. A pair with no '=' gives "", so for
// "a=1&b&b=2" the call parameter("b") returns "" from the first "b".
std::optional<std::string> HttpRequest::parameter(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        std::size_t equals = pair.find('=');
        if (decoded(pair.substr(0, equals)) != name) continue;
        return equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
    }
    return std::nullopt;
}

} // namespace preview
