#include "platform/foundation/json/JsonText.h"

#include "platform/foundation/text/UnicodeText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <rapidjson/internal/dtoa.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// How many continuation bytes a lead byte takes, and the range its first one must be in (which
// turns away overlong forms, surrogates and code points past U+10FFFF); none for a byte that
// starts no character.
struct Lead {
    int continuations;
    unsigned char low, high;
};
std::optional<Lead> leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return Lead{1, 0x80, 0xBF};
    if (byte == 0xE0) return Lead{2, 0xA0, 0xBF};
    if (byte == 0xED) return Lead{2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return Lead{2, 0x80, 0xBF};
    if (byte == 0xF0) return Lead{3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return Lead{3, 0x80, 0xBF};
    if (byte == 0xF4) return Lead{3, 0x80, 0x8F};
    return std::nullopt;
}

// The bytes of the character at `at`, or 0 when it is broken; `taken` says how many bytes the
// broken start of a character spans (at least one), all of which one U+FFFD stands for.
std::size_t characterAt(std::string_view text, std::size_t at, std::size_t& taken) {
    std::optional<Lead> lead = leadOf(static_cast<unsigned char>(text[at]));
    taken = 1;
    if (!lead) return 0;
    for (int i = 1; i <= lead->continuations; ++i, ++taken) {
        if (at + i >= text.size()) return 0;
        auto byte = static_cast<unsigned char>(text[at + i]);
        unsigned char low = i == 1 ? lead->low : 0x80, high = i == 1 ? lead->high : 0xBF;
        if (byte < low || byte > high) return 0;
    }
    return taken;
}

void appendEscaped(std::string& to, unsigned char byte) {
    switch (byte) {
    case '"':
        to += "\\\"";
        return;
    case '\\':
        to += "\\\\";
        return;
    case '\b':
        to += "\\b";
        return;
    case '\f':
        to += "\\f";
        return;
    case '\n':
        to += "\\n";
        return;
    case '\r':
        to += "\\r";
        return;
    case '\t':
        to += "\\t";
        return;
    default: {
        constexpr char hex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
        to.append(escaped, sizeof escaped);
    }
    }
}

// Grisu2's digits, as RapidJSON's DigitGen makes them, but rounded on every digit after the point
// too (RapidJSON stops rounding after nine of them) and stopping as soon as the digits are within
// the bounds: the fewest digits Grisu2 finds, the last one the nearest.
void digitsOf(double value, char* buffer, int* length, int* exponent) {
    using rapidjson::internal::DiyFp;
    const DiyFp v(value);
    DiyFp low, high;
    v.NormalizedBoundaries(&low, &high);
    const DiyFp power = rapidjson::internal::GetCachedPower(high.e, exponent);
    const DiyFp w = v.Normalize() * power;
    DiyFp up = high * power, down = low * power;
    down.f++;
    up.f--;
    std::uint64_t delta = up.f - down.f;

    const DiyFp one(std::uint64_t(1) << -up.e, up.e);
    std::uint64_t distance = (up - w).f;
    auto p1 = static_cast<std::uint32_t>(up.f >> -one.e);
    std::uint64_t p2 = up.f & (one.f - 1);
    int kappa = rapidjson::internal::CountDecimalDigit32(p1);
    *length = 0;
    std::uint32_t tenKappa = 1;
    for (int i = 1; i < kappa; ++i)
        tenKappa *= 10;
    while (kappa > 0) {
        std::uint32_t digit = p1 / tenKappa;
        p1 %= tenKappa;
        if (digit || *length) buffer[(*length)++] = char('0' + digit);
        --kappa;
        std::uint64_t rest = (std::uint64_t(p1) << -one.e) + p2;
        if (rest <= delta) {
            *exponent += kappa;
            rapidjson::internal::GrisuRound(buffer, *length, delta, rest,
                                            std::uint64_t(tenKappa) << -one.e, distance);
            return;
        }
        tenKappa /= 10;
    }
    for (;;) {
        p2 *= 10;
        delta *= 10;
        distance *= 10;
        auto digit = char(p2 >> -one.e);
        if (digit || *length) buffer[(*length)++] = char('0' + digit);
        p2 &= one.f - 1;
        --kappa;
        if (p2 <= delta) {
            *exponent += kappa;
            rapidjson::internal::GrisuRound(buffer, *length, delta, p2, one.f, distance);
            return;
        }
    }
}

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
        return !high || isUtf8(value);
    }
#endif
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) return false;
        high |= byte >= 0x80;
    }
    return !high || isUtf8(value);
}

void appendJsonString(std::string& to, std::string_view text) {
    to.push_back('"');
    if (needsNoEscaping(text)) {
        to.append(text);
    } else {
        for (std::size_t i = 0; i < text.size();) {
            auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x80) {
                if (escaped(byte)) {
                    appendEscaped(to, byte);
                } else {
                    to.push_back(char(byte));
                }
                ++i;
                continue;
            }
            std::size_t taken = 0;
            if (std::size_t length = characterAt(text, i, taken)) {
                to.append(text.substr(i, length));
            } else {
                to += "\xEF\xBF\xBD";
            }
            i += taken;
        }
    }
    to.push_back('"');
}

// Grisu2 finds the digits; they are laid out as this program always wrote them:
// plain up to 15 digits before the point and 4 zeros after it, else with a signed exponent
// of two digits at least.
std::size_t formatDouble(double value, char* to) {
    char* out = to;
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0) {
        std::memcpy(out, "0.0", 3);
        return std::size_t(out + 3 - to);
    }
    char digits[24];
    int length = 0, exponent = 0;
    digitsOf(value, digits, &length, &exponent);
    const int point = length + exponent; // where the point goes, counted from the first digit
    constexpr int mostDigits = 15, fewestZeros = -4;
    if (length <= point && point <= mostDigits) { // 1200.0
        std::memcpy(out, digits, length);
        std::memset(out + length, '0', point - length);
        std::memcpy(out + point, ".0", 2);
        return std::size_t(out + point + 2 - to);
    }
    if (0 < point && point <= mostDigits) { // 12.34
        std::memcpy(out, digits, point);
        out[point] = '.';
        std::memcpy(out + point + 1, digits + point, length - point);
        return std::size_t(out + length + 1 - to);
    }
    if (fewestZeros < point && point <= 0) { // 0.001234
        std::memcpy(out, "0.", 2);
        std::memset(out + 2, '0', -point);
        std::memcpy(out + 2 - point, digits, length);
        return std::size_t(out + 2 - point + length - to);
    }
    *out++ = digits[0]; // 1.234e+20, 1e-07
    if (length > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, length - 1);
        out += length - 1;
    }
    int e = point - 1;
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    e = std::abs(e);
    if (e >= 100) *out++ = char('0' + e / 100);
    *out++ = char('0' + e / 10 % 10);
    *out++ = char('0' + e % 10);
    return std::size_t(out - to);
}

} // namespace platform
