// --direction and the locales beside it, in the commands as a person runs them.
#include "JsonQuery.h"
#include "RunProgram.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using larkspin::testing::FolderTest;
using larkspin::testing::runProgram;

// Each case runs three commands with no shared folder and checks the second gallery entry's name
// (the Today widget) and that places lists exactly one entry. The entry command's "nothing" text
// is checked once, after the loop, for en_XA only.
TEST(Locales, EveryCommandSpeaksTheLocaleAndThePseudolocales) {
    struct Case {
        const char* locale;
        const char* todayName;
    };
    const Case cases[] = {
        {"fr_CA", "Rappels"},
        {"ja_JP", "リマインダー"},
        {"he_IL", "תזכורות"},
        {"en_XA", "[Ŕéɱîñðéŕš one two]"},
        {"ar_XB", "\u200F\u202EReminders\u202C\u200F"},
    };
    for (const Case& c : cases) {
        // Labels every failure in this pass with its locale, because each case runs the same
        // assertions.
        SCOPED_TRACE(c.locale);
        // The trailing space lets each subcommand name be appended directly.
        const std::string locale = std::string("--no-folder --locale ") + c.locale + " ";
        auto gallery = runProgram(locale + "gallery");
        // A failing ASSERT returns from the whole test, so the remaining locales are skipped and
        // the output is never parsed.
        ASSERT_EQ(gallery.status, 0);
        EXPECT_EQ(JsonQuery::parse(gallery.out)[1]["name"], c.todayName);
        auto places = runProgram(locale + "places");
        ASSERT_EQ(places.status, 0);
        EXPECT_EQ(JsonQuery::parse(places.out).size(), 1u);
        // Only the exit status of the timeline is checked, not its output.
        EXPECT_EQ(runProgram(locale + "timeline today --dates").status, 0);
    }
    auto entry = runProgram("--no-folder --locale en_XA entry today");
    ASSERT_EQ(entry.status, 0);
    EXPECT_EQ(JsonQuery::parse(entry.out)["nothing"], "[Öþéñ Ļåŕķšþîñ one two]");
}

// Only names a FolderTest fixture for these tests; `folder` comes from FolderTest.
class DemoWords : public FolderTest {};

// The host app writes every word key in its user's language: none stays English, "tomorrow"
// (which the extension's own tables leave English on purpose) included.
TEST_F(DemoWords, EveryKeyInEveryLanguageAndPseudolocale) {
    // Twelve keys; the size check below makes the English table hold exactly this many, so a word
    // added to the host's table but not here fails.
    const char* keys[] = {"today",    "open",       "noReminders", "nothingDue",
                          "tomorrow", "comingUp",   "takeNotes",   "connect",
                          "noEvents", "newMeeting", "newNote",     "ramble"};
    const char* locales[] = {"ar_EG", "de_DE", "es_ES", "fr_FR", "he_IL",      "it_IT", "ja_JP",
                             "ko_KR", "nl_NL", "pt_BR", "sv_SE", "zh_Hans_CN", "en_XA", "ar_XB"};
    // The English baseline goes into its own subfolder, and each locale gets another, so no run
    // overwrites another's widgets.json.
    ASSERT_EQ(runProgram("--locale en_US demo-folder '" + (folder / "en_US").string() + "'").status,
              0);
    const JsonQuery english =
        JsonQuery::parse(std::ifstream(folder / "en_US" / "widgets.json"))["words"];
    ASSERT_EQ(english.size(), std::size(keys));
    // Pins the English word, so the inequality below really tests that "tomorrow" is translated.
    EXPECT_EQ(english["tomorrow"], "Tomorrow");
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        ASSERT_EQ(runProgram(std::string("--locale ") + locale + " demo-folder '" +
                             (folder / locale).string() + "'")
                      .status,
                  0);
        const JsonQuery words =
            JsonQuery::parse(std::ifstream(folder / locale / "widgets.json"))["words"];
        for (const char* key : keys) {
            // A missing key ends the test, since comparing its absent value would say nothing.
            ASSERT_TRUE(words.contains(key)) << key;
            // Comparing with English also fails a translation that happens to equal the English
            // word.
            EXPECT_NE(words[key], english[key]) << key << " stays English";
        }
    }
}

// SetUp writes one demo folder, "shared", and ticks() renders its medium Today widget with the
// same fixed clock and zone.
class Direction : public FolderTest {
protected:
    // The base SetUp runs first so `folder` exists before demo-folder writes into it; a failing
    // ASSERT here stops the test.
    void SetUp() override {
        FolderTest::SetUp();
        ASSERT_EQ(runProgram(now + "demo-folder '" + (folder / "shared").string() + "'").status, 0);
    }
    // The ticks' tap regions of the medium Today widget, as render reports them.
    std::vector<JsonQuery> ticks(const std::string& options) {
        // The options sit between the folder and the subcommand, so they act as global options.
        auto drawn = runProgram(now + "--folder '" + (folder / "shared").string() + "' " + options +
                                " render today --family medium --out '" +
                                (folder / "today.png").string() + "'");
        // EXPECT rather than ASSERT, because ASSERT needs a void function. On failure the empty
        // vector is returned, and the caller's emptiness check reports it.
        EXPECT_EQ(drawn.status, 0);
        std::vector<JsonQuery> found;
        if (drawn.status != 0) return found;
        const JsonQuery picture = JsonQuery::parse(drawn.out);
        // Only regions whose kind is "button" count; their "rect" objects are returned.
        for (auto& region : picture["hitRegions"])
            if (region["kind"] == "button") found.push_back(region["rect"]);
        return found;
    }
    const std::string now = "--now 2026-12-12T10:00:00Z --tz UTC ";
};

// Direction comes from the locale, or from --direction overriding it either way.
TEST_F(Direction, TheLocaleOrTheOptionPutsTheTicksAtTheLeadingEdge) {
    struct Case {
        const char* options;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"--locale en_US", false},
        {"--locale he_IL", true},
        {"--locale ar_XB", true},
        {"--locale en_US --direction rtl", true},
        {"--locale ar_EG --direction ltr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto rects = ticks(c.options);
        ASSERT_FALSE(rects.empty());
        for (auto& rect : rects) {
            double left = rect["x"], width = rect["width"];
            // Right to left, the rect's right edge x + width must be 344 - 12 = 332. Left to
            // right, x must be 12. Both use a 1e-6 tolerance.
            if (c.rightToLeft)
                EXPECT_NEAR(left + width, 344 - 12, 1e-6);
            else
                EXPECT_NEAR(left, 12, 1e-6);
        }
    }
}

// Exit 2 is a usage failure; the option is accepted before or after the command.
TEST(DirectionOption, TakesLtrOrRtlOnly) {
    EXPECT_EQ(runProgram("--no-folder --direction rtl gallery").status, 0);
    EXPECT_EQ(runProgram("--no-folder gallery --direction ltr").status, 0);
    EXPECT_EQ(runProgram("--no-folder --direction sideways gallery").status, 2);
    // With no value between the option and the command name, the run fails with status 2.
    EXPECT_EQ(runProgram("--no-folder --direction gallery").status, 2);
}

} // namespace
