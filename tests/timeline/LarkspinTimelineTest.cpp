/*
 * Tests how LarkspinTimeline turns the files in a shared folder into widget entries. The
 * SharedFolder fixture writes files into a fresh temporary directory, then builds a WidgetStore
 * over a fixed clock and a group container pointing at that directory, and wraps it in a
 * LarkspinTimeline. Each test writes its files before calling timelines(), so they are in place
 * when timeline, now, explain or placeholder runs. snapshotJson puts every date at a fixed offset
 * from the instant ten, so the expected dates and counts can be traced by hand. The last test
 * builds the sample snapshot straight from an instant and a locale, with no folder.
 */
#include "timeline/LarkspinTimeline.h"
#include "TimelineFixture.h"
#include "platform/foundation/files/GroupContainers.h"
#include "platform/foundation/time/Clock.h"
#include "store/WidgetStore.h"

#include "support/TemporaryFolder.h"
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace larkspin;
using namespace larkspin::testing;
using platform::Instant;
using Strings = std::vector<std::string>;

namespace {

// The reference instant for every test: ten o'clock UTC, built by at with its default zero offset.
// Every offset in snapshotJson and in the expectations counts from it.
const Instant ten = at(2026, 12, 12, 10, 0);

// A shared folder in a fresh temporary directory, a fixed clock, UTC and en_US.
class SharedFolder : public ::testing::Test {
protected:
    void write(const char* name, const std::string& text) {
        // Binary mode writes the text byte for byte. The stream is a temporary, so it is flushed
        // and closed at the end of this statement, before the timeline reads the file.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Each call replaces the clock, the container and the store, so only the newest timeline
    // should be used. The store lives in the fixture so that it outlasts the timeline returned
    // within the test.
    LarkspinTimeline timelines(Instant now = ten,
                               platform::Locality locality = platform::Locality::standard()) {
        clock_ = std::make_unique<platform::FixedClock>(now);
        containers_ = std::make_unique<platform::FixedGroupContainer>(dir_);
        store_ = std::make_unique<WidgetStore>(*containers_, *clock_);
        return LarkspinTimeline(*store_, std::move(locality));
    }
    LarkspinTimeline withoutFolder(Instant now = ten) {
        clock_ = std::make_unique<platform::FixedClock>(now);
        // With no folder the store has nothing to read, which shows what the timeline does with no
        // data at all.
        containers_ = std::make_unique<platform::FixedGroupContainer>(std::nullopt);
        store_ = std::make_unique<WidgetStore>(*containers_, *clock_);
        return LarkspinTimeline(*store_, platform::Locality::standard());
    }

    // Must stay declared before dir_. Members are initialised in declaration order, so the folder
    // has to exist before dir_ reads its path.
    larkspin::testing::TemporaryFolder temporary_{"larkspin-timeline"};
    const std::filesystem::path dir_ = temporary_.path();
    // Members are destroyed in reverse order, so the store goes before the container and the clock
    // it was built over.
    std::unique_ptr<platform::Clock> clock_;
    std::unique_ptr<platform::GroupContainers> containers_;
    std::unique_ptr<WidgetStore> store_;
};

std::string num(Instant instant) {
    // The cast gives whole digits. std::to_string of a double would print six decimal places into
    // the JSON numbers.
    return std::to_string(static_cast<long long>(ms(instant)));
}

// A list "w" holding "later" (due in two days); "today" due in an hour; a meeting in 20 minutes.
std::string snapshotJson(bool withMeeting = true, bool withTodayReminder = true) {
    // A part that is left out becomes an empty JSON array, so its key stays in the snapshot with
    // nothing in it.
    std::string reminders =
        withTodayReminder
            ? R"([{"id": "today", "title": "T", "due": )" + num(ten.adding(hour)) +
                  R"(, "timed": true, "list": "L", "color": ["#fff"], "flagged": false}])"
            : "[]";
    std::string meetings = withMeeting ? R"([{"event": "m", "title": "M", "start": )" +
                                             num(ten.adding(20 * minute)) + R"(, "end": )" +
                                             num(ten.adding(50 * minute)) + "}]"
                                       : "[]";
    // The reminder due at 48 hours sits under "more" and belongs to place "w". "at" is 0, and the
    // gallery test shows that value replaced by now.
    return R"({"v": 1, "at": 0, "reminders": )" + reminders +
           R"(, "more": [{"id": "later", "title": "Later", "due": )" + num(ten.adding(48 * hour)) +
           R"(, "timed": true, "list": "L", "color": [], "flagged": false}],
       "places": [{"id": "w", "name": "W", "color": [], "ids": ["later"], "count": 1}],
       "meetings": )" +
           meetings + R"(, "words": {"takeNotes": "Notes!"}})";
}

} // namespace

TEST_F(SharedFolder, EveryEntrySharesTheFilesReadOnce) {
    write("widgets.json", snapshotJson());
    write("done.json", R"(["gone"])");
    write("key.txt", " k3y \n");
    // The tick on "today" is one second old, and it is what adds the tick-settling date. The same
    // snapshot without a ticks file gives six dates, as the explain test shows.
    write("ticks.json", R"({"today": )" + std::to_string(ms(ten) - 1000) + "}");
    auto entries = timelines().timeline("w");
    // now, the tick settling, the meeting's lead, start and end, the due time, one midnight.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries.front().date, ten);
    for (const LarkspinEntry& entry : entries) {
        // EXPECT_EQ on shared pointers compares addresses. Equal pointers show that the snapshot,
        // the done set and the tick table were read once and shared by all seven entries.
        EXPECT_EQ(entry.snapshot, entries.front().snapshot);
        EXPECT_EQ(entry.done, entries.front().done);
        EXPECT_EQ(entry.ticks, entries.front().ticks);
        // The spaces and the newline around the key are trimmed, so " k3y \n" becomes "k3y".
        EXPECT_EQ(entry.key, "k3y");
        EXPECT_EQ(entry.place, "w");
    }
    ASSERT_NE(entries.front().snapshot, nullptr);
    EXPECT_EQ(*entries.front().done, DoneSet{"gone"});
    // Rows for place "w" come from the list's ids, so only "later" appears and the "today"
    // reminder does not.
    EXPECT_EQ(ids(entries.front().rows()), Strings{"later"});
}

TEST_F(SharedFolder, WithoutAFolderNowAndTheMidnightsAndEmptyFiles) {
    // With no files, the dates here are now and the midnights ahead. At 10:00 one midnight is in
    // range. At 13:00 the second midnight is 35 hours away instead of 38, and the count rises to
    // three.
    for (auto [now, count] : {std::pair{ten, 2u}, std::pair{at(2026, 12, 12, 13, 0), 3u}}) {
        auto entries = withoutFolder(now).timeline("today");
        ASSERT_EQ(entries.size(), count);
        EXPECT_EQ(entries.front().date, now);
        for (const LarkspinEntry& entry : entries)
            EXPECT_EQ(entry.snapshot, nullptr);
    }
    // Passing false asks for the user's data, not the gallery sample, so with no folder the
    // snapshot stays null and is not filled in.
    LarkspinEntry entry = withoutFolder().now(false, "today");
    EXPECT_EQ(entry.date, ten);
    EXPECT_EQ(entry.snapshot, nullptr);
    // The done set and the tick table exist but are empty, and the key is empty, so the views can
    // read them even when nothing was loaded.
    EXPECT_TRUE(entry.done->empty());
    EXPECT_TRUE(entry.ticks->empty());
    EXPECT_EQ(entry.key, "");
    EXPECT_EQ(entry.place, "today");
}

TEST_F(SharedFolder, ExplainSaysWhyEachDateIsThere) {
    write("widgets.json", snapshotJson());
    ExplainedTimeline explained = timelines().explain("today");
    ASSERT_EQ(explained.entries.size(), explained.plan.dates.size());
    Strings causes;
    for (const EntryDate& date : explained.plan.dates)
        causes.push_back(std::string(name(date.reasons[0].cause)));
    EXPECT_EQ(causes, (Strings{"now", "lead", "start", "end", "due", "midnight"}));
    // The list's reminder is due in 48 hours, past the horizon; so is the second midnight.
    ASSERT_EQ(explained.plan.beyondHorizon.size(), 2u);
    // Dates past the horizon are also kept in time order. The second midnight, 38 hours ahead,
    // comes before the due time 48 hours ahead, so "later" is second.
    EXPECT_EQ(explained.plan.beyondHorizon[1].reasons[0].id, "later");
}

TEST_F(SharedFolder, NowReadsTheKeyAndTicksForTheRequestedPlace) {
    write("widgets.json", snapshotJson());
    write("key.txt", "key");
    // A tick for an id that matches no reminder still counts. The table is read whole, not
    // narrowed to the place or the snapshot.
    write("ticks.json", R"({"x": 5})");
    LarkspinEntry entry = timelines().now(false, "w");
    EXPECT_EQ(entry.date, ten);
    EXPECT_EQ(entry.key, "key");
    EXPECT_EQ(entry.ticks->size(), 1u);
    EXPECT_EQ(entry.place, "w");
}

TEST_F(SharedFolder, TheGalleryFillsInTheSampleWhereTheUserHasNothingToShow) {
    write("key.txt", "key");
    // A key and a fresh tick are on disk, yet every case expects an empty key and an empty tick
    // table, because the gallery reads neither.
    write("ticks.json", R"({"today": )" + std::to_string(ms(ten)) + "}");
    struct Case {
        const char* name;
        std::optional<std::string> file;
        const char* place;
        Strings reminders;
        Strings meetings;
        const char* shownPlace;
    };
    // The sample fills each part on its own. With no file, everything is the sample and the place
    // falls back to "today". A file with only a meeting keeps that meeting and takes the sample's
    // reminders. List "w" keeps its empty reminders and gets the sample meetings. A reminder due
    // today is kept, again with the sample meetings.
    const Case cases[] = {
        {"noSnapshot", std::nullopt, "w", {"1", "2", "3"}, {"1", "2"}, "today"},
        {"nothingDueButMeetings",
         snapshotJson(true, false),
         "today",
         {"1", "2", "3"},
         {"m"},
         "today"},
        {"listWithRows", snapshotJson(false, false), "w", {}, {"1", "2"}, "w"},
        {"dueToday", snapshotJson(false, true), "today", {"today"}, {"1", "2"}, "today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the folder, so each one writes or removes widgets.json. Removing a file
        // that is not there only returns false, which covers the first case.
        if (c.file)
            write("widgets.json", *c.file);
        else
            std::filesystem::remove(dir_ / "widgets.json");
        LarkspinEntry entry = timelines().now(true, c.place);
        ASSERT_NE(entry.snapshot, nullptr);
        const WidgetSnapshot& shown = *entry.snapshot;
        Strings reminders, meetings;
        for (const WidgetReminder& r : shown.reminders)
            reminders.emplace_back(r.id);
        for (const WidgetMeeting& m : *shown.meetings)
            meetings.emplace_back(m.event);
        EXPECT_EQ(reminders, c.reminders);
        EXPECT_EQ(meetings, c.meetings);
        EXPECT_EQ(entry.place, c.shownPlace);
        // Whatever the file says, the shown snapshot is version 1 and stamped with now.
        EXPECT_EQ(shown.v, 1);
        EXPECT_EQ(shown.at, ms(ten));
        EXPECT_EQ(entry.key, "");
        EXPECT_TRUE(entry.ticks->empty());
        // places, more and words come only from the user's file; the sample has none of them.
        EXPECT_EQ(shown.places.has_value(), c.file.has_value());
        EXPECT_EQ(shown.more.has_value(), c.file.has_value());
        EXPECT_EQ(shown.words.size(), c.file ? 1u : 0u);
    }
}

TEST_F(SharedFolder, ThePlaceholderIsTheSampleAndReadsNoFile) {
    write("widgets.json", snapshotJson());
    write("key.txt", "key");
    // The placeholder ignores the files written above. It is the three-reminder sample at now for
    // "today", with no key.
    LarkspinEntry entry = timelines().placeholder();
    EXPECT_EQ(entry.date, ten);
    EXPECT_EQ(entry.place, "today");
    EXPECT_EQ(entry.key, "");
    EXPECT_TRUE(entry.done->empty());
    EXPECT_TRUE(entry.ticks->empty());
    ASSERT_NE(entry.snapshot, nullptr);
    EXPECT_EQ(entry.snapshot->reminders.size(), 3u);
}

TEST(SampleSnapshot, ThreeRemindersAndTwoMeetingsInTheUsersLanguage) {
    struct Case {
        const char* locale;
        Strings titles;
        const char* list;
        const char* repeat;
        Strings meetings;
    };
    const Case cases[] = {
        {"en_US",
         {"Send the invoice", "Book the dentist", "Call the landlord"},
         "Reminders",
         "Weekly",
         {"Weekly sync", "Design review"}},
        {"de_DE",
         {"Rechnung verschicken", "Zahnarzttermin ausmachen", "Vermieter anrufen"},
         "Erinnerungen",
         "Wöchentlich",
         {"Wöchentliche Abstimmung", "Design-Review"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        SnapshotRef sample = sampleSnapshot(ten, platform::Locality::make("UTC", c.locale));
        EXPECT_EQ(sample->v, 1);
        EXPECT_EQ(sample->at, ms(ten));
        EXPECT_FALSE(sample->places);
        EXPECT_FALSE(sample->more);
        EXPECT_TRUE(sample->words.empty());
        ASSERT_EQ(sample->reminders.size(), 3u);
        // These are in seconds, like hour, and the check multiplies by 1000. The first reminder is
        // therefore due at ms(ten) + 3,600,000.
        const double offsets[] = {hour, 3 * hour, 5 * hour};
        for (std::size_t i = 0; i < 3; ++i) {
            const WidgetReminder& r = sample->reminders[i];
            EXPECT_EQ(r.id, std::to_string(i + 1));
            EXPECT_EQ(r.title, c.titles[i]);
            EXPECT_EQ(r.due, ms(ten) + offsets[i] * 1000);
            EXPECT_TRUE(r.timed);
            EXPECT_EQ(r.list, c.list);
            EXPECT_EQ(r.color.size(), 2u);
            // Only the first reminder is flagged; it also carries the "!!" marks and the blue
            // colour checked below. Only the third one repeats.
            EXPECT_EQ(r.flagged, i == 0);
        }
        EXPECT_EQ(sample->reminders[0].marks, "!!");
        EXPECT_EQ(sample->reminders[0].color[0], "#007aff");
        EXPECT_EQ(sample->reminders[2].repeat, c.repeat);
        EXPECT_FALSE(sample->reminders[1].repeat);
        ASSERT_TRUE(sample->meetings);
        ASSERT_EQ(sample->meetings->size(), 2u);
        const WidgetMeeting& sync = (*sample->meetings)[0];
        const WidgetMeeting& review = (*sample->meetings)[1];
        EXPECT_EQ(sync.title, c.meetings[0]);
        EXPECT_EQ(review.title, c.meetings[1]);
        // The sync starts 5 minutes after now (300000 ms) and lasts 30 minutes. The review runs
        // from 3 to 4 hours after now.
        EXPECT_EQ(sync.start, ms(ten) + 300000);
        EXPECT_EQ(sync.end, sync.start + 1800000);
        EXPECT_EQ(review.start, ms(ten) + 10800000);
        EXPECT_EQ(review.end, ms(ten) + 14400000);
    }
}
