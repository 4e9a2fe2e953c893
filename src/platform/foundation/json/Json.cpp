#include "platform/foundation/json/Json.h"

#include "platform/foundation/json/JsonSyntax.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/UnicodeText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace platform {

namespace {

using simdjson::ondemand::json_type;

// Parsers of small documents are kept per thread: their working memory is then allocated once, not
// on every read. Large documents get a parser of their own, freed with the document.
constexpr std::size_t reusedParserLimit = 1 << 20;
thread_local simdjson::ondemand::parser reusedParser;
thread_local bool reusedParserBusy = false;

std::string_view trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// A literal as found in the file, cut short when long.
std::string quoted(std::string_view token) {
    constexpr std::size_t longest = 40;
    token = trimmed(token);
    if (token.size() <= longest) return std::string(token);
    return std::string(token.substr(0, longest)) + "...";
}

// JSON's number grammar (RFC 8259, section 6). simdjson answers a number too large for a double
// with the same error as a malformed one; a value that is only kept as valid JSON needs to tell
// them apart, and nothing in the library says "valid syntax" alone.
bool isNumberSyntax(std::string_view token) {
    JsonNumberScan number = scanJsonNumber(token, 0);
    return number.whole && number.end == token.size();
}

} // namespace

std::string JsonFault::text() const {
    return (path.empty() ? std::string("the top level") : path) + ": expected " + expected +
           ", found " + found;
}

JsonDocument::JsonDocument(const Bytes& bytes) : bytes_(bytes) {
    if (bytes.size() <= reusedParserLimit && !reusedParserBusy) {
        parser_ = &reusedParser;
        reusedParserBusy = true;
    } else {
        ownParser_ = std::make_unique<simdjson::ondemand::parser>();
        parser_ = ownParser_.get();
    }
    simdjson::padded_string_view input(bytes.data(), bytes.size(), bytes.size() + Bytes::padding);
    openError_ = parser_->iterate(input).get(document_);
}

JsonDocument::~JsonDocument() {
    if (parser_ == &reusedParser) reusedParserBusy = false;
}

simdjson::error_code JsonDocument::unescape(simdjson::ondemand::raw_json_string raw,
                                            const char* escape, std::string_view& text) {
    // The closing quote is the first one not escaped; the unescaped text is never longer.
    const char* end = escape;
    while (*end != '"') {
        if (*end == '\\') ++end;
        ++end;
    }
    // simdjson writes in whole blocks and may pass the text's end by up to its padding.
    std::uint8_t* at = escapedSpace(std::size_t(end - raw.raw()) + simdjson::SIMDJSON_PADDING);
    if (auto error = parser_->unescape(raw, at).get(text)) return error;
    escapedAt_ = at;
    return simdjson::SUCCESS;
}

std::uint8_t* JsonDocument::escapedSpace(std::size_t bytes) {
    if (std::size_t(escapedEnd_ - escapedAt_) < bytes) {
        constexpr std::size_t block = 16 * 1024;
        std::size_t size = std::max(bytes, block);
        escaped_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
        escapedAt_ = escaped_.back().get();
        escapedEnd_ = escapedAt_ + size;
    }
    return escapedAt_;
}

bool JsonDocument::recordFault(std::string_view expected, std::string found) {
    if (!faulted_) {
        faulted_ = true;
        fault_ = JsonFault{"", std::string(expected), std::move(found)};
    }
    return false;
}

bool JsonDocument::recordError(simdjson::error_code error) {
    std::string found = std::string("malformed JSON (") + simdjson::error_message(error) + ")";
    const char* at = nullptr;
    // A document that failed to open has no position to ask for.
    if (openError_ == simdjson::SUCCESS && !document_.current_location().get(at) &&
        at >= bytes_.data() && at <= bytes_.data() + bytes_.size())
        found += " near byte " + std::to_string(at - bytes_.data());
    return recordFault("valid JSON", std::move(found));
}

void JsonDocument::prependKey(JsonFault& fault, std::string_view key) {
    std::string segment = "/";
    for (char c : key) {
        if (c == '~') {
            segment += "~0";
        } else if (c == '/') {
            segment += "~1";
        } else {
            segment += c;
        }
    }
    fault.path.insert(0, segment);
}

void JsonDocument::prependIndex(JsonFault& fault, std::size_t index) {
    fault.path.insert(0, "/" + std::to_string(index));
}

std::string JsonDocument::describeFound(simdjson::ondemand::value& value,
                                        simdjson::error_code error) {
    json_type type;
    if (value.type().get(type)) return "malformed JSON";
    std::string found;
    switch (type) {
    case json_type::array:
        found = "an array";
        break;
    case json_type::object:
        found = "an object";
        break;
    case json_type::string:
        found = "a string";
        break;
    case json_type::number:
    case json_type::boolean:
    case json_type::null:
        found = quoted(value.raw_json_token());
        break;
    }
    // The right kind of value, but not readable as one (a bad escape, a number out of range).
    if (error != simdjson::INCORRECT_TYPE)
        found += std::string(" (") + simdjson::error_message(error) + ")";
    return found;
}

std::string JsonDocument::describeScalarDocument() {
    json_type type;
    if (document_.type().get(type)) return "malformed JSON";
    if (type == json_type::string) return "a string";
    std::string_view token;
    if (document_.raw_json_token().get(token)) return "malformed JSON";
    return quoted(token);
}

bool JsonValue::skip(int depth) {
    json_type type;
    if (auto error = value_.type().get(type)) return document_->recordError(error);
    switch (type) {
    case json_type::array:
        if (depth >= JsonDocument::maximumDepth)
            return document_->recordFault("nesting no deeper than 1024 levels", "deeper nesting");
        return readArray([depth](JsonValue& element) { return element.skip(depth + 1); });
    case json_type::object:
        if (depth >= JsonDocument::maximumDepth)
            return document_->recordFault("nesting no deeper than 1024 levels", "deeper nesting");
        return readObject(
            [depth](std::string_view, JsonValue& member) { return member.skip(depth + 1); });
    case json_type::string: {
        std::string_view text;
        return readString(text);
    }
    case json_type::number:
        return skipNumber();
    case json_type::boolean: {
        bool value;
        return readBoolean(value);
    }
    case json_type::null:
        if (isNull()) return true;
        return failKind("null");
    }
    return failKind("a JSON value");
}

bool JsonValue::skipNumber() {
    double number;
    auto error = value_.get_double().get(number);
    if (!error) return true;
    // Too large for a double is still valid JSON; the enclosing array or object steps over it.
    if (isNumberSyntax(trimmed(value_.raw_json_token()))) return true;
    return failKind("a number", error);
}

std::optional<std::string> writeNumberObject(const std::pair<std::string_view, double>* members,
                                             std::size_t count) {
    // Keys in byte order, each once with its last number, as the file has always had them.
    std::map<std::string_view, double> sorted;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(members[i].second) || !isUtf8(members[i].first)) return std::nullopt;
        sorted.insert_or_assign(members[i].first, members[i].second);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    std::string key;
    char number[32];
    w.StartObject();
    for (const auto& [name, value] : sorted) {
        key.clear();
        appendJsonString(key, name);
        w.RawValue(key.data(), key.size(), rapidjson::kStringType);
        w.RawValue(number, formatDouble(value, number), rapidjson::kNumberType);
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace platform
