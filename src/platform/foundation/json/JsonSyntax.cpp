#include "platform/foundation/json/JsonSyntax.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <simdjson.h>
#include <string>
#include <type_traits>

namespace platform {
namespace {

namespace ondemand = simdjson::ondemand;
using simdjson::error_code;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool hex(char c) {
    return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The first byte from `at` that is not white space.
std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && std::string_view(" \t\n\r").find(text[at]) != std::string_view::npos)
        ++at;
    return at;
}

} // namespace

JsonNumberScan scanJsonNumber(std::string_view text, std::size_t at) {
    auto is = [&](std::size_t i, auto test) { return i < text.size() && test(text[i]); };
    auto digits = [&](std::size_t& i) {
        if (!is(i, digit)) return false;
        while (is(i, digit))
            ++i;
        return true;
    };
    std::size_t i = at;
    if (is(i, [](char c) { return c == '-'; })) ++i;
    if (is(i, [](char c) { return c == '0'; })) {
        ++i;
    } else if (!digits(i)) {
        return {i, false};
    }
    if (is(i, [](char c) { return c == '.'; })) {
        ++i;
        if (!digits(i)) return {i, false};
    }
    if (is(i, [](char c) { return c == 'e' || c == 'E'; })) {
        ++i;
        if (is(i, [](char c) { return c == '+' || c == '-'; })) ++i;
        if (!digits(i)) return {i, false};
    }
    return {i, true};
}

namespace {

// Whether the number from `at` to `end` is too large for a double (the program runs in the C
// locale, whose decimal point JSON's is).
bool tooLarge(std::string_view text, std::size_t at, std::size_t end) {
    std::string number(text.substr(at, end - at));
    return std::isinf(std::strtod(number.c_str(), nullptr));
}

// The first byte of a string token from `at` (its opening quote) that breaks it: a control
// character, a bad escape, a surrogate without its pair; else its closing quote, or the end.
struct StringScan {
    std::size_t end;
    bool closed = false;
};
StringScan scanString(std::string_view text, std::size_t at) {
    auto codeUnit = [&](std::size_t& i, unsigned& unit) { // i at the 'u'; ends on the last digit
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            ++i;
            if (i >= text.size() || !hex(text[i])) return false;
            char c = text[i];
            unit = unit * 16 + unsigned(digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return true;
    };
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"') return {i, true};
        if (byte < 0x20) return {i};
        if (byte != '\\') continue;
        if (++i >= text.size()) break;
        if (std::string_view("\"\\/bfnrt").find(text[i]) != std::string_view::npos) continue;
        if (text[i] != 'u') return {i};
        unsigned unit = 0;
        if (!codeUnit(i, unit)) return {i};
        if (unit >= 0xDC00 && unit <= 0xDFFF) return {i};
        if (unit < 0xD800 || unit > 0xDBFF) continue;
        if (++i >= text.size() || text[i] != '\\') return {i};
        if (++i >= text.size() || text[i] != 'u') return {i};
        if (!codeUnit(i, unit) || unit < 0xDC00 || unit > 0xDFFF) return {i};
    }
    return {text.size()};
}

// The last byte of the token that starts at `at`, read as a reader reads tokens: where it
// breaks, when it does.
std::size_t tokenEnd(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    char first = text[at];
    if (first == '"') return scanString(text, at).end;
    if (first == '-' || digit(first)) {
        JsonNumberScan number = scanJsonNumber(text, at);
        return number.whole ? number.end - 1 : number.end;
    }
    for (std::string_view literal : {"true", "false", "null"}) {
        if (first != literal[0]) continue;
        for (std::size_t k = 1; k < literal.size(); ++k)
            if (at + k >= text.size() || text[at + k] != literal[k]) return at + k;
        return at + literal.size() - 1;
    }
    return at; // a bracket, a comma, a colon, or a byte that starts no token
}

// The fault in a scalar token from `at` that the library turned down.
JsonSyntaxFault scalarFault(std::string_view text, std::size_t at) {
    char first = text[at];
    std::size_t end = 0;
    if (first == '"') return {scanString(text, at).end};
    if (first == '-' || digit(first)) {
        JsonNumberScan number = scanJsonNumber(text, at);
        if (!number.whole) return {number.end};
        // Too large for a double: the fault, whatever follows.
        if (tooLarge(text, at, number.end)) return {at, true};
        end = number.end;
    } else {
        std::string_view literal = first == 't' ? "true" : first == 'f' ? "false" : "null";
        if (first != 't' && first != 'f' && first != 'n') return {at};
        if (text.substr(at, literal.size()) != literal) return {tokenEnd(text, at)};
        end = at + literal.size();
    }
    // A whole token, then something that may not follow it: the reader's next token.
    end = skipSpace(text, end);
    return {tokenEnd(text, end)};
}

// Walks every value, so that each is checked, and says where the first one breaks.
class Walk {
public:
    Walk(std::string_view text, ondemand::document& document) : text_(text), document_(document) {}

    std::optional<JsonSyntaxFault> root() {
        ondemand::json_type type;
        if (document_.type().get(type)) return here();
        if (type != ondemand::json_type::array && type != ondemand::json_type::object) {
            // A value on its own: the library's reads of it look past it too.
            if (scalar(document_, type)) return std::nullopt;
            return fault_ ? fault_ : here();
        }
        ondemand::value value;
        bool ok = !document_.get_value().get(value) && walk(value);
        if (fault_) return fault_;
        if (!ok) return here();
        // Something after the value: the first token of it is the unexpected one.
        if (location() < text_.size()) return here();
        return std::nullopt;
    }

private:
    std::size_t offsetOf(const char* at) const {
        return at ? std::size_t(at - text_.data()) : text_.size();
    }

    std::size_t location() {
        const char* at = nullptr;
        return document_.current_location().get(at) ? text_.size() : offsetOf(at);
    }

    // Whether the key from `at` (its quote, after white space) breaks before its closing quote;
    // then that is the fault.
    bool brokenKey(std::size_t at) {
        at = skipSpace(text_, at);
        if (at >= text_.size() || text_[at] != '"') return false;
        StringScan key = scanString(text_, at);
        if (key.closed) return false;
        fault_ = JsonSyntaxFault{key.end};
        return true;
    }

    // The token the document stopped at: the unexpected one.
    JsonSyntaxFault here() {
        const char* at = nullptr;
        if (document_.current_location().get(at) || offsetOf(at) >= text_.size())
            return {text_.size()};
        return {tokenEnd(text_, offsetOf(at))};
    }

    std::string_view tokenOf(ondemand::value& value) { return value.raw_json_token(); }
    std::string_view tokenOf(ondemand::document&) {
        const char* at = nullptr;
        if (document_.current_location().get(at)) return {};
        return text_.substr(offsetOf(at));
    }

    // Whether the number at `at` is whole, ends where its token does, and fits a double.
    bool readable(std::size_t at) const {
        JsonNumberScan number = scanJsonNumber(text_, at);
        if (!number.whole) return false;
        std::size_t end = skipSpace(text_, number.end);
        if (end < text_.size() &&
            std::string_view(",]}").find(text_[end]) == std::string_view::npos)
            return false;
        return !tooLarge(text_, at, number.end);
    }

    template <class Value> bool scalar(Value& value, ondemand::json_type type) {
        std::string_view token = tokenOf(value);
        if (token.data() == nullptr) return false;
        error_code error = simdjson::SUCCESS;
        switch (type) {
        case ondemand::json_type::number: {
            double number;
            error = value.get_double().get(number);
            // The library turns down a few numbers of JSON's grammar (0e999, which is zero).
            if (error == simdjson::NUMBER_ERROR && readable(offsetOf(token.data()))) error = {};
            break;
        }
        case ondemand::json_type::string: {
            std::string_view string;
            error = value.get_string().get(string);
            break;
        }
        case ondemand::json_type::boolean:
        case ondemand::json_type::null: {
            if constexpr (std::is_same_v<Value, ondemand::document>) {
                // The library's reads of a literal at the top level are not to be trusted with
                // what follows it (white space is turned down, other bytes taken): looked at here.
                std::string_view rest = text_.substr(offsetOf(token.data()));
                bool whole = false;
                for (std::string_view literal : {"true", "false", "null"})
                    whole |=
                        rest.starts_with(literal) && skipSpace(rest, literal.size()) == rest.size();
                if (!whole) error = simdjson::T_ATOM_ERROR;
            } else if (type == ondemand::json_type::boolean) {
                bool flag;
                error = value.get_bool().get(flag);
            } else {
                bool null = false;
                error = value.is_null().get(null);
                if (!error && !null) error = simdjson::N_ATOM_ERROR;
            }
            break;
        }
        default:
            error = simdjson::TAPE_ERROR;
        }
        const std::size_t at = offsetOf(token.data());
        if (error && error != simdjson::TRAILING_CONTENT) {
            fault_ = scalarFault(text_, at);
            return false;
        }
        if constexpr (std::is_same_v<Value, ondemand::document>) {
            // A whole value, then more: the first token after it is the unexpected one.
            std::size_t next = tokenEnd(text_, at) + 1;
            next = skipSpace(text_, next);
            if (next < text_.size()) {
                fault_ = JsonSyntaxFault{tokenEnd(text_, next)};
                return false;
            }
        }
        return true;
    }

    bool walk(ondemand::value& value) {
        ondemand::json_type type;
        if (value.type().get(type)) return false;
        if (type == ondemand::json_type::array) {
            ondemand::array array;
            if (value.get_array().get(array)) return false;
            for (auto element : array) {
                ondemand::value item;
                if (element.get(item) || !walk(item)) return false;
            }
            return true;
        }
        if (type == ondemand::json_type::object) {
            ondemand::object object;
            if (value.get_object().get(object)) return false;
            std::size_t keyAt = location(); // where the next key should start
            for (auto field : object) {
                ondemand::raw_json_string raw;
                ondemand::value member;
                // A key the library could not take as one (it found no colon after it) may be
                // broken itself, before that.
                if (field.key().get(raw)) {
                    brokenKey(keyAt);
                    return false;
                }
                if (brokenKey(offsetOf(raw.raw()) - 1)) return false;
                if (field.value().get(member) || !walk(member)) return false;
                keyAt = location() + 1; // past the comma
            }
            return true;
        }
        return scalar(value, type);
    }

    std::string_view text_;
    ondemand::document& document_;
    std::optional<JsonSyntaxFault> fault_;
};

// What the library turns down for the whole text, before it reads any value: a byte past ASCII
// outside a string, a broken UTF-8 sequence or a control character inside one, a string never
// closed. The first of them, and where the text before it should be read on its own for a fault
// that comes earlier.
struct Suspect {
    std::size_t at;
    std::optional<std::size_t> string; // the opening quote of the string it is in
};
std::optional<Suspect> unreadable(std::string_view text) {
    bool inString = false;
    std::size_t opened = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (!inString) {
            if (byte >= 0x80 || byte == '\\') return Suspect{i, std::nullopt};
            if (byte == '"') {
                inString = true;
                opened = i;
            }
        } else if (byte == '"') {
            inString = false;
        } else if (byte == '\\') {
            // An escaped byte that is no character of its own is the suspect itself.
            if (i + 1 < text.size() && text[i + 1] >= 0x20 && text[i + 1] < 0x7F) ++i;
        } else if (byte < 0x20) {
            return Suspect{i, opened};
        } else if (byte >= 0x80) {
            std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                 : byte >= 0xE0 && byte <= 0xEF ? 3
                                 : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                : 0;
            if (length == 0) return Suspect{i, opened};
            for (std::size_t k = 1; k < length; ++k) {
                if (i + k >= text.size()) return Suspect{text.size(), opened};
                auto next = static_cast<unsigned char>(text[i + k]);
                unsigned char low = 0x80, high = 0xBF;
                if (k == 1 && byte == 0xE0) low = 0xA0;
                if (k == 1 && byte == 0xED) high = 0x9F;
                if (k == 1 && byte == 0xF0) low = 0x90;
                if (k == 1 && byte == 0xF4) high = 0x8F;
                if (next < low || next > high) return Suspect{i + k, opened};
            }
            i += length - 1;
        }
    }
    if (inString) return Suspect{text.size(), opened};
    return std::nullopt;
}

} // namespace

std::optional<JsonSyntaxFault> jsonSyntaxFault(std::string_view bytes) {
    simdjson::padded_string text(bytes);
    ondemand::parser parser;
    ondemand::document document;
    error_code error = parser.iterate(text).get(document);
    if (error == simdjson::EMPTY) return JsonSyntaxFault{bytes.size()};
    if (error) {
        std::optional<Suspect> suspect = unreadable(bytes);
        if (!suspect) return JsonSyntaxFault{bytes.size()};
        if (!suspect->string) {
            // The text before the byte, read alone, may break earlier.
            auto earlier = jsonSyntaxFault(bytes.substr(0, suspect->at));
            if (earlier && earlier->offset < suspect->at) return earlier;
            return JsonSyntaxFault{suspect->at};
        }
        // The text before the string, with the string closed at once: a fault before the
        // string, or a token that runs into its quote, comes first; then one in the string
        // before the suspect byte.
        const std::size_t quote = *suspect->string;
        auto earlier = jsonSyntaxFault(std::string(bytes.substr(0, quote)) + "\"\"");
        if (earlier && earlier->offset <= quote) return earlier;
        return JsonSyntaxFault{std::min(scanString(bytes, quote).end, suspect->at)};
    }
    return Walk(std::string_view(text.data(), text.size()), document).root();
}

} // namespace platform
