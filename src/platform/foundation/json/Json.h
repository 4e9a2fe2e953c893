#pragma once
// Strict reading of JSON documents into the caller's own records, on simdjson's On-Demand API.
//
// The caller walks the document in one pass with callbacks (readObject, readArray) and typed reads
// (readString, readNumber, ...). Each read either succeeds or records what was expected where, and
// everything unwinds to the first fault: its JSON path is put together on the way out, so success
// costs no bookkeeping at all. The reads are inline, so the walk compiles down to the simdjson
// calls it stands for. Values the caller does not want are still read whole (skip), because
// On-Demand would otherwise pass over them without checking that they are valid JSON.
//
// Only this header names simdjson; callers use the types below.
#include "platform/foundation/files/Files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <simdjson.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// Where and why a document was not read: the JSON Pointer (RFC 6901) of the value at fault, what
// was expected there and what was found.
struct JsonFault {
    std::string path;     // "" is the whole document
    std::string expected; // "true or false"
    std::string found;    // "1", "null", "a string", "nothing" (no such key), "malformed JSON ..."
    // "/reminders/2/flagged: expected true or false, found 1"
    std::string text() const;
};

class JsonDocument;

// One value of a document, read once, in document order.
class JsonValue {
public:
    // True when the value is JSON null (then it is read); false for anything else, without a fault.
    [[nodiscard]] bool isNull();

    // Each read returns false and records the fault when the value is not of that kind.
    // The text is valid until the document ends, and wherever it has no escape it is a view into
    // the input bytes themselves, valid as long as they are; the others are valid as long as the
    // document, or whoever took them with JsonDocument::releaseUnescaped.
    [[nodiscard]] bool readString(std::string_view& text);
    [[nodiscard]] bool readNumber(double& number);
    [[nodiscard]] bool readInteger(std::int64_t& number); // whole, fitting 64 bits signed
    [[nodiscard]] bool readBoolean(bool& value);          // JSON true or false only

    // Calls each(JsonValue&) for every element in order; each returns false to stop with a fault.
    template <class Each> [[nodiscard]] bool readArray(Each&& each);
    // Calls each(std::string_view key, JsonValue&) for every member in order.
    template <class Each> [[nodiscard]] bool readObject(Each&& each);

    // Reads any valid JSON value and throws it away.
    [[nodiscard]] bool skip();

    // Records that the object just read has no `key`, where `expected` was required.
    [[nodiscard]] bool missing(std::string_view key, std::string_view expected);
    // Records that this value is unusable for a reason of the caller's.
    [[nodiscard]] bool fail(std::string_view expected);

private:
    friend class JsonDocument;
    JsonValue(simdjson::ondemand::value value, JsonDocument& document)
        : value_(value), document_(&document) {}

    template <class Each> bool readElements(simdjson::ondemand::array& array, Each&& each);
    bool skip(int depth);
    bool skipNumber();
    bool failKind(std::string_view expected, simdjson::error_code error = simdjson::INCORRECT_TYPE);

    simdjson::ondemand::value value_;
    JsonDocument* document_;
};

// One JSON document, parsed in place from a whole file's bytes (the padding makes a copy
// unnecessary). Holds the parser's working memory until it is destroyed; documents up to 1 MB
// share one parser per thread, so their working memory is allocated once.
class JsonDocument {
public:
    // Deeper nesting than this is refused rather than followed.
    static constexpr int maximumDepth = 1024;

    explicit JsonDocument(const Bytes& bytes);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Reads the document's one value with read(JsonValue&), then requires the end of the document.
    // `expected` says what the top level must be ("an object"), for a document that is one scalar.
    template <class Read> [[nodiscard]] bool read(std::string_view expected, Read&& read);

    const JsonFault& fault() const { return fault_; }

    // Hands over where the texts with escapes were unescaped to, so that they outlive the
    // document: whoever keeps these and the input keeps every text read from the document.
    std::vector<std::unique_ptr<std::uint8_t[]>> releaseUnescaped() {
        escapedAt_ = escapedEnd_ = nullptr;
        return std::move(escaped_);
    }

private:
    friend class JsonValue;

    simdjson::error_code textOf(simdjson::ondemand::raw_json_string raw, std::string_view& text);
    simdjson::error_code unescape(simdjson::ondemand::raw_json_string raw, const char* escape,
                                  std::string_view& text);
    std::uint8_t* escapedSpace(std::size_t bytes);

    bool recordFault(std::string_view expected, std::string found);
    bool recordError(simdjson::error_code error);
    static void prependKey(JsonFault& fault, std::string_view key);
    static void prependIndex(JsonFault& fault, std::size_t index);
    std::string describeFound(simdjson::ondemand::value& value, simdjson::error_code error);
    std::string describeScalarDocument();

    const Bytes& bytes_;
    simdjson::ondemand::parser* parser_ = nullptr;
    std::unique_ptr<simdjson::ondemand::parser> ownParser_;
    simdjson::ondemand::document document_;
    simdjson::error_code openError_ = simdjson::SUCCESS;
    JsonFault fault_;
    bool faulted_ = false;
    // Where strings with escapes are unescaped to: blocks that never move, so their texts last
    // as long as the document.
    std::vector<std::unique_ptr<std::uint8_t[]>> escaped_;
    std::uint8_t* escapedAt_ = nullptr;
    std::uint8_t* escapedEnd_ = nullptr;
};

// Writes a JSON object from each text to a number such that every number reads back as the same
// double. None when that cannot be done: a number that is not finite, or a text that is not UTF-8.
template <class Table> std::optional<std::string> writeNumberObject(const Table& table);
std::optional<std::string> writeNumberObject(const std::pair<std::string_view, double>* members,
                                             std::size_t count);

// ---------------------------------------------------------------------------------------------
// Inline implementation.

inline bool JsonValue::isNull() {
    bool null = false;
    if (value_.is_null().get(null)) return false;
    return null;
}

inline bool JsonValue::readString(std::string_view& text) {
    simdjson::ondemand::raw_json_string raw;
    if (auto error = value_.get_raw_json_string().get(raw)) return failKind("a string", error);
    if (auto error = document_->textOf(raw, text)) return failKind("a string", error);
    return true;
}

inline bool JsonValue::readNumber(double& number) {
    if (auto error = value_.get_double().get(number)) return failKind("a number", error);
    return true;
}

inline bool JsonValue::readInteger(std::int64_t& number) {
    if (auto error = value_.get_int64().get(number))
        return failKind("a whole number fitting 64 bits", error);
    return true;
}

inline bool JsonValue::readBoolean(bool& value) {
    if (auto error = value_.get_bool().get(value)) return failKind("true or false", error);
    return true;
}

template <class Each> inline bool JsonValue::readArray(Each&& each) {
    simdjson::ondemand::array array;
    if (auto error = value_.get_array().get(array)) return failKind("an array", error);
    return readElements(array, each);
}

template <class Each>
inline bool JsonValue::readElements(simdjson::ondemand::array& array, Each&& each) {
    std::size_t index = 0;
    for (auto element : array) {
        simdjson::ondemand::value item;
        if (auto error = std::move(element).get(item)) return document_->recordError(error);
        JsonValue value(item, *document_);
        if (!each(value)) {
            JsonDocument::prependIndex(document_->fault_, index);
            return false;
        }
        ++index;
    }
    return true;
}

template <class Each> inline bool JsonValue::readObject(Each&& each) {
    simdjson::ondemand::object object;
    if (auto error = value_.get_object().get(object)) return failKind("an object", error);
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (auto error = std::move(member).get(field)) return document_->recordError(error);
        std::string_view key;
        if (auto error = document_->textOf(field.key(), key)) return document_->recordError(error);
        JsonValue value(field.value(), *document_);
        if (!each(key, value)) {
            JsonDocument::prependKey(document_->fault_, key);
            return false;
        }
    }
    return true;
}

inline bool JsonValue::skip() {
    return skip(0);
}

inline bool JsonValue::missing(std::string_view key, std::string_view expected) {
    document_->recordFault(expected, "nothing");
    JsonDocument::prependKey(document_->fault_, key);
    return false;
}

inline bool JsonValue::fail(std::string_view expected) {
    return failKind(expected);
}

inline bool JsonValue::failKind(std::string_view expected, simdjson::error_code error) {
    return document_->recordFault(expected, document_->describeFound(value_, error));
}

// The first quote or backslash from `at` on. Sixteen bytes at a time where SSE2 is there: a
// byte-by-byte scan took a quarter of decoding. Reading up to 15 bytes past the quote is safe, as
// the input is followed by its padding.
inline const char* quoteOrEscape(const char* at) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (true) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        int found = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        if (found) return at + __builtin_ctz(unsigned(found));
        at += 16;
    }
#else
    while (*at != '"' && *at != '\\')
        ++at;
    return at;
#endif
}

// Nearly every string of a file has no escape: it is had where it stands, without a copy. simdjson
// has already checked that every string is closed and valid UTF-8 (stage 1 covers the whole input),
// so the scan stops at the closing quote at the latest.
inline simdjson::error_code JsonDocument::textOf(simdjson::ondemand::raw_json_string raw,
                                                 std::string_view& text) {
    const char* start = raw.raw();
    const char* end = quoteOrEscape(start);
    if (*end == '\\') return unescape(raw, end, text);
    text = std::string_view(start, std::size_t(end - start));
    return simdjson::SUCCESS;
}

template <class Read> inline bool JsonDocument::read(std::string_view expected, Read&& read) {
    if (openError_) return recordError(openError_);
    simdjson::ondemand::value root;
    if (auto error = document_.get_value().get(root)) {
        // A scalar at the top level cannot be had as a value; none of our documents is one.
        if (error == simdjson::SCALAR_DOCUMENT_AS_VALUE)
            return recordFault(expected, describeScalarDocument());
        return recordError(error);
    }
    JsonValue value(root, *this);
    if (!read(value)) return false;
    // At the end of the document, the next token is out of bounds.
    const char* next = nullptr;
    if (document_.current_location().get(next) != simdjson::OUT_OF_BOUNDS)
        return recordFault("the end of the document", "more JSON after it");
    return true;
}

template <class Table> std::optional<std::string> writeNumberObject(const Table& table) {
    std::vector<std::pair<std::string_view, double>> members;
    members.reserve(table.size());
    for (const auto& [key, number] : table)
        members.emplace_back(key, number);
    return writeNumberObject(members.data(), members.size());
}

} // namespace platform
