#include "JsonPieces.h"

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
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

namespace {

constexpr std::uint64_t everyByte(std::uint8_t byte) {
    return 0x0101010101010101ull * byte;
}

// Whether any byte of `word` is below `limit` (at most 128), exactly: the bit trick of
// "Bit Twiddling Hacks" (hasless). Ids are checked for every answer, eight bytes at a time.
constexpr bool anyBelow(std::uint64_t word, std::uint8_t limit) {
    return ((word - everyByte(limit)) & ~word & everyByte(0x80)) != 0;
}

constexpr bool anyEqual(std::uint64_t word, std::uint8_t byte) {
    return anyBelow(word ^ everyByte(byte), 1);
}

bool escaped(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

} // namespace

bool plain(std::string_view value) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= value.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, value.data() + i, 8);
        if (anyBelow(word, 0x20) || anyEqual(word, '"') || anyEqual(word, '\\')) return false;
        high |= word & everyByte(0x80);
    }
    for (; i < value.size(); ++i) {
        auto byte = static_cast<unsigned char>(value[i]);
        if (escaped(byte)) return false;
        high |= byte & 0x80;
    }
    return high == 0 || platform::isUtf8(value);
}

void appendQuoted(std::string& to, std::string_view value) {
    if (plain(value)) {
        to.push_back('"');
        to.append(value);
        to.push_back('"');
    } else {
        to.append(written([&](auto& w) { text(w, value); }));
    }
}
