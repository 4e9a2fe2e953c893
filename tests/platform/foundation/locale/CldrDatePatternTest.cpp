#include "platform/foundation/locale/CldrDatePattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

using platform::CldrDatePattern;

namespace {

std::unique_ptr<icu::DateFormat> icuFormat(CldrDatePattern::Kind kind, const icu::Locale& locale) {
    const icu::Locale gregorian(
        (std::string(locale.getBaseName()) + "@calendar=gregorian").c_str());
    std::unique_ptr<icu::DateFormat> format;
    if (kind == CldrDatePattern::Kind::shortTime) {
        format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, gregorian));
    } else {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(gregorian, status));
        const icu::UnicodeString pattern = generator->getBestPattern("MMMd", status);
        format = std::make_unique<icu::SimpleDateFormat>(pattern, gregorian, status);
        if (U_FAILURE(status)) return nullptr;
    }
    if (format) format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/GMT"));
    return format;
}

// Local times that between them show every hour, the minutes either side of ten, every month and
// days of one and two digits: all a short time or a day and month can differ by.
std::vector<double> sampleSeconds() {
    std::vector<double> seconds;
    const double day = 86400, aDay2026 = 1767225600; // 2026-01-01
    for (int hour = 0; hour < 24; ++hour)
        for (int minute : {0, 5, 9, 10, 30, 59})
            seconds.push_back(aDay2026 + hour * 3600 + minute * 60 + 17);
    for (int month = 0; month < 12; ++month)
        for (int dayOfMonth : {0, 8, 9, 27})
            seconds.push_back(aDay2026 + (month * 30.5 + dayOfMonth) * day + 13 * 3600);
    seconds.push_back(-12212553600.0); // 1583-01-01, the first day formatted here
    seconds.push_back(253402300799.0); // 9999-12-31 23:59:59
    return seconds;
}

} // namespace

// The texts made from the locale data are SimpleDateFormat's, in every locale ICU has; a locale
// whose patterns or digits this does not format is answered by nullopt, and left to ICU.
TEST(CldrDatePattern, TextsAreIcusInEveryLocale) {
    const std::vector<double> samples = sampleSeconds();
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    // Every locale ICU has data for, and languages in regions it has none for (fr_JP), where ICU
    // falls back to the language's data and asks for the region's hour cycle.
    std::vector<std::string> locales;
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = available[i].getBaseName();
        locales.push_back(name);
        if (!*available[i].getCountry()) {
            locales.push_back(name + "_JP");
            locales.push_back(name + "_US");
        }
    }
    int made = 0;
    for (const std::string& name : locales) {
        for (auto kind : {CldrDatePattern::Kind::shortTime, CldrDatePattern::Kind::dayAndMonth}) {
            auto pattern = CldrDatePattern::make(kind, name);
            if (!pattern) continue;
            ++made;
            auto format = icuFormat(kind, icu::Locale(name.c_str()));
            ASSERT_TRUE(format) << name;
            for (double seconds : samples) {
                icu::UnicodeString text;
                format->format(seconds * 1000, text);
                std::string expected;
                text.toUTF8String(expected);
                ASSERT_EQ(pattern->format(seconds).value_or("(none)"), expected)
                    << name << (kind == CldrDatePattern::Kind::shortTime ? " time " : " date ")
                    << seconds;
            }
        }
    }
    std::printf("%d of %zu patterns formatted from the locale data\n", made, 2 * locales.size());
}

// Times before 1583 (where ICU's calendar is Julian), past 9999 or no number at all are left to
// ICU.
TEST(CldrDatePattern, TimesOutsideItsYearsAreLeftToIcu) {
    auto pattern = CldrDatePattern::make(CldrDatePattern::Kind::dayAndMonth, "en_US");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->format(-12212553600.0), "Jan 1");
    for (double seconds : {-12212553601.0, 253402300800.0, 1e300, -1e300, std::nan("")})
        EXPECT_FALSE(pattern->format(seconds)) << seconds;
}
