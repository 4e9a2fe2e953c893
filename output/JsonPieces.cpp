#include "output/JsonPieces.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The bytes of `chunk` that the Writer escapes (controls, quote, backslash), and those of
// characters past ASCII, as bit masks.
struct Found {
    int escaped;
    int high;
};
Found look(__m128i chunk) {
    const __m128i controls = _mm_set1_epi8(0x1F);
    __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(chunk, controls), controls);
    __m128i quoteOrBackslash = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                            _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
    return {_mm_movemask_epi8(_mm_or_si128(control, quoteOrBackslash)), _mm_movemask_epi8(chunk)};
}
#endif

bool escaped(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

} // namespace

// Sixteen bytes at a time where SSE2 is there: every id of an answer goes through here, some
// of them several times.
bool needsNoEscaping(std::string_view value) {
    bool high = false;
#if defined(__SSE2__)
    if (value.size() >= 16) {
        auto chunk = [&](std::size_t at) {
            return look(_mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + at)));
        };
        std::size_t i = 0;
        for (; i + 16 <= value.size(); i += 16) {
            Found found = chunk(i);
            if (found.escaped) return false;
            high |= found.high != 0;
        }
        if (i < value.size()) { // the last sixteen bytes, some of them looked at already
            Found found = chunk(value.size() - 16);
            if (found.escaped) return false;
            high |= found.high != 0;
        }
        return !high || platform::isUtf8(value);
    }
#endif
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) return false;
        high |= byte >= 0x80;
    }
    return !high || platform::isUtf8(value);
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
