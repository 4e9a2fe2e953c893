// render --all --audit over the snapshot of titles in many scripts (tests/data/multiscript): every
// character drawn in every locale; what the audit counts as cut on purpose, by mistake, or boxed.
#include "JsonQuery.h"
#include "cli/RunProgram.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace larkspin::testing {
namespace {

namespace fs = std::filesystem;
using json = JsonQuery;

const fs::path fixture = fs::path(LARKSPIN_SOURCE_DIR) / "tests/data/multiscript";
const std::string clock = "--now 2026-12-12T10:00:00Z --tz UTC ";

std::string folderOption(const fs::path& folder) {
    return "--folder '" + folder.string() + "' ";
}

// Every locale with a string table (the default), and locales whose dates and digits are in
// other scripts. Not strict: the fixture's host app writes no words, so "Tomorrow" stays English
// in every locale (the demo's host writes them; see below).
TEST(LayoutAudit, EveryLocaleDrawsEveryCharacterOfTheMultiScriptTitles) {
    for (const std::string locales :
         {"", "--locales ja_JP,zh_Hans_CN,zh_Hant_TW,ko_KR,ar_EG,he_IL,hi_IN,th_TH,ru_RU"}) {
        SCOPED_TRACE(locales);
        Outcome outcome =
            runProgram(clock + folderOption(fixture) + "render --all --audit " + locales);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        json report = json::parse(outcome.out);
        const auto names = report["locales"].get<std::vector<std::string>>();
        if (locales.empty()) {
            EXPECT_EQ(names.front(), "en_US");
            EXPECT_NE(std::find(names.begin(), names.end(), "de"), names.end());
        } else {
            EXPECT_EQ(names.size(), 9u);
        }
        EXPECT_EQ(report["pictures"].size(), 16 * 3 * names.size()) << "three modes";
        EXPECT_EQ(report["missingGlyphs"], 0);
        EXPECT_EQ(report["unintendedCuts"], 0);
        EXPECT_EQ(report["lowContrast"], 0);
        for (auto& picture : report["pictures"])
            EXPECT_EQ(picture["missingGlyphs"], 0) << picture["locale"] << " " << picture["kind"];
    }
}

class LayoutAuditOfTheDemo : public FolderTest {};

// The demo as its host app writes it in each language: every text and symbol reads against what is
// behind it and no word of the widgets' own stays English, in both schemes and all three modes.
// One locale per run, as the host app writes its words in its user's language.
TEST_F(LayoutAuditOfTheDemo, EveryLocaleSchemeAndModeReadsAndSpeaksTheLocale) {
    const char* locales[] = {"en_US", "ar_EG", "de_DE",      "es_ES", "fr_FR",
                             "he_IL", "it_IT", "ja_JP",      "ko_KR", "nl_NL",
                             "pt_BR", "sv_SE", "zh_Hans_CN", "en_XA", "ar_XB"};
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        const fs::path shared = folder / locale;
        const std::string global = clock + "--locale " + locale + " ";
        ASSERT_EQ(runProgram(global + "demo-folder '" + shared.string() + "'").status, 0);
        Outcome outcome = runProgram(global + folderOption(shared) +
                                     "render --all --audit --strict --locales " + locale);
        json report = json::parse(outcome.out);
        EXPECT_EQ(report["pictures"].size(), 48u);
        EXPECT_EQ(report["lowContrast"], 0);
        EXPECT_EQ(report["unlocalised"], 0);
        for (auto& picture : report["pictures"]) {
            for (auto& low : picture["lowContrast"])
                if (!low["hostColour"].get<bool>())
                    ADD_FAILURE() << picture["kind"] << " " << picture["family"] << " "
                                  << picture["scheme"] << " " << picture["mode"] << ": "
                                  << low.dump();
            for (auto& english : picture["unlocalised"])
                ADD_FAILURE() << picture["kind"] << ": " << english.dump();
        }
        EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
}

class LayoutAuditOf : public FolderTest {
protected:
    // The fixture with `from` in its widgets.json made `to`.
    void copyFixture(std::string_view from, const std::string& to) {
        for (const char* name : {"key.txt", "done.json"})
            fs::copy_file(fixture / name, folder / name);
        std::ifstream in(fixture / "widgets.json");
        std::string snapshot((std::istreambuf_iterator<char>(in)), {});
        ASSERT_NE(snapshot.find(from), std::string::npos) << from;
        write("widgets.json", snapshot.replace(snapshot.find(from), from.size(), to));
    }
    // The fixture with its first reminder titled `title`.
    void copyFixtureTitled(const std::string& title) {
        copyFixture(R"("title": "לשלם שכר דירה")", R"("title": ")" + title + "\"");
    }

    json audit(int expectedStatus) {
        Outcome outcome = runProgram(clock + folderOption(folder) +
                                     "render --all --audit --strict --locales en_US");
        EXPECT_EQ(outcome.status, expectedStatus);
        return json::parse(outcome.out);
    }

    // The audited texts of every picture that hold `text`.
    static std::vector<json> textsHolding(const json& report, const std::string& text) {
        std::vector<json> found;
        for (auto& picture : report["pictures"])
            for (auto& audited : picture["texts"])
                if (audited["text"].get<std::string>().find(text) != std::string::npos)
                    found.push_back(audited);
        return found;
    }
};

TEST_F(LayoutAuditOf, ALongTitleIsCutOnPurpose) {
    const std::string title = "Überweise die Miete für Dezember und prüfe die Nebenkosten 🏠";
    copyFixtureTitled(title);
    json report = audit(0);
    std::vector<json> cut = textsHolding(report, title);
    ASSERT_FALSE(cut.empty());
    for (auto& text : cut) {
        EXPECT_TRUE(text["truncated"]);
        EXPECT_TRUE(text["onPurpose"]);
        EXPECT_GT(text["needed"].get<double>(), text["had"].get<double>());
        EXPECT_NE(text["path"].get<std::string>().find("ReminderRow"), std::string::npos);
    }
}

TEST_F(LayoutAuditOf, AWidgetWordCutToFitFailsTheStrictAudit) {
    const std::string words = "Take all the notes of this meeting";
    copyFixture(R"("words": {})", R"("words": {"takeNotes": ")" + words + "\"}");
    json report = audit(1);
    EXPECT_GT(report["unintendedCuts"].get<int>(), 0);
    std::vector<json> cut = textsHolding(report, words);
    ASSERT_FALSE(cut.empty());
    for (auto& text : cut) {
        EXPECT_TRUE(text["truncated"]);
        EXPECT_FALSE(text["onPurpose"]);
    }
}

TEST_F(LayoutAuditOf, APrivateUseCharacterOfPlane16IsAMissingGlyph) {
    copyFixtureTitled("Pay \U00100000 rent");
    json report = audit(1);
    EXPECT_EQ(report["unintendedCuts"], 0);
    std::vector<json> boxed = textsHolding(report, "Pay \U00100000 rent");
    ASSERT_EQ(boxed.size(), 6u) << "the Today widget's three families in two appearances";
    for (auto& text : boxed)
        EXPECT_EQ(text["missingGlyphs"], 1);
    EXPECT_EQ(report["missingGlyphs"], 6);
}

TEST(LayoutAudit, RefusesWhatItCannotDo) {
    for (const char* options : {"--all --audit --locales en_US,xx_NOPE", "today --audit",
                                "--all --out-dir /nonexistent/x --strict"})
        EXPECT_EQ(runProgram(clock + "--no-folder render " + options).status, 2) << options;
}

} // namespace
} // namespace larkspin::testing
