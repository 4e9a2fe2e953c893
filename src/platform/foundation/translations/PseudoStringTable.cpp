#include "platform/foundation/translations/PseudoStringTable.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// One accented form for each ASCII letter, all in the Latin blocks every Latin font covers.
constexpr std::array<std::string_view, 26> accentedLower = {
    "å", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ɱ",
    "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
constexpr std::array<std::string_view, 26> accentedUpper = {
    "Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ŧ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

// The words that lengthen a text, as other platforms' pseudolocales use them.
constexpr std::array<std::string_view, 20> padding = {
    "one",     "two",     "three",     "four",     "five",     "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the printf-style specifier at the start of `text` ("%lld", "%@", "%%"), or 0.
std::size_t specifierLength(std::string_view text) {
    if (text.size() < 2 || text[0] != '%') return 0;
    for (std::string_view code : {"%lld", "%ld", "%d", "%@", "%%"})
        if (text.starts_with(code)) return code.size();
    return 0;
}

// Whether the text has a letter outside its format specifiers (anything to translate at all).
bool hasWords(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t n = specifierLength(text.substr(i))) {
            i += n;
            continue;
        }
        if (isAsciiLetter(text[i]) || static_cast<unsigned char>(text[i]) >= 0x80) return true;
        ++i;
    }
    return false;
}

std::size_t codePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

std::optional<Pseudolocale> pseudolocaleNamed(std::string_view name) {
    if (name == "en_XA") return Pseudolocale::accented;
    if (name == "ar_XB") return Pseudolocale::bidi;
    return std::nullopt;
}

std::string accentedPseudo(std::string_view english) {
    if (!hasWords(english)) return std::string(english);
    std::string out = "[";
    for (std::size_t i = 0; i < english.size();) {
        if (std::size_t n = specifierLength(english.substr(i))) {
            out += english.substr(i, n);
            i += n;
            continue;
        }
        char c = english[i++];
        if (c >= 'a' && c <= 'z')
            out += accentedLower[static_cast<std::size_t>(c - 'a')];
        else if (c >= 'A' && c <= 'Z')
            out += accentedUpper[static_cast<std::size_t>(c - 'A')];
        else
            out += c;
    }
    // About 40 % longer, and at least two words longer: translations of short texts grow most.
    const auto wanted = static_cast<std::size_t>(std::ceil(0.4 * double(codePoints(english))));
    std::size_t added = 0, words = 0;
    while ((added < wanted || words < 2) && words < padding.size()) {
        out += ' ';
        out += padding[words];
        added += 1 + padding[words].size();
        ++words;
    }
    out += ']';
    return out;
}

std::string bidiPseudo(std::string_view english) {
    if (!hasWords(english)) return std::string(english);
    // Each word between right-to-left marks (so the words run from the right) and inside a
    // right-to-left override (so its letters do too); spaces stay outside.
    constexpr std::string_view rlm = "\u200F", rlo = "\u202E", pdf = "\u202C";
    std::string out;
    std::size_t i = 0;
    while (i < english.size()) {
        if (english[i] == ' ') {
            out += english[i++];
            continue;
        }
        std::size_t end = english.find(' ', i);
        if (end == std::string_view::npos) end = english.size();
        std::string_view word = english.substr(i, end - i);
        if (specifierLength(word) == word.size()) {
            out += word; // a specifier's argument is not the string table's to turn round
        } else {
            out.append(rlm).append(rlo).append(word).append(pdf).append(rlm);
        }
        i = end;
    }
    return out;
}

std::string PseudoStringTable::localized(std::string_view english) const {
    return kind_ == Pseudolocale::accented ? accentedPseudo(english) : bidiPseudo(english);
}

} // namespace platform
