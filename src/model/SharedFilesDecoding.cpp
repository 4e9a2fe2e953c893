#include "model/Decoding.h"

#include "platform/foundation/json/Json.h"
#include "platform/foundation/text/UnicodeText.h"

#include <new>

namespace larkspin {

namespace {

using platform::JsonValue;

DecodeFault faultOf(const platform::JsonFault& fault) {
    return DecodeFault{fault.path, fault.expected, fault.found};
}

const DecodeFault outOfMemory{"", "a file that fits in memory", "too little memory"};

// Reads a whole small file whose top level `readRoot` fills into a Value; all or nothing.
template <class Value, class ReadRoot>
Decoded<Value> decodeWhole(const platform::Bytes& bytes, const char* expected, ReadRoot readRoot) {
    Decoded<Value> result;
    try {
        Value value;
        platform::JsonDocument document(bytes);
        if (document.read(expected, [&](JsonValue& root) { return readRoot(root, value); })) {
            result.value = std::move(value);
        } else {
            result.fault = faultOf(document.fault());
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.fault = outOfMemory;
    }
    return result;
}

// The same from text that is not padded for the parser: copied once into padded bytes.
template <class Value>
std::optional<Value> decodeText(std::string_view text,
                                Decoded<Value> (*diagnose)(const platform::Bytes&)) {
    try {
        return diagnose(platform::Bytes(text)).value;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

Decoded<DoneSet> diagnoseDone(const platform::Bytes& bytes) {
    return decodeWhole<DoneSet>(bytes, "an array", [](JsonValue& root, DoneSet& done) {
        return root.readArray([&](JsonValue& element) {
            std::string_view id;
            if (!element.readString(id)) return false;
            done.emplace(id);
            return true;
        });
    });
}

std::optional<DoneSet> decodeDone(const platform::Bytes& bytes) {
    return diagnoseDone(bytes).value;
}

std::optional<DoneSet> decodeDone(std::string_view bytes) {
    return decodeText<DoneSet>(bytes, diagnoseDone);
}

Decoded<TickTable> diagnoseTicks(const platform::Bytes& bytes) {
    return decodeWhole<TickTable>(bytes, "an object", [](JsonValue& root, TickTable& ticks) {
        return root.readObject([&](std::string_view id, JsonValue& member) {
            double at;
            if (!member.readNumber(at)) return false;
            ticks.insert_or_assign(std::string(id), at);
            return true;
        });
    });
}

std::optional<TickTable> decodeTicks(const platform::Bytes& bytes) {
    return diagnoseTicks(bytes).value;
}

std::optional<TickTable> decodeTicks(std::string_view bytes) {
    return decodeText<TickTable>(bytes, diagnoseTicks);
}

std::optional<std::string> encodeTicks(const TickTable& ticks) {
    return platform::writeNumberObject(ticks);
}

std::optional<std::string> decodeKey(std::string_view bytes) {
    if (!platform::isUtf8(bytes)) return std::nullopt;
    // A byte-order mark some editors write first is not part of the key.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return std::string(platform::trimmingWhitespaceAndNewlines(bytes));
}

} // namespace larkspin
