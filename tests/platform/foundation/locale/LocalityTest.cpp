/*
 * Checks what a Locality made from a zone name and a locale name answers. It covers its calendar's
 * day boundaries and day arithmetic in zones whose offset changes, and its formats' short-time and
 * day-with-month texts. It also covers which locale and string table it picks, from an explicit
 * name or from the environment, and whether its script runs right to left. It checks the PO parser
 * that feeds the string tables, and that one shared Locality gives the same answers on several
 * threads at once. The environment test sets LC_ALL, LC_TIME, LC_MESSAGES and LANG for the whole
 * process, so it unsets them all when it is done.
 */
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/locale/IcuLocales.h"
#include "platform/foundation/locale/ListedLocales.h"
#include "platform/foundation/time/ZoneCalendar.h"
#include "platform/foundation/translations/PoCatalog.h"
#include "platform/foundation/translations/PoStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

using platform::icuHasLocale;
using platform::icuWritesRightToLeft;
using platform::Instant;
using platform::listedLocale;
using platform::ListedLocale;
using platform::listedLocales;
using platform::Locality;

namespace {

// An instant from a UTC wall time and the zone's offset at it, in minutes east of UTC.
Instant at(int y, unsigned mo, unsigned d, int h, int mi, int offsetMinutes = 0) {
    using namespace std::chrono;
    // Whole days since the epoch come from chrono's civil calendar, so days before the epoch give
    // a negative count.
    auto days = sys_days{year{y} / month{mo} / day{d}}.time_since_epoch().count();
    // The offset is subtracted because the wall clock is that far ahead of UTC: at(y, mo, d, 0,
    // 30, 60) is 00:30 less one hour, which is 23:30 UTC on the previous day, Berlin's 00:30 in
    // winter.
    return Instant{double(days) * 86400 + h * 3600 + mi * 60 - offsetMinutes * 60};
}

// One zone's expectations. start, nextStart and afterTwo are each written with the offset in force
// at that instant. In the New York cases this differs from the offset at when.
struct DayCase {
    const char* zone;
    Instant when;
    Instant start;     // first instant of its day
    Instant nextStart; // startOfDay + 1 day
    Instant afterTwo;  // startOfDay + 2 days
};

} // namespace

TEST(Calendar, StartOfDayAndAddingDaysFollowTheWallClock) {
    const DayCase cases[] = {
        {"UTC", at(2026, 12, 12, 10, 0), at(2026, 12, 12, 0, 0), at(2026, 12, 13, 0, 0),
         at(2026, 12, 14, 0, 0)},
        {"Europe/Berlin", at(2026, 12, 12, 0, 30, 60), at(2026, 12, 12, 0, 0, 60),
         at(2026, 12, 13, 0, 0, 60), at(2026, 12, 14, 0, 0, 60)},
        // Spring forward: a day of 23 hours.
        {"America/New_York", at(2026, 3, 8, 12, 0, -240), at(2026, 3, 8, 0, 0, -300),
         at(2026, 3, 9, 0, 0, -240), at(2026, 3, 10, 0, 0, -240)},
        // Fall back: a day of 25 hours.
        {"America/New_York", at(2026, 11, 1, 23, 0, -300), at(2026, 11, 1, 0, 0, -240),
         at(2026, 11, 2, 0, 0, -300), at(2026, 11, 3, 0, 0, -300)},
        // Midnight skipped: the day starts at 01:00, and one day later is 01:00 again.
        {"America/Sao_Paulo", at(2018, 11, 4, 12, 0, -120), at(2018, 11, 4, 1, 0, -120),
         at(2018, 11, 5, 1, 0, -120), at(2018, 11, 6, 1, 0, -120)},
        // Two midnights (01:00 back to 00:00): the first one.
        {"America/Havana", at(2023, 11, 5, 12, 0, -300), at(2023, 11, 5, 0, 0, -240),
         at(2023, 11, 6, 0, 0, -300), at(2023, 11, 7, 0, 0, -300)},
    };
    // Each case checks that startOfDay and addingDays land on a local day's first instant. It also
    // checks that isSameDay treats the day as the half-open span from start up to nextStart.
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::ZoneCalendar calendar(c.zone);
        EXPECT_EQ(calendar.startOfDay(c.when), c.start);
        EXPECT_EQ(calendar.addingDays(1, c.start), c.nextStart);
        EXPECT_EQ(calendar.addingDays(2, c.start), c.afterTwo);
        EXPECT_TRUE(calendar.isSameDay(c.start, c.when));
        // One second before the first instant belongs to the previous day.
        EXPECT_FALSE(calendar.isSameDay(c.start.adding(-1), c.start));
        // nextStart opens the following day, so it is not in when's day.
        EXPECT_FALSE(calendar.isSameDay(c.nextStart, c.when));
    }
}

TEST(Calendar, AddingADayKeepsTheTimeOfDayAcrossAChangeOfOffset) {
    platform::ZoneCalendar calendar("America/New_York");
    // 15:30 the day before spring forward is 15:30 the day after, 23 hours later.
    Instant before = at(2026, 3, 7, 15, 30, -300);
    // 15:30 at -300 is 20:30 UTC, and 15:30 the next day at -240 is 19:30 UTC. The day added is
    // therefore 23 hours, and adding -1 day goes back exactly to before.
    EXPECT_EQ(calendar.addingDays(1, before), at(2026, 3, 8, 15, 30, -240));
    EXPECT_EQ(calendar.addingDays(-1, at(2026, 3, 8, 15, 30, -240)), before);
}

// An unknown name fails knownZone, and a ZoneCalendar made from it reports its zone as UTC instead
// of failing.
TEST(Calendar, UnknownZonesAreRejectedAndReadAsUtc) {
    EXPECT_TRUE(Locality::knownZone("Europe/Berlin"));
    EXPECT_TRUE(Locality::knownZone("UTC"));
    EXPECT_FALSE(Locality::knownZone("Mars/Olympus"));
    EXPECT_FALSE(Locality::knownZone(""));
    EXPECT_EQ(platform::ZoneCalendar("Mars/Olympus").zone(), "UTC");
}

TEST(DateFormats, ShortTimeAndDayWithMonthAsCldrGivesThem) {
    struct Case {
        const char* locale;
        const char* zone;
        const char* time;
        const char* day;
    };
    // Every case formats the same instant. Berlin is one hour ahead in winter. Kiritimati, 14
    // hours ahead, is already at 05:30 of the next day, so both of its texts move.
    const Case cases[] = {
        {"en_US", "UTC", "3:30\u202fPM", "Dec 12"},
        {"de_DE", "UTC", "15:30", "12. Dez."},
        {"en_GB", "UTC", "15:30", "12 Dec"},
        {"de_DE", "Europe/Berlin", "16:30", "12. Dez."},
        {"en_US", "Pacific/Kiritimati", "5:30\u202fAM", "Dec 13"},
        {"ar_EG", "UTC", "\u0663:\u0663\u0660 \u0645",
         "\u0661\u0662 \u062f\u064a\u0633\u0645\u0628\u0631"},
        // A flexible day period ("Bh:mm"): made by ICU's own formatter.
        {"zh_Hant_TW", "UTC", "\u4e0b\u53483:30", "12\u670812\u65e5"},
    };
    Instant when = at(2026, 12, 12, 15, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // make takes the zone first and the locale second.
        Locality locality = Locality::make(c.zone, c.locale);
        EXPECT_EQ(locality.formats->shortTime(when), c.time);
        EXPECT_EQ(locality.formats->dayAndMonth(when), c.day);
    }
    // Before 1583 ICU's calendar is the Julian one: its date, not the proleptic Gregorian one.
    EXPECT_EQ(Locality::make("UTC", "en_US").formats->dayAndMonth(at(1500, 3, 1, 9, 0)), "Feb 20");
}

// Texts are kept once made: one asked again after the offset changed is still its own instant's,
// and a time no calendar reaches is answered without harm.
TEST(DateFormats, KeptTextsAreThoseOfTheirInstant) {
    // Berlin's spring forward falls between these two instants: 00:30 UTC is 01:30 at +1, and
    // 01:30 UTC is 03:30 at +2. The second round reads texts already made, and these must still be
    // those of their own instant.
    Locality locality = Locality::make("Europe/Berlin", "de_DE");
    const Instant winter = at(2026, 3, 29, 0, 30), summer = at(2026, 3, 29, 1, 30);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(locality.formats->shortTime(winter), "01:30");
        EXPECT_EQ(locality.formats->shortTime(summer), "03:30");
        // 59 seconds later is still the same minute at the same offset, so it gives the same text.
        EXPECT_EQ(locality.formats->shortTime(winter.adding(59)), "01:30");
        // 23:30 UTC is 00:30 of the next local day at +1, while 22:30 UTC is still 23:30 of the
        // same day.
        EXPECT_EQ(locality.formats->dayAndMonth(at(2026, 3, 28, 23, 30)), "29. M\u00e4rz");
        EXPECT_EQ(locality.formats->dayAndMonth(at(2026, 3, 28, 22, 30)), "28. M\u00e4rz");
    }
    // Magnitudes no calendar reaches, and NaN. Only that the calls return is checked; no text is
    // expected.
    for (double ms : {1e300, -1e300, std::nan("")}) {
        locality.formats->shortTime(Instant::fromMilliseconds(ms));
        locality.formats->dayAndMonth(Instant::fromMilliseconds(ms));
    }
}

TEST(Locale, NamesAreNormalisedAndCheckedAgainstTheLocaleData) {
    // Hyphens, an encoding suffix and a bare language name are accepted, as are C and POSIX.
    for (const char* good : {"en_US", "de_DE", "de-AT", "de_DE.UTF-8", "de", "C", "POSIX"})
        EXPECT_TRUE(Locality::knownLocale(good)) << good;
    for (const char* bad : {"", "xx_YY", "de_XX", "klingon", "_DE"})
        EXPECT_FALSE(Locality::knownLocale(bad)) << bad;
    // C reads as en_US, and the encoding suffix is dropped from the name the formats keep.
    EXPECT_EQ(Locality::make("UTC", "C").formats->locale(), "en_US");
    EXPECT_EQ(Locality::make("UTC", "de_DE.UTF-8").formats->locale(), "de_DE");
}

// The list built in when the program is built answers ICU's own locales without ICU's data; it
// must say what ICU says, and names it lacks must still be answered by ICU.
TEST(Locale, TheBuiltInListSaysWhatIcuSays) {
    std::span<const ListedLocale> listed = listedLocales();
    // At least 101 entries. A nearly empty list would pass the checks below without testing
    // anything.
    ASSERT_GT(listed.size(), 100u);
    // Names must be in ascending byte order, compared as string_views.
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return std::string_view(a.name) < std::string_view(b.name);
    }));
    for (const ListedLocale& locale : listed) {
        // Every listed name must exist in ICU and carry the same direction that ICU reports for
        // it.
        EXPECT_TRUE(icuHasLocale(locale.name)) << locale.name;
        EXPECT_EQ(icuWritesRightToLeft(locale.name), locale.rightToLeft) << locale.name;
    }
    // Guards the dereferences on the next two lines.
    ASSERT_TRUE(listedLocale("ar_EG") && listedLocale("de_DE"));
    EXPECT_TRUE(listedLocale("ar_EG")->rightToLeft);
    EXPECT_FALSE(listedLocale("de_DE")->rightToLeft);
    // Lookup is by exact name. A listed language with an unlisted region, or a truncated name,
    // gives nothing.
    EXPECT_FALSE(listedLocale("de_JP") || listedLocale("ar_DE") || listedLocale("de_D"));

    // Unlisted: ICU falls back to the language.
    EXPECT_TRUE(Locality::knownLocale("de_JP"));
    // ar_DE is not in the list, so ICU answers, and it still reads right to left from its
    // language.
    EXPECT_TRUE(Locality::make("UTC", "ar_DE").rightToLeft);
    EXPECT_FALSE(Locality::make("UTC", "de_JP").rightToLeft);
}

TEST(Locale, TheEnvironmentNamesItWhenNoneIsGiven) {
    struct Env {
        const char* lcAll;
        const char* lcTime;
        const char* lcMessages;
        const char* lang;
        const char* formats;
        const char* today;
    };
    // Each case gives the four variables, then the expected format locale and the text for
    // "Today". In the second case, C.UTF-8 in LC_ALL outranks de_DE in LC_TIME and in LANG, so
    // both come out English. In the third, LC_TIME picks the formats while LANG picks the texts.
    // In the fourth, LC_MESSAGES picks German texts beside en_US formats. In the last, nothing
    // usable is set, and both fall back to en_US.
    const Env cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE", "Heute"},
        {"C.UTF-8", "de_DE", nullptr, "de_DE", "en_US", "Today"},
        {nullptr, "de_AT.UTF-8", nullptr, "en_GB", "de_AT", "Today"},
        {nullptr, nullptr, "de_CH", "en_US", "en_US", "Heute"},
        {nullptr, nullptr, nullptr, nullptr, "en_US", "Today"},
        {"", "", "", "nonsense", "en_US", "Today"},
    };
    // A null value unsets the variable, so a case can leave it out entirely.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Env& e : cases) {
        set("LC_ALL", e.lcAll);
        set("LC_TIME", e.lcTime);
        set("LC_MESSAGES", e.lcMessages);
        set("LANG", e.lang);
        // An empty locale name makes the Locality read its locales from the environment.
        Locality locality = Locality::make("UTC", "");
        EXPECT_EQ(locality.formats->locale(), e.formats);
        EXPECT_EQ(locality.L("Today"), e.today);
    }
    // The variables are process-wide, and clearing them keeps later tests from inheriting the last
    // case.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG"})
        unsetenv(name);
}

TEST(StringTable, GermanFallsBackToTheLanguageAndEnglishToItself) {
    // de_DE and de_AT both reach the German table, and a text missing from it comes back as given.
    EXPECT_EQ(Locality::make("UTC", "de_DE").L("Nothing due today"), "Heute nichts fällig");
    EXPECT_EQ(Locality::make("UTC", "de_AT").L("Open Larkspin"), "Larkspin öffnen");
    EXPECT_EQ(Locality::make("UTC", "de_DE").L("Not in any table"), "Not in any table");
    EXPECT_EQ(Locality::make("UTC", "en_US").L("Nothing due today"), "Nothing due today");
    // There is no Finnish table, so the English text is returned.
    EXPECT_EQ(Locality::make("UTC", "fi_FI").L("Reminders"), "Reminders"); // no Finnish table
    // "Tomorrow" is shown untranslated unless the host app's words say otherwise.
    EXPECT_EQ(Locality::make("UTC", "de_DE").L("Tomorrow"), "Tomorrow");
}

TEST(PoCatalog, ReadsWhatTranslatorsToolsWrite) {
    // The header entry's Language field sets catalog.language. Continuation strings are joined and
    // escapes are decoded. The fuzzy entry, the empty translation, the msgctxt entry and the
    // unterminated one are all left out of texts. Parsing resumes at the entry after the broken
    // one.
    platform::PoCatalog catalog = platform::parsePo(R"po(
msgid ""
msgstr "Language: de\n"

# a comment
msgid "Plain"
msgstr "Schlicht"

msgid ""
"Split "
"line"
msgstr "Geteilte "
"Zeile"

msgid "Quote \"and\" escapes\t"
msgstr "Zitat \"und\" Escapes\n"

#, fuzzy
msgid "Unsure"
msgstr "Unsicher"

msgid "Untranslated"
msgstr ""

msgctxt "menu"
msgid "Open"
msgstr "Öffnen (Menü)"

msgid "File"
msgid_plural "Files"
msgstr[0] "Datei"
msgstr[1] "Dateien"

msgid "Broken
msgstr "Kaputt"
msgid "After"
msgstr "Danach")po");
    // The map uses std::less<> so it has the same type as catalog.texts and EXPECT_EQ can compare
    // the two.
    std::map<std::string, std::string, std::less<>> expected = {
        {"Plain", "Schlicht"},
        {"Split line", "Geteilte Zeile"},
        {"Quote \"and\" escapes\t", "Zitat \"und\" Escapes\n"},
        {"After", "Danach"}};
    EXPECT_EQ(catalog.texts, expected);
    // A text with a count keeps its forms apart from the plain texts.
    std::map<std::string, std::vector<std::string>, std::less<>> plurals = {
        {"File", {"Datei", "Dateien"}}};
    // The plural entry appears only here, with its forms in msgstr index order.
    EXPECT_EQ(catalog.plurals, plurals);
    EXPECT_EQ(catalog.language, "de");
}

TEST(Locality, OneLocalityAnswersManyThreadsAtOnce) {
    // Providers and views may be called at once; the locality is shared by all of them.
    const Locality locality = Locality::make("America/New_York", "de_DE");
    struct Answer {
        Instant start;
        std::optional<Instant> next;
        bool same;
        std::string time, day, text;
        bool operator==(const Answer&) const = default;
    };
    // Each i gives a fixed instant spread over 20 days and 24 hours. Every call asks the same
    // questions, so two results compare field by field.
    auto answer = [&](int i) {
        Instant at = ::at(2026, 3, 1 + i % 20, i % 24, 30, -300);
        Instant start = locality.calendar->startOfDay(at);
        return Answer{start,
                      locality.calendar->addingDays(1, start),
                      locality.calendar->isSameDay(start, at),
                      locality.formats->shortTime(at),
                      locality.formats->dayAndMonth(at),
                      locality.L(i % 2 ? "Today" : "Reminders")};
    };
    // Expected answers are made on this thread before any other thread touches the locality.
    std::vector<Answer> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(answer(i));
    // The counter is atomic because all four threads add their mismatches to it.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < 200; ++i)
                    if (!(answer(i) == expected[i])) ++wrong;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}
