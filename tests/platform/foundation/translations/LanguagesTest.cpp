// The string tables of every language the widgets speak, how a locale finds its table, and the
// pseudolocales that test layouts.
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/translations/PoCatalog.h"
#include "platform/foundation/translations/PoStringTable.h"
#include "platform/foundation/translations/PseudoStringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using platform::Locality;

namespace {

// Every English text the widgets pass through their string table.
const char* const widgetTexts[] = {"Today",
                                   "Open Larkspin",
                                   "No Reminders",
                                   "Nothing due today",
                                   "Coming up",
                                   "Take Notes",
                                   "Connect a Calendar",
                                   "No events today",
                                   "New Meeting",
                                   "New Note",
                                   "Ramble",
                                   "Send the invoice",
                                   "Book the dentist",
                                   "Call the landlord",
                                   "Reminders",
                                   "Weekly",
                                   "Weekly sync",
                                   "Design review",
                                   "List",
                                   "Mark as Completed",
                                   "Reminder",
                                   "Today, or one of your lists. Tick them here.",
                                   "Your next meetings, with Take Notes.",
                                   "Quick Actions",
                                   "New Meeting, New Note and Ramble in one tap."};

// Every widget text must differ from its English in each of these locales, so a table that lacks
// any one entry fails here.
TEST(Languages, EveryTableTranslatesEveryText) {
    for (const char* locale : {"de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "nl_NL", "sv_SE",
                               "ja_JP", "zh_CN", "ko_KR", "ar_SA", "he_IL"}) {
        Locality locality = Locality::make("UTC", locale);
        for (const char* english : widgetTexts)
            EXPECT_NE(locality.L(english), english) << locale << ": " << english;
    }
}

TEST(Languages, ALocaleFindsTheTableOfItsLanguageOrScript) {
    struct Case {
        const char* locale;
        const char* english;
        const char* shown;
    };
    // A region falls back to its language's table, but Chinese goes by script. zh_SG shares the
    // Simplified text of zh_CN, while zh_TW and zh_Hant_HK get English. pt_BR's table does not
    // serve pt_PT, and a text outside every table comes back unchanged.
    const Case cases[] = {
        {"fr_FR", "Today", "Aujourd’hui"},
        {"fr_CA", "Today", "Aujourd’hui"}, // the language's table serves every region
        {"fr_BE.UTF-8", "Take Notes", "Prendre des notes"},
        {"es_MX", "Reminders", "Recordatorios"},
        {"it_CH", "Quick Actions", "Azioni rapide"},
        {"pt_BR", "Today", "Hoje"},
        {"pt_PT", "Today", "Today"}, // Portugal's Portuguese has no table of its own
        {"nl_BE", "New Note", "Nieuwe notitie"},
        {"sv_FI", "Coming up", "Kommande"},
        {"ja_JP", "Take Notes", "メモを取る"},
        {"zh_CN", "Today", "今天"},
        {"zh_SG", "Today", "今天"},  // Singapore writes Simplified Chinese too
        {"zh_TW", "Today", "Today"}, // Traditional Chinese is not Simplified
        {"zh_Hant_HK", "Today", "Today"},
        {"ko_KR", "New Meeting", "새로운 회의"},
        {"ar_EG", "Today", "اليوم"},
        {"he_IL", "Reminders", "תזכורות"},
        {"de_AT", "Today", "Heute"},
        {"en_GB", "Today", "Today"},
        {"fr_FR", "Tomorrow", "Tomorrow"}, // not a string-table text
    };
    for (const Case& c : cases)
        EXPECT_EQ(Locality::make("UTC", c.locale).L(c.english), c.shown) << c.locale;
}

TEST(Languages, RightToLeftComesFromTheLanguagesScript) {
    // ar_XB reads right to left like Arabic, while en_XA and C read left to right.
    for (const char* rtl : {"ar", "ar_EG", "he_IL", "fa_IR", "ur_PK", "ar_XB"})
        EXPECT_TRUE(Locality::make("UTC", rtl).rightToLeft) << rtl;
    for (const char* ltr : {"en_US", "de_DE", "ja_JP", "zh_CN", "en_XA", "C"})
        EXPECT_FALSE(Locality::make("UTC", ltr).rightToLeft) << ltr;
}

TEST(Pseudolocales, AccentedTextsAreLongerAndBracketed) {
    Locality locality = Locality::make("UTC", "en_XA");
    // Each letter becomes an accented one, padding words lengthen the text, and brackets mark both
    // ends.
    EXPECT_EQ(locality.L("Today"), "[Ŧöðåý one two]");
    EXPECT_EQ(locality.L("Nothing due today"), "[Ñöţĥîñĝ ðûé ţöðåý one two]");
    // A text that is only a format specifier and a space is returned as it is.
    EXPECT_EQ(locality.L("%@ "), "%@ ") << "a bare format has nothing to translate";
    // The format specifier keeps its plain letters; only the word around it is accented.
    EXPECT_EQ(platform::accentedPseudo("%lld left"), "[%lld ļéƒţ one two]");
    for (const char* english : widgetTexts) {
        std::string text = locality.L(english);
        SCOPED_TRACE(text);
        EXPECT_TRUE(text.starts_with("[") && text.ends_with("]"));
        // The English words are all accented: only the padding words are left in plain ASCII.
        std::string body = text.substr(1, text.find(" one") - 1);
        for (char c : body)
            EXPECT_FALSE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << body;
        // Counts code points by skipping UTF-8 continuation bytes, the ones whose top two bits are
        // 10.
        auto codePoints = [](const std::string& s) {
            std::size_t n = 0;
            for (char c : s)
                n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            return n;
        };
        // Without its two brackets, the text must be at least 1.4 times the English length and at
        // most 12 code points more than that. "Today" has 5 code points, and the 13 of its
        // accented form lie between 7 and 19.
        EXPECT_GE(double(codePoints(text) - 2), 1.4 * double(codePoints(english)));
        EXPECT_LE(double(codePoints(text) - 2), 1.4 * double(codePoints(english)) + 12);
    }
    // The accented pseudolocale reads left to right and formats as en_US.
    EXPECT_FALSE(locality.rightToLeft);
    EXPECT_EQ(locality.formats->locale(), "en_US");
}

TEST(Pseudolocales, BidiTextsAreTheEnglishWordsTurnedRound) {
    Locality locality = Locality::make("UTC", "ar_XB");
    // Each word is wrapped on its own in the same bidi control characters, so its letters show
    // reversed, and the space between words is left bare.
    EXPECT_EQ(locality.L("Take Notes"),
              "\u200F\u202ETake\u202C\u200F \u200F\u202ENotes\u202C\u200F");
    EXPECT_EQ(locality.L("%@ "), "%@ ");
    // The format specifier is left unwrapped; only the word is wrapped.
    EXPECT_EQ(platform::bidiPseudo("%lld left"), "%lld \u200F\u202Eleft\u202C\u200F");
    EXPECT_TRUE(locality.rightToLeft);
    EXPECT_EQ(locality.formats->locale(), "en_US");
}

TEST(Pseudolocales, AreKnownWhereverLocalesAre) {
    for (const char* name : {"en_XA", "ar_XB", "en-XA", "ar_XB.UTF-8"})
        EXPECT_TRUE(Locality::knownLocale(name)) << name;
    // LC_ALL and LC_MESSAGES would outrank LANG, so they are cleared first.
    for (const char* name : {"LC_ALL", "LC_MESSAGES"})
        unsetenv(name);
    setenv("LANG", "ar_XB", 1);
    EXPECT_TRUE(Locality::make("UTC", "").rightToLeft);
    // A pseudolocale named by LANG sets both the direction and the string table.
    EXPECT_EQ(Locality::make("UTC", "").L("Today"), "\u200F\u202EToday\u202C\u200F");
    // LANG is cleared again so that later tests get no locale from it.
    unsetenv("LANG");
}

} // namespace

namespace {

// A text with a count in a table of each language: each form names its CLDR category, so the
// table shows which one the language's rules chose.
std::string pluralTable(const char* language, std::initializer_list<const char*> categories) {
    // The header entry. The C++ escape writes a backslash and n into the PO text, which the parser
    // reads as the end of the Language line.
    std::string po = std::string("msgid \"\"\nmsgstr \"Language: ") + language + "\\n\"\n\n";
    po += "msgid \"%lld reminders\"\nmsgid_plural \"%lld reminders\"\n";
    int i = 0;
    // Form i's translation is the category's own name, so the text returned names the form that
    // was chosen.
    for (const char* category : categories)
        po += "msgstr[" + std::to_string(i++) + "] \"" + category + "\"\n";
    return po;
}

TEST(PluralRules, TheLanguagesRulesPickTheForm) {
    struct Case {
        const char* language;
        std::initializer_list<const char*> categories;
        std::int64_t count;
        const char* form;
    };
    // Each list gives one form per category the language uses. French counts 0 as one and 1000000
    // as many. Arabic counts 11 as many and 100 as other.
    const Case cases[] = {
        {"en", {"one", "other"}, 1, "one"},
        {"en", {"one", "other"}, 0, "other"},
        {"de", {"one", "other"}, 21, "other"},
        {"fr", {"one", "many", "other"}, 0, "one"}, // French counts nothing as one
        {"fr", {"one", "many", "other"}, 2, "other"},
        {"fr", {"one", "many", "other"}, 1000000, "many"},
        {"ja", {"other"}, 1, "other"},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, 0, "zero"},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, 2, "two"},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, 3, "few"},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, 11, "many"},
        {"ar", {"zero", "one", "two", "few", "many", "other"}, 100, "other"},
        {"he", {"one", "two", "other"}, 2, "two"},
    };
    for (const Case& c : cases) {
        auto catalog = std::make_shared<const platform::PoCatalog>(
            platform::parsePo(pluralTable(c.language, c.categories)));
        // The table is built from one catalog, and the count picks a form by that catalog's
        // language.
        platform::PoStringTable table({catalog});
        EXPECT_EQ(table.localizedPlural("%lld reminders", c.count), c.form)
            << c.language << " " << c.count;
    }
}

TEST(PluralRules, ATextWithoutFormsFallsBackToItsPlainTranslation) {
    auto catalog = std::make_shared<const platform::PoCatalog>(platform::parsePo(
        "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"Today\"\nmsgstr \"Heute\"\n"));
    platform::PoStringTable table({catalog});
    // Without plural forms, the plain translation is returned. A text in neither map comes back as
    // given, and it does the same through the pseudolocale's table.
    EXPECT_EQ(table.localizedPlural("Today", 3), "Heute");
    EXPECT_EQ(table.localizedPlural("%lld", 3), "%lld");
    EXPECT_EQ(Locality::make("UTC", "en_XA").L("%lld", 2), "%lld");
}

} // namespace
