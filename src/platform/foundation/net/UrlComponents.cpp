#include "platform/foundation/net/UrlComponents.h"
#include "platform/foundation/text/Hex.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
    return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
           c == '+' || c == ',' || c == ';' || c == '=';
}
// RFC 3986 pchar, less the percent sign of an escape.
bool isPathCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@';
}
// What a query may hold unencoded, less "&" and "=", which separate the items.
bool isQueryItemCharacter(char c) {
    // Sub-delimiters include "&" and "=", so they are taken out again here: a value "a=b" is
    // written "a%3Db".
    return (isPathCharacter(c) || c == '/' || c == '?') && c != '&' && c != '=';
}

template <class Allowed> std::string percentEncode(std::string_view text, Allowed allowed) {
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        if (allowed(c)) {
            encoded += c;
        } else {
            auto byte = std::uint8_t(c);
            encoded += '%';
            // High nibble, then low: a space (byte 0x20) becomes "%20", and the two UTF-8 bytes of
            // "é", C3 A9, become "%C3%A9".
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0xF];
        }
    }
    return encoded;
}

// Text that may stand in a query as it is: query characters and complete %XX escapes.
bool isEncodedQuery(std::string_view query) {
    for (std::size_t i = 0; i < query.size(); ++i) {
        char c = query[i];
        if (c == '%') {
            // A "%" needs two more characters after it; at i = size - 2 only one is left, so the
            // escape is refused.
            if (i + 2 >= query.size() || !hexDigitValue(query[i + 1]) ||
                !hexDigitValue(query[i + 2]))
                return false;
            // Skips past the two hex digits, so they are not checked again as query characters.
            i += 2;
        } else if (!(isPathCharacter(c) || c == '/' || c == '?')) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view scheme) {
    // A scheme must start with a letter, so "" and "1ab" are refused.
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    for (char c : scheme)
        if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
    return true;
}

} // namespace

std::string UrlComponents::percentEncodeQueryItemPart(std::string_view text) {
    return percentEncode(text, isQueryItemCharacter);
}

std::optional<std::string> UrlComponents::percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        auto high = hexDigitValue(text[i + 1]), low = hexDigitValue(text[i + 2]);
        if (!high || !low) return std::nullopt;
        // Rebuilds the byte from its two digits: "%C3" gives 12 * 16 + 3 = 195.
        decoded += char(*high * 16 + *low);
        i += 2;
    }
    return decoded;
}

void UrlComponents::setQueryItems(const std::vector<QueryItem>& items) {
    std::string query;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QueryItem& item = items[i];
        if (i > 0) query += '&';
        query += percentEncodeQueryItemPart(item.name);
        if (item.value) {
            query += '=';
            query += percentEncodeQueryItemPart(*item.value);
        }
    }
    query_ = std::move(query);
}

std::optional<std::vector<QueryItem>> UrlComponents::queryItems() const {
    if (!query_) return std::nullopt;
    std::vector<QueryItem> items;
    // An empty query (a bare "?") has no items rather than one item with an empty name; no query
    // at all gives none.
    if (query_->empty()) return items;
    std::string_view rest = *query_;
    while (true) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        std::size_t eq = pair.find('=');
        QueryItem item;
        auto name = percentDecode(pair.substr(0, eq));
        // A part that does not decode, such as "100%", is kept as written instead of failing the
        // whole list.
        item.name = name ? *name : std::string(pair.substr(0, eq));
        // Without "=" the value stays none, while "a=" gives an empty value, so "a" and "a=" stay
        // distinct.
        if (eq != std::string_view::npos) {
            auto value = percentDecode(pair.substr(eq + 1));
            item.value = value ? *value : std::string(pair.substr(eq + 1));
        }
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

std::optional<std::string> UrlComponents::url() const {
    if (!scheme.empty() && !isScheme(scheme)) return std::nullopt;
    // After a host, a non-empty path must begin with "/", or it would run into the host's text.
    if (!host.empty() && !path.empty() && path.front() != '/') return std::nullopt;
    // Without a host, a path starting "//" would be read back as a host ("a:" + "//b").
    if (host.empty() && path.starts_with("//")) return std::nullopt;
    if (query_ && !isEncodedQuery(*query_)) return std::nullopt;
    std::string url;
    if (!scheme.empty()) url += scheme + ":";
    if (!host.empty())
        url +=
            "//" + percentEncode(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c); });
    // A "%" is not allowed in the path, so a stored "%" becomes "%25" and parse turns it back into
    // "%"; "a b" is written "a%20b".
    url += percentEncode(path, [](char c) { return isPathCharacter(c) || c == '/'; });
    // The query goes in as stored: it was checked above and is never encoded a second time.
    if (query_) url += "?" + *query_;
    return url;
}

std::optional<UrlComponents> UrlComponents::parse(std::string_view url) {
    UrlComponents parts;
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || !isScheme(url.substr(0, colon))) return std::nullopt;
    parts.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // Only "//" right after the colon starts a host; in "mailto:x@y" everything after the colon is
    // path.
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        // The host runs up to the first "/", "?" or "#", or to the end of the text.
        std::size_t end = rest.find_first_of("/?#");
        auto host = percentDecode(rest.substr(0, end));
        if (!host) return std::nullopt;
        parts.host = *host;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    std::size_t fragment = rest.find('#');
    // The fragment is cut off before "?" is looked for, so a "?" inside the fragment starts no
    // query.
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    std::size_t question = rest.find('?');
    auto path = percentDecode(rest.substr(0, question));
    if (!path) return std::nullopt;
    parts.path = *path;
    // The query keeps its encoding; a trailing "?" gives an empty query, not none.
    if (question != std::string_view::npos) parts.query_ = std::string(rest.substr(question + 1));
    return parts;
}

} // namespace platform
