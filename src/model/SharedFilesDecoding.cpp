#include "model/Decoding.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/UnicodeText.h"

#include <new>

namespace larkspin {

namespace {

using platform::JsonValue;

DecodeFault faultOf(const platform::JsonFault& fault) {
    return DecodeFault{fault.path, fault.expected, fault.found};
}

const DecodeFault outOfMemory{"", "a file that fits in memory", "too little memory"};

Decoded<DoneSet> decodeDoneBytes(const platform::Bytes& bytes) {
    Decoded<DoneSet> result;
    try {
        DoneSet done;
        platform::JsonDocument document(bytes);
        bool read = document.read("an array", [&](JsonValue& root) {
            return root.readArray([&](JsonValue& element) {
                std::string_view id;
                if (!element.readString(id)) return false;
                done.emplace(id);
                return true;
            });
        });
        if (read) {
            result.value = std::move(done);
        } else {
            result.fault = faultOf(document.fault());
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.fault = outOfMemory;
    }
    return result;
}

Decoded<TickTable> decodeTicksBytes(const platform::Bytes& bytes) {
    Decoded<TickTable> result;
    try {
        TickTable ticks;
        platform::JsonDocument document(bytes);
        bool read = document.read("an object", [&](JsonValue& root) {
            return root.readObject([&](std::string_view id, JsonValue& member) {
                double at;
                if (!member.readNumber(at)) return false;
                ticks.insert_or_assign(std::string(id), at);
                return true;
            });
        });
        if (read) {
            result.value = std::move(ticks);
        } else {
            result.fault = faultOf(document.fault());
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.fault = outOfMemory;
    }
    return result;
}

template <class Value> std::optional<Value> valueOf(Decoded<Value>&& decoded) {
    return std::move(decoded.value);
}

} // namespace

std::optional<DoneSet> decodeDone(const platform::Bytes& bytes) {
    return valueOf(decodeDoneBytes(bytes));
}

std::optional<DoneSet> decodeDone(std::string_view bytes) {
    try {
        return decodeDone(platform::Bytes(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

Decoded<DoneSet> diagnoseDone(const platform::Bytes& bytes) {
    return decodeDoneBytes(bytes);
}

std::optional<TickTable> decodeTicks(const platform::Bytes& bytes) {
    return valueOf(decodeTicksBytes(bytes));
}

std::optional<TickTable> decodeTicks(std::string_view bytes) {
    try {
        return decodeTicks(platform::Bytes(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

Decoded<TickTable> diagnoseTicks(const platform::Bytes& bytes) {
    return decodeTicksBytes(bytes);
}

std::optional<std::string> encodeTicks(const TickTable& ticks) {
    return platform::writeNumberObject(ticks);
}

std::optional<std::string> decodeKey(std::string_view bytes) {
    if (!platform::isUtf8(bytes)) return std::nullopt;
    return std::string(platform::trimmingWhitespaceAndNewlines(bytes));
}

} // namespace larkspin
