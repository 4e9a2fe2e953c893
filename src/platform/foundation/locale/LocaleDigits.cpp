/*
 * Writes integers in a locale's digits: the ten digit texts come from ICU's default numbering
 * system, are cached per locale under a lock, and replace the ASCII digits of std::to_string's
 * output.
 */
#include "platform/foundation/locale/LocaleDigits.h"

#include "platform/foundation/locale/IcuData.h"
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <unicode/numsys.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

using Digits = std::array<std::string, 10>;

Digits plainDigits() {
    Digits digits;
    for (int i = 0; i < 10; ++i)
        digits[std::size_t(i)] = std::string(1, char('0' + i));
    return digits;
}

Digits digitsOf(const std::string& locale) {
    needIcuData();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(
        icu::NumberingSystem::createInstance(icu::Locale(locale.c_str()), status));
    // Any ICU failure, an algorithmic system or one not in base ten leaves no ten digits to map,
    // so plain ASCII digits stand in.
    if (U_FAILURE(status) || !system || system->isAlgorithmic() || system->getRadix() != 10)
        return plainDigits();
    const icu::UnicodeString description = system->getDescription();
    Digits digits;
    std::size_t i = 0;
    for (int32_t at = 0; at < description.length() && i < 10;
         at = description.moveIndex32(at, 1), ++i) {
        std::string one;
        icu::UnicodeString(description.char32At(at)).toUTF8String(one);
        digits[i] = std::move(one);
    }
    // A description of fewer than ten code points falls back to plain digits instead of leaving
    // digit texts empty.
    return i == 10 ? digits : plainDigits();
}

// Looked up once per locale: every Today picture shows a count.
const Digits& digitsFor(std::string_view locale) {
    static std::mutex lock;
    static std::map<std::string, Digits, std::less<>> known;
    std::lock_guard guard(lock);
    auto found = known.find(locale);
    if (found == known.end())
        found = known.emplace(std::string(locale), digitsOf(std::string(locale))).first;
    return found->second;
}

} // namespace

std::string localeInteger(std::int64_t value, std::string_view locale) {
    const std::string plain = std::to_string(value);
    const Digits& digits = digitsFor(locale);
    std::string out;
    for (char c : plain)
        out += c >= '0' && c <= '9' ? digits[std::size_t(c - '0')] : std::string(1, c);
    return out;
}

} // namespace platform
