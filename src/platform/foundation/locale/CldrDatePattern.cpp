#include "platform/foundation/locale/CldrDatePattern.h"

#include "platform/foundation/locale/IcuData.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unicode/locid.h>
#include <unicode/resbund.h>
#include <unicode/ures.h>

namespace platform {

namespace {

using Strings = std::vector<std::string>;

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The resource at a path under the locale's data, found in the locale or the first of its parents
// that has it, aliases followed, as ICU's own formats find it.
std::optional<icu::ResourceBundle> resource(const icu::ResourceBundle& locale, const char* path) {
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle found =
        const_cast<icu::ResourceBundle&>(locale).getWithFallback(path, status);
    if (U_FAILURE(status)) return std::nullopt;
    return found;
}

Strings strings(const icu::ResourceBundle& bundle) {
    Strings out;
    for (int32_t i = 0; i < bundle.getSize(); ++i) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text = bundle.getStringEx(i, status);
        if (U_FAILURE(status)) return {};
        out.push_back(utf8(text));
    }
    return out;
}

// The first of the paths that holds `count` texts.
std::optional<Strings> texts(const icu::ResourceBundle& locale,
                             std::initializer_list<const char*> paths, std::size_t count) {
    for (const char* path : paths) {
        auto found = resource(locale, path);
        if (!found) continue;
        Strings list = strings(*found);
        if (list.size() == count) return list;
        return std::nullopt;
    }
    return std::nullopt;
}

// The locale's own digits, zero to nine, when its numbering system has ten plain ones (Latin,
// Arabic-Indic, Devanagari, ...); nullopt for one that spells numbers out by rules.
std::optional<Strings> digits(const icu::ResourceBundle& locale) {
    std::string system = "latn";
    if (auto named = resource(locale, "NumberElements/default")) {
        UErrorCode status = U_ZERO_ERROR;
        std::string name = utf8(named->getString(status));
        if (U_SUCCESS(status) && !name.empty()) system = name;
    }
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* table = ures_openDirect(nullptr, "numberingSystems", &status);
    icu::ResourceBundle systems(table, status);
    ures_close(table);
    icu::ResourceBundle described =
        systems.get("numberingSystems", status).get(system.c_str(), status);
    const int32_t radix = described.get("radix", status).getInt(status);
    const int32_t algorithmic = described.get("algorithmic", status).getInt(status);
    const icu::UnicodeString desc = described.get("desc", status).getString(status);
    if (U_FAILURE(status) || radix != 10 || algorithmic != 0) return std::nullopt;
    Strings out;
    for (int32_t at = 0; at < desc.length(); at = desc.moveIndex32(at, 1))
        out.push_back(utf8(icu::UnicodeString(desc.char32At(at))));
    if (out.size() != 10) return std::nullopt;
    return out;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a field of the pattern is one this formats: hours, minutes, the AM/PM marker, the day of
// the month and the month, in the widths CLDR's short times and day-and-month patterns use.
bool formatted(char field, int width) {
    switch (field) {
    case 'h':
    case 'H':
    case 'k':
    case 'K':
    case 'm':
    case 'd':
        return width <= 2;
    case 'a':
    case 'M':
    case 'L':
        return width <= 3;
    default:
        return false;
    }
}

// The locale's CLDR pattern of that kind, as ICU's formats would choose it.
std::optional<std::string> patternOf(CldrDatePattern::Kind kind, const icu::ResourceBundle& bundle,
                                     const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern;
    if (kind == CldrDatePattern::Kind::shortTime) {
        // ICU takes a locale's short time from its own data only when the locale has data of its
        // own; for one it falls back from (fr_JP to fr, say) it asks the pattern generator for the
        // region's hour cycle, which is left to ICU.
        const icu::Locale valid = bundle.getLocale(ULOC_VALID_LOCALE, status);
        if (U_FAILURE(status) || std::string(valid.getName()) != locale.getBaseName())
            return std::nullopt;
        auto patterns = resource(bundle, "calendar/gregorian/DateTimePatterns");
        if (!patterns) return std::nullopt;
        pattern = patterns->getStringEx(3, status); // full, long, medium, short
    } else {
        // The skeleton's own entry: every locale inherits one from root, and the pattern
        // generator answers an exact match as it stands.
        auto skeleton = resource(bundle, "calendar/gregorian/availableFormats/MMMd");
        if (!skeleton) return std::nullopt;
        pattern = skeleton->getString(status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    return utf8(pattern);
}

} // namespace

// The pattern's fields and literal texts, read as SimpleDateFormat reads a pattern: ASCII letters
// are fields, a run of one letter is one field, and text between apostrophes is literal ('' is an
// apostrophe). nullopt when it has a field not formatted here.
std::optional<std::vector<CldrDatePattern::Piece>>
CldrDatePattern::pieces(const std::string& pattern) {
    std::vector<Piece> pieces;
    auto literal = [&]() -> std::string& {
        if (pieces.empty() || pieces.back().field) pieces.push_back({0, 0, {}});
        return pieces.back().text;
    };
    bool quoted = false;
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (c == '\'') {
            const bool doubled = at + 1 < pattern.size() && pattern[at + 1] == '\'';
            if (doubled)
                literal() += '\'';
            else
                quoted = !quoted;
            at += doubled ? 2 : 1;
        } else if (quoted || !isAsciiLetter(c)) {
            literal() += c;
            ++at;
        } else {
            const std::size_t end = pattern.find_first_not_of(c, at);
            const int width = int((end == std::string::npos ? pattern.size() : end) - at);
            if (!formatted(c, width)) return std::nullopt;
            pieces.push_back({c, width, {}});
            at += std::size_t(width);
        }
    }
    return pieces;
}

std::optional<CldrDatePattern> CldrDatePattern::make(Kind kind, const std::string& locale) {
    needIcuData();
    const icu::Locale icuLocale(locale.c_str());
    if (icuLocale.isBogus() || std::string(icuLocale.getName()) != icuLocale.getBaseName())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::ResourceBundle bundle(nullptr, icuLocale, status);
    if (U_FAILURE(status)) return std::nullopt;
    auto pattern = patternOf(kind, bundle, icuLocale);
    auto parsed = pattern ? pieces(*pattern) : std::nullopt;
    auto ownDigits = digits(bundle);
    auto months = texts(bundle, {"calendar/gregorian/monthNames/format/abbreviated"}, 12);
    auto standalone = texts(bundle,
                            {"calendar/gregorian/monthNames/stand-alone/abbreviated",
                             "calendar/gregorian/monthNames/format/abbreviated"},
                            12);
    auto amPm =
        texts(bundle, {"calendar/gregorian/AmPmMarkers", "calendar/gregorian/AmPmMarkersAbbr"}, 2);
    if (!parsed || !ownDigits || !months || !standalone || !amPm) return std::nullopt;
    CldrDatePattern made;
    made.pieces_ = std::move(*parsed);
    std::copy(ownDigits->begin(), ownDigits->end(), made.digits_.begin());
    std::copy(months->begin(), months->end(), made.months_.begin());
    std::copy(standalone->begin(), standalone->end(), made.standaloneMonths_.begin());
    std::copy(amPm->begin(), amPm->end(), made.amPm_.begin());
    return made;
}

void CldrDatePattern::appendNumber(std::string& out, int value, int width) const {
    char decimal[12];
    int length = 0;
    do {
        decimal[length++] = char(value % 10);
        value /= 10;
    } while (value > 0);
    while (length < width)
        decimal[length++] = 0;
    while (length > 0)
        out += digits_[std::size_t(decimal[--length])];
}

std::optional<std::string> CldrDatePattern::format(double localSeconds) const {
    // 1583-01-01 and 10000-01-01, local time: within them ICU's calendar is the Gregorian one.
    if (!(localSeconds >= -12212553600.0 && localSeconds < 253402300800.0)) return std::nullopt;
    using namespace std::chrono;
    const double wholeDays = std::floor(localSeconds / 86400);
    const int secondOfDay = int(localSeconds - wholeDays * 86400);
    const year_month_day date{sys_days{days{std::int64_t(wholeDays)}}};
    const int hour = secondOfDay / 3600, minute = secondOfDay / 60 % 60;
    const int month = int(unsigned(date.month())), day = int(unsigned(date.day()));

    std::string out;
    for (const Piece& piece : pieces_) {
        switch (piece.field) {
        case 0:
            out += piece.text;
            break;
        case 'H':
            appendNumber(out, hour, piece.width);
            break;
        case 'k':
            appendNumber(out, hour == 0 ? 24 : hour, piece.width);
            break;
        case 'K':
            appendNumber(out, hour % 12, piece.width);
            break;
        case 'h':
            appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, piece.width);
            break;
        case 'm':
            appendNumber(out, minute, piece.width);
            break;
        case 'a':
            out += amPm_[hour < 12 ? 0 : 1];
            break;
        case 'd':
            appendNumber(out, day, piece.width);
            break;
        case 'M':
        case 'L':
            if (piece.width == 3)
                out += (piece.field == 'M' ? months_ : standaloneMonths_)[std::size_t(month - 1)];
            else
                appendNumber(out, month, piece.width);
            break;
        }
    }
    return out;
}

} // namespace platform
