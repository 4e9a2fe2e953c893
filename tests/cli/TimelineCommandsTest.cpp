// The timeline, entry, placeholder and demo-folder commands, run as a person runs them.
#include "JsonQuery.h"
#include "RunProgram.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using json = JsonQuery;

using larkspin::testing::Outcome;
using larkspin::testing::runProgram;

// 2026-12-12 10:00 UTC.
constexpr long long ten = 1797069600000;

// Each test runs the program against its own folder, with the time, zone and locale fixed on the
// command line, so the output does not depend on the machine.
class TimelineCommands : public larkspin::testing::FolderTest {
protected:
    // The trailing space lets a test append the command and its own arguments directly.
    std::string global(const char* locale = "en_US") {
        return "--folder '" + folder.string() + "' --now " + std::to_string(ten) +
               " --tz UTC --locale " + locale + " ";
    }
    // A failing status is only recorded, not fatal, so the output is still parsed and the mismatch
    // shows in the comparison that follows.
    json answer(const std::string& arguments) {
        Outcome outcome = runProgram(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments;
        return json::parse(outcome.out);
    }
};

TEST_F(TimelineCommands, EntryWritesTheEntryAndWhatTheWidgetsDeriveFromIt) {
    // Reminder r is due one hour after now (3,600,000 ms). Reminder old was due one day before
    // now, without a time. The meeting runs from 5 to 35 minutes after now.
    write("widgets.json", R"({"v": 1, "at": 5, "reminders": [
        {"id": "r", "title": "R", "due": )" +
                              std::to_string(ten + 3600000) +
                              R"(, "timed": true, "list": "L", "color": [], "flagged": false},
        {"id": "old", "title": "O", "due": )" +
                              std::to_string(ten - 86400000) +
                              R"(, "timed": false, "list": "L", "color": [], "flagged": false}],
      "meetings": [{"event": "e", "title": "E", "start": )" +
                              std::to_string(ten + 300000) + R"(, "end": )" +
                              std::to_string(ten + 2100000) + R"(}],
      "words": {"takeNotes": "Notes"}})");
    // Written unsorted, these ids come back sorted in the entry's "done".
    write("done.json", R"(["z", "a"])");
    // The key's trailing newline is dropped in the output.
    write("key.txt", "k\n");
    // Ticked one second before now, so r is still shown with "lingering" true while old is not.
    write("ticks.json", R"({"r": )" + std::to_string(ten - 1000) + "}");
    // The snapshot lists items by id only. An empty "more" or "places" reads as null. Old is late
    // and is shown by day rather than time, since it is untimed and already past.
    json expected = json::parse(R"({
      "date": 1797069600000, "place": "today", "key": "k", "done": ["a", "z"],
      "ticks": {"r": 1797069599000},
      "snapshot": {"v": 1, "at": 5, "reminders": ["r", "old"], "more": null, "places": null,
                   "meetings": ["e"], "words": {"takeNotes": "Notes"}},
      "shownPlace": null, "rows": ["r", "old"], "count": 2, "nothing": "Nothing due today",
      "coming": ["e"],
      "rowDetails": {"r": {"late": false, "when": "11:00\u202fAM", "lingering": true},
                     "old": {"late": true, "when": "Dec 11", "lingering": false}},
      "comingDetails": {"e": {"soon": true, "span": "10:05\u202fAM \u2013 10:35\u202fAM"}}
    })");
    EXPECT_EQ(answer(global() + "entry today"), expected);
}

TEST_F(TimelineCommands, TimelineDatesAndTheirCauses) {
    write("widgets.json", R"({"v": 1, "at": 0, "reminders": [{"id": "r", "title": "R", "due": )" +
                              std::to_string(ten + 3600000) +
                              R"(, "timed": true, "list": "L", "color": [], "flagged": false}],
      "words": {}})");
    // Three dates follow: now, r's due time one hour on, and a date 50,400,000 ms after now. The
    // policy reloads after the last of them.
    json dates = answer(global() + "timeline today --dates");
    EXPECT_EQ(dates, json::parse(R"({"policy": "atEnd",
      "dates": [1797069600000, 1797073200000, 1797120000000]})"));
    json timeline = answer(global() + "timeline " + larkspin::config::comingUpKind());
    ASSERT_EQ(timeline["entries"].size(), 3u);
    EXPECT_EQ(timeline["policy"], "atEnd");
    // The entries share one snapshot: its summary stands once, before them.
    EXPECT_EQ(timeline["snapshot"]["reminders"], json::parse(R"(["r"])"));
    std::vector<std::string> keys;
    for (auto& [key, value] : timeline.items())
        keys.push_back(key);
    // Only these three keys appear at the top level, so the shared snapshot is written once rather
    // than in every entry.
    EXPECT_EQ(keys, (std::vector<std::string>{"entries", "policy", "snapshot"}));
    for (const json& entry : timeline["entries"]) {
        EXPECT_EQ(entry["place"], "today");
        EXPECT_FALSE(entry.contains("snapshot"));
        // Each entry keeps twelve members once the snapshot is set aside.
        EXPECT_EQ(entry.size(), 12u);
    }
    json now = answer(global() + "entry comingUp");
    EXPECT_EQ(now["snapshot"], timeline["snapshot"]);
    std::map<std::string, json> withoutSnapshot = now.members();
    withoutSnapshot.erase("snapshot");
    // The first timeline entry equals a single entry for now with the snapshot removed.
    EXPECT_EQ(timeline["entries"][0].members(), withoutSnapshot);
    json explained = answer(global() + "timeline today --explain");
    EXPECT_EQ(explained["dates"][1]["why"], json::parse(R"([{"cause": "due", "id": "r"}])"));
    // A date that falls past the horizon is listed under leftOut, with midnight as its cause.
    EXPECT_EQ(explained["leftOut"]["beyondHorizon"][0]["why"][0]["cause"], "midnight");
}

TEST_F(TimelineCommands, ExplainSaysAReminderInBothListsOnce) {
    const std::string r = R"({"id": "r", "title": "R", "due": )" + std::to_string(ten + 3600000) +
                          R"(, "timed": true, "list": "L", "color": [], "flagged": false})";
    // The same reminder appears in both "reminders" and "more".
    write("widgets.json",
          R"({"v": 1, "at": 0, "reminders": [)" + r + R"(], "more": [)" + r + R"(], "words": {}})");
    json explained = answer(global() + "timeline comingUp --explain");
    // The reminder is named only once as the cause of its due date.
    EXPECT_EQ(explained["dates"][1]["why"], json::parse(R"([{"cause": "due", "id": "r"}])"));
}

TEST_F(TimelineCommands, ThePlaceholderIsTheSampleInTheLocalesLanguage) {
    // A German locale uses a 24-hour clock, so the times carry no AM or PM mark.
    json entry = answer(global("de_DE") + "placeholder");
    EXPECT_EQ(entry["snapshot"]["reminders"], json::parse(R"(["1", "2", "3"])"));
    // The placeholder has no link key.
    EXPECT_EQ(entry["key"], "");
    EXPECT_EQ(entry["place"], "today");
    EXPECT_EQ(entry["rowDetails"]["1"]["when"], "11:00");
    EXPECT_EQ(entry["comingDetails"]["1"]["span"], "10:05 \u2013 10:35");
}

TEST_F(TimelineCommands, TheDemoFolderIsALivelySnapshotForNow) {
    // The nested path does not exist beforehand, so demo-folder must create it.
    std::filesystem::path demo = folder / "made" / "here";
    ASSERT_EQ(runProgram(global() + "demo-folder '" + demo.string() + "'").status, 0);
    for (const char* file : {"widgets.json", "done.json", "key.txt"})
        EXPECT_TRUE(std::filesystem::exists(demo / file)) << file;
    // The same fixed flags as global(), but pointed at the demo folder.
    const std::string on = "--folder '" + demo.string() + "' --now " + std::to_string(ten) +
                           " --tz UTC --locale en_US ";
    json today = answer(on + "entry today");
    ASSERT_TRUE(today["snapshot"].is_object());
    // The demo's contents are random or varied, so these checks give lower bounds rather than
    // exact items.
    EXPECT_GE(today["rows"].size(), 4u);
    EXPECT_GE(today["coming"].size(), 3u);
    EXPECT_NE(today["key"], "");
    bool late = false;
    for (auto& [id, details] : today["rowDetails"].items())
        late |= details["late"].get<bool>();
    EXPECT_TRUE(late);
    // The demo holds a list with the id "work", which can be picked as the shown place.
    json list = answer(on + "entry today --place list:work");
    EXPECT_EQ(list["shownPlace"], "list:work");
    EXPECT_GE(answer(on + "timeline today --dates")["dates"].size(), 8u);
    json gallery = answer(on + "entry comingUp --preview");
    // A preview carries no link key, even though the demo folder has one.
    EXPECT_EQ(gallery["key"], "");
}

TEST_F(TimelineCommands, WrongCommandLinesExitTwoWithNothingOnStandardOutput) {
    // Each case is rejected: a place given to a kind that takes none, an unknown kind, a missing
    // kind, two exclusive flags, an unknown zone or locale, and a missing path.
    for (std::string arguments :
         {"timeline comingUp --place x", "entry actions --place x", "timeline weather", "entry",
          "timeline today --dates --explain", "--tz Mars/Base placeholder",
          "--locale xx_YY placeholder", "--locale de_XX placeholder", "demo-folder"}) {
        Outcome outcome = runProgram(global() + arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        // Nothing is printed to standard output, so a caller reading JSON receives no partial
        // answer.
        EXPECT_EQ(outcome.out, "") << arguments;
    }
}

} // namespace
