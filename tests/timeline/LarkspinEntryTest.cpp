/*
 * Checks how an entry built from a snapshot, a moment, a locality, a chosen place, completed ids
 * and tick times decides what is due, which meetings are coming, which rows a list shows, its
 * count and its texts. The day-boundary rules run as a suite parameterized over zone days with
 * unusual midnights, each in two locales, so the results must not depend on the language. The
 * other tests mostly share one moment, ten o'clock on the 12th, and vary one input at a time:
 * ticks, completed ids, the place, the snapshot's words or the moment itself.
 */
#include "TimelineFixture.h"
#include "timeline/TappedEntry.h"

#include <gtest/gtest.h>

using namespace larkspin;
using namespace larkspin::testing;
using platform::Instant;
using Strings = std::vector<std::string>;

namespace {

// A calendar day as the zone has it: its first instant, the first instants of the next two days,
// and a moment inside it at which the entry is made.
struct ZoneDay {
    const char* name;
    const char* zone;
    Instant start, next, afterNext, date;
};

// The last argument of at is the zone's offset in minutes. On New York's spring-forward day the
// start is at -300 but the next days are at -240, so that day is 23 hours long. The fall-back day
// runs the other way and lasts 25 hours.
const ZoneDay zoneDays[] = {
    {"UTC", "UTC", at(2026, 12, 12, 0, 0), at(2026, 12, 13, 0, 0), at(2026, 12, 14, 0, 0),
     at(2026, 12, 12, 10, 0)},
    {"Berlin", "Europe/Berlin", at(2026, 12, 12, 0, 0, 60), at(2026, 12, 13, 0, 0, 60),
     at(2026, 12, 14, 0, 0, 60), at(2026, 12, 12, 10, 0, 60)},
    {"NewYorkSpringForward", "America/New_York", at(2026, 3, 8, 0, 0, -300),
     at(2026, 3, 9, 0, 0, -240), at(2026, 3, 10, 0, 0, -240), at(2026, 3, 8, 10, 0, -240)},
    {"NewYorkFallBack", "America/New_York", at(2026, 11, 1, 0, 0, -240),
     at(2026, 11, 2, 0, 0, -300), at(2026, 11, 3, 0, 0, -300), at(2026, 11, 1, 10, 0, -300)},
    // Midnight does not exist on this day: it starts at 01:00, and so does "one day later".
    {"SaoPaulo", "America/Sao_Paulo", at(2018, 11, 4, 1, 0, -120), at(2018, 11, 5, 1, 0, -120),
     at(2018, 11, 6, 1, 0, -120), at(2018, 11, 4, 10, 0, -120)},
};

// Each zone's day in both locales: the day rules must not depend on the language.
class DayRules : public ::testing::TestWithParam<std::tuple<ZoneDay, const char*>> {
protected:
    // Static because gtest's GetParam is static, so it can be reached without a test object.
    static const ZoneDay& day() { return std::get<0>(GetParam()); }
    // Each call makes a fresh builder for the given moment, with the zone and locale of the
    // current parameter. A test can still change its fields before calling build.
    EntryBuilder entry(SnapshotRef snapshot, Instant date) const {
        EntryBuilder builder{date, std::move(snapshot)};
        builder.locality = platform::Locality::make(day().zone, std::get<1>(GetParam()));
        return builder;
    }
};

} // namespace

// Due takes reminders dated before the next day's first instant, overdue ones and untimed ones
// dated today included, in snapshot order. A reminder exactly at the next day's start is left out,
// as are an undated one and one found only in more. Here count equals the number of due rows.
TEST_P(DayRules, DueKeepsWhatFallsBeforeTheEndOfTheCalendarDay) {
    const ZoneDay& day = DayRules::day();
    SnapshotBuilder snapshot;
    snapshot.reminder("overdue", day.start.adding(-6 * hour));
    snapshot.reminder("lastSecond", day.next.adding(-1));
    snapshot.reminder("atEnd", day.next);
    snapshot.reminder("undated", std::nullopt);
    snapshot.reminder("untimedToday", day.start, false);
    snapshot.more("inMore", day.start.adding(hour));
    LarkspinEntry e = entry(snapshot.build(), day.date).build();
    EXPECT_EQ(ids(e.due()), (Strings{"overdue", "lastSecond", "untimedToday"}));
    EXPECT_EQ(e.count(), 3);
    EXPECT_EQ(e.nothing(), e.locality.L("Nothing due today"));
}

// A meeting that ends exactly at the entry's moment is dropped, while one ending a second later
// stays. The window closes at the first instant two days on: a meeting starting a minute before
// that counts, and one starting at it does not.
TEST_P(DayRules, ComingRunsToTheEndOfTomorrow) {
    const ZoneDay& day = DayRules::day();
    SnapshotBuilder snapshot;
    snapshot.meeting("endedNow", day.date.adding(-hour), day.date);
    snapshot.meeting("underWay", day.date.adding(-hour), day.date.adding(1));
    snapshot.meeting("tomorrowLate", day.afterNext.adding(-minute), day.afterNext.adding(hour));
    snapshot.meeting("dayAfter", day.afterNext, day.afterNext.adding(hour));
    LarkspinEntry e = entry(snapshot.build(), day.date).build();
    EXPECT_EQ(ids(e.coming()), (Strings{"underWay", "tomorrowLate"}));
}

// An untimed reminder at the day's start is not late and shows no time. One a second before the
// day is late and shows its day and month. A timed reminder due exactly now shows its time and is
// not late, but it turns late once the builder's moment is moved on by one second.
TEST_P(DayRules, UntimedRemindersTurnLateOnTheNextDay) {
    const ZoneDay& day = DayRules::day();
    SnapshotBuilder snapshot;
    // Keeping these references is possible because the snapshot builder reserves room for its
    // records before adding any.
    WidgetReminder& today = snapshot.reminder("today", day.start, false);
    WidgetReminder& yesterday = snapshot.reminder("yesterday", day.start.adding(-1), false);
    WidgetReminder& timedNow = snapshot.reminder("timedNow", day.date);
    WidgetReminder& undated = snapshot.reminder("undated", std::nullopt);
    EntryBuilder builder = entry(snapshot.build(), day.date);
    LarkspinEntry e = builder.build();
    EXPECT_FALSE(e.late(today));
    EXPECT_EQ(e.when(today), "");
    EXPECT_TRUE(e.late(yesterday));
    EXPECT_EQ(e.when(yesterday), builder.locality.formats->dayAndMonth(day.start.adding(-1)));
    EXPECT_FALSE(e.late(timedNow));
    EXPECT_EQ(e.when(timedNow), builder.locality.formats->shortTime(day.date));
    EXPECT_FALSE(e.late(undated));
    EXPECT_EQ(e.when(undated), "");
    builder.date = day.date.adding(1);
    EXPECT_TRUE(builder.build().late(timedNow));
}

// The Tomorrow prefix marks any meeting that does not start today. So a meeting that began a
// second before today's start also gets it, even though it started yesterday and is still running.
TEST_P(DayRules, SpanSaysTomorrowWhenTheMeetingDoesNotStartToday) {
    const ZoneDay& day = DayRules::day();
    SnapshotBuilder snapshot;
    WidgetMeeting& today = snapshot.meeting("today", day.start, day.start.adding(hour));
    WidgetMeeting& tomorrow = snapshot.meeting("tomorrow", day.next, day.next.adding(hour));
    WidgetMeeting& running =
        snapshot.meeting("running", day.start.adding(-1), day.date.adding(hour));
    EntryBuilder builder = entry(snapshot.build(), day.date);
    LarkspinEntry e = builder.build();
    const platform::DateFormats& f = *builder.locality.formats;
    EXPECT_EQ(e.span(today),
              f.shortTime(day.start) + " \u2013 " + f.shortTime(day.start.adding(hour)));
    EXPECT_EQ(e.span(tomorrow), "Tomorrow, " + f.shortTime(day.next) + " \u2013 " +
                                    f.shortTime(day.next.adding(hour)));
    EXPECT_TRUE(e.span(running).starts_with("Tomorrow, "));
}

// Each instance is named after the zone day and the locale, for example SaoPaulo_de_DE. Five zone
// days in two locales give ten instances of every test.
INSTANTIATE_TEST_SUITE_P(Zones, DayRules,
                         ::testing::Combine(::testing::ValuesIn(zoneDays),
                                            ::testing::Values("en_US", "de_DE")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

TEST(DayRules, OnTheDayWithoutMidnightDueRunsToOneOClockNextDay) {
    // The platform's calendar: start of day 01:00 plus one day is 01:00 the next day, so a
    // reminder due at 00:30 the next day still counts as due today.
    SnapshotBuilder snapshot;
    // At -02:00 this is 00:30 on the 5th, which is before the 5th's 01:00 start, so it still falls
    // inside the 4th.
    snapshot.reminder("halfPastMidnight", at(2018, 11, 5, 0, 30, -120));
    EntryBuilder builder{at(2018, 11, 4, 10, 0, -120), snapshot.build()};
    builder.locality = platform::Locality::make("America/Sao_Paulo", "en_US");
    EXPECT_EQ(ids(builder.build().due()), Strings{"halfPastMidnight"});
}

TEST(DayRules, DueOnTheShortDayIsNotReadAsTwentyFourHours) {
    // 23:30 on the 23-hour day is in; 00:30 the next day (24 h after the start) is not.
    SnapshotBuilder snapshot;
    snapshot.reminder("lateEvening", at(2026, 3, 8, 23, 30, -240));
    snapshot.reminder("nextDay", at(2026, 3, 9, 0, 30, -240));
    EntryBuilder builder{at(2026, 3, 8, 10, 0, -240), snapshot.build()};
    builder.locality = platform::Locality::make("America/New_York", "en_US");
    EXPECT_EQ(ids(builder.build().due()), Strings{"lateEvening"});
}

// The entry's moment is ten o'clock Berlin time, and times show in local time. The en_US time uses
// a narrow no-break space before PM. The Tomorrow prefix is English in both locales, because it
// comes from the snapshot's words or an English fallback rather than from the locale.
TEST(LocaleTexts, TimesDaysAndCaptionsFollowTheLocale) {
    struct Case {
        const char* locale;
        const char* timeToday;
        const char* otherDay;
        const char* tomorrowSpan;
        const char* nothingDue;
        const char* noReminders;
        const char* open;
    };
    const Case cases[] = {
        {"en_US", "3:30\u202fPM", "Dec 11", "Tomorrow, 9:00\u202fAM \u2013 10:00\u202fAM",
         "Nothing due today", "No Reminders", "Open Larkspin"},
        {"de_DE", "15:30", "11. Dez.", "Tomorrow, 09:00 \u2013 10:00", "Heute nichts fällig",
         "Keine Erinnerungen", "Larkspin öffnen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        SnapshotBuilder snapshot;
        WidgetReminder& today = snapshot.reminder("today", at(2026, 12, 12, 15, 30, 60));
        WidgetReminder& yesterday =
            snapshot.reminder("yesterday", at(2026, 12, 11, 9, 0, 60), false);
        WidgetMeeting& tomorrow =
            snapshot.meeting("m", at(2026, 12, 13, 9, 0, 60), at(2026, 12, 13, 10, 0, 60));
        // An empty list, so that choosing it later switches the caption to the empty-list text.
        snapshot.place("list", {}, 0);
        EntryBuilder builder{at(2026, 12, 12, 10, 0, 60), snapshot.build()};
        builder.locality = platform::Locality::make("Europe/Berlin", c.locale);
        LarkspinEntry e = builder.build();
        EXPECT_EQ(e.when(today), c.timeToday);
        EXPECT_EQ(e.when(yesterday), c.otherDay);
        EXPECT_EQ(e.span(tomorrow), c.tomorrowSpan);
        EXPECT_EQ(e.nothing(), c.nothingDue);
        builder.place = "list";
        EXPECT_EQ(builder.build().nothing(), c.noReminders);
        // Once the snapshot is removed, the caption asks to open the app, still in the locale's
        // language.
        builder.snapshot = nullptr;
        EXPECT_EQ(builder.build().nothing(), c.open);
    }
}

namespace {

const Instant ten = at(2026, 12, 12, 10, 0);

} // namespace

TEST(Ticks, ATickLingersForThreeSecondsThenHides) {
    SnapshotBuilder snapshot;
    snapshot.reminder("a", ten.adding(-hour));
    snapshot.place("list", {"a"}, 1);
    // The tick lies ten seconds before ten o'clock. Each case places the entry's moment the given
    // number of seconds after the tick.
    const double tick = ms(ten.adding(-10));
    struct Case {
        double after;
        bool shown;
    };
    // At 2.999 s the ticked reminder still shows and counts in both the due view and the list. At
    // exactly 3 s it is gone, so the window includes its start and excludes its end.
    for (Case c : {Case{2.999, true}, Case{3, false}, Case{10, false}}) {
        SCOPED_TRACE(c.after);
        EntryBuilder builder{platform::Instant::fromMilliseconds(tick).adding(c.after),
                             snapshot.build()};
        builder.ticks = {{"a", tick}};
        for (const char* place : {"today", "list"}) {
            builder.place = place;
            LarkspinEntry e = builder.build();
            EXPECT_EQ(e.rows().size(), c.shown ? 1u : 0u) << place;
            EXPECT_EQ(e.count(), c.shown ? 1 : 0) << place;
            EXPECT_EQ(e.lingering("a"), c.shown);
        }
    }
}

// Completion wins over a lingering tick: the reminder leaves the due rows and the list rows, and
// the count drops to zero. Even so, lingering still reports true for it.
TEST(Ticks, ACompletedReminderIsHiddenEvenWhileItsTickLingers) {
    SnapshotBuilder snapshot;
    snapshot.reminder("a", ten.adding(-hour));
    snapshot.place("list", {"a"}, 1);
    EntryBuilder builder{ten, snapshot.build()};
    builder.done = {"a"};
    builder.ticks = {{"a", ms(ten.adding(-1))}};
    EXPECT_TRUE(builder.build().due().empty());
    EXPECT_TRUE(builder.build().lingering("a"));
    builder.place = "list";
    EXPECT_TRUE(builder.build().rows().empty());
    EXPECT_EQ(builder.build().count(), 0);
}

// What a tap on each shown tick would leave: a lingering tick undone, a plain one ticked at the
// entry's moment; ticks of reminders not shown, and the entry itself, stay as they were.
TEST(Ticks, EveryTickTappedFlipsEachShownTickOnItsOwn) {
    SnapshotBuilder snapshot;
    snapshot.reminder("plain", ten.adding(-hour));
    snapshot.reminder("lingering", ten.adding(-hour));
    snapshot.reminder("later", ten.adding(48 * hour));
    EntryBuilder builder{ten, snapshot.build()};
    // The reminder later is due two days out and so is not shown, even though its tick lingers.
    // Its tick must come through the tap unchanged.
    builder.ticks = {{"lingering", ms(ten.adding(-1))}, {"later", ms(ten.adding(-1))}};
    LarkspinEntry entry = builder.build();
    ASSERT_EQ(ids(entry.rows()), (Strings{"plain", "lingering"}));

    // everyTickTapped returns a new entry. The original is checked afterwards to show that its
    // ticks did not change.
    LarkspinEntry tapped = everyTickTapped(entry);
    EXPECT_TRUE(tapped.lingering("plain"));
    EXPECT_FALSE(tapped.lingering("lingering"));
    EXPECT_EQ(*tapped.ticks, (TickTable{{"later", ms(ten.adding(-1))}, {"plain", ms(ten)}}));
    EXPECT_EQ(ids(tapped.rows()), ids(entry.rows())) << "the rows stay where they are";
    EXPECT_FALSE(entry.lingering("plain"));
    EXPECT_TRUE(entry.lingering("lingering"));
}

// Rows follow the list's id order and skip ids that have no record, such as x. For b they take the
// record from more, even though that record is due two days away. The count comes from the list's
// stored count rather than from the rows, and drops by one for each completed id.
TEST(Lists, RowsFollowTheListsIdsAndPreferRecordsFromMore) {
    SnapshotBuilder snapshot;
    snapshot.reminder("a", std::nullopt);
    snapshot.reminder("b", ten.adding(-hour)).title = "b from reminders";
    snapshot.more("b", ten.adding(48 * hour)).title = "b from more";
    snapshot.place("w", {"b", "a", "x"}, 3);
    EntryBuilder builder{ten, snapshot.build()};
    builder.place = "w";
    LarkspinEntry e = builder.build();
    ASSERT_NE(e.shownPlace(), nullptr);
    auto rows = e.rows();
    EXPECT_EQ(ids(rows), (Strings{"b", "a"}));
    EXPECT_EQ(rows[0]->title, "b from more");
    EXPECT_EQ(e.count(), 3);
    EXPECT_EQ(e.nothing(), "No Reminders");
    builder.done = {"a"};
    EXPECT_EQ(ids(builder.build().rows()), Strings{"b"});
    EXPECT_EQ(builder.build().count(), 2);
}

// For w, subtracting at least three hidden ids from a stored count of 2 would go negative, so the
// count is held at 0. For big, one completed id gives 10 - 1 = 9.
TEST(Lists, CountSubtractsHiddenIdsButNeverGoesBelowZero) {
    SnapshotBuilder snapshot;
    snapshot.place("w", {"a", "b", "c", "a"}, 2);
    snapshot.place("big", {"a", "b"}, 10);
    EntryBuilder builder{ten, snapshot.build()};
    builder.done = {"a", "b", "c"};
    builder.place = "w";
    EXPECT_EQ(builder.build().count(), 0);
    builder.place = "big";
    builder.done = {"a"};
    builder.ticks = {{"b", ms(ten.adding(-1))}}; // lingering: not subtracted
    EXPECT_EQ(builder.build().count(), 9);
}

// Both the place today and a name with no list in the snapshot fall back to the due view, with no
// shown place. The reminder later, listed only in w, therefore does not appear.
TEST(Lists, TodayOrAListTheSnapshotLacksShowsWhatIsDue) {
    SnapshotBuilder snapshot;
    snapshot.reminder("due", ten);
    snapshot.reminder("later", ten.adding(48 * hour));
    snapshot.place("w", {"later"}, 1);
    for (const char* place : {"today", "gone"}) {
        EntryBuilder builder{ten, snapshot.build()};
        builder.place = place;
        LarkspinEntry e = builder.build();
        EXPECT_EQ(e.shownPlace(), nullptr);
        EXPECT_EQ(ids(e.rows()), Strings{"due"});
        EXPECT_EQ(e.nothing(), "Nothing due today");
    }
}

// An empty nothingDue word in the snapshot still replaces the built-in caption. A missing key
// gives the fallback, and for the key tomorrow given twice the later value is used.
TEST(Words, TheSnapshotsWordsWinEvenWhenEmpty) {
    SnapshotBuilder snapshot;
    snapshot.word("nothingDue", "");
    snapshot.word("tomorrow", "Morgen");
    snapshot.word("tomorrow", "Demain"); // a repeated key: the last one counts
    WidgetMeeting& m = snapshot.meeting("m", ten.adding(24 * hour), ten.adding(25 * hour));
    LarkspinEntry e = EntryBuilder{ten, snapshot.build()}.build();
    EXPECT_EQ(e.nothing(), "");
    EXPECT_EQ(e.say("missing", "Fallback"), "Fallback");
    // The default locality formats ten o'clock on the next day as 10:00 AM.
    EXPECT_EQ(e.span(m), "Demain, 10:00\u202fAM \u2013 11:00\u202fAM");
    LarkspinEntry bare = EntryBuilder{ten, nullptr}.build();
    EXPECT_EQ(bare.say("nothingDue", "Fallback"), "Fallback");
}

// The meeting runs from 9:00 to 10:00. At 8:49:59 it is coming but not yet soon, and from 8:50 it
// is soon. At exactly 10:00 it is soon but no longer coming, because coming drops meetings that
// end at the moment. At 10:00:01 it is neither.
TEST(Meetings, SoonFromTenMinutesBeforeTheStartUntilTheEndInclusive) {
    SnapshotBuilder snapshot;
    WidgetMeeting& m = snapshot.meeting("m", at(2026, 12, 12, 9, 0), at(2026, 12, 12, 10, 0));
    struct Case {
        Instant date;
        bool coming, soon;
    };
    const Case cases[] = {
        {at(2026, 12, 12, 8, 49, 0, 59), true, false}, {at(2026, 12, 12, 8, 50), true, true},
        {at(2026, 12, 12, 9, 30), true, true},         {at(2026, 12, 12, 10, 0), false, true},
        {at(2026, 12, 12, 10, 0, 0, 1), false, false},
    };
    for (const Case& c : cases) {
        LarkspinEntry e = EntryBuilder{c.date, snapshot.build()}.build();
        EXPECT_EQ(e.coming().size(), c.coming ? 1u : 0u) << c.date.seconds;
        EXPECT_EQ(e.soon(m), c.soon) << c.date.seconds;
    }
}

// With a null snapshot every collection is empty, no place is shown and the count is 0. The
// caption falls back to asking the user to open the app.
TEST(NoSnapshot, EverythingIsEmptyAndTheCaptionAsksToOpenTheApp) {
    LarkspinEntry e = EntryBuilder{ten, nullptr}.build();
    EXPECT_TRUE(e.due().empty());
    EXPECT_TRUE(e.rows().empty());
    EXPECT_TRUE(e.coming().empty());
    EXPECT_EQ(e.shownPlace(), nullptr);
    EXPECT_EQ(e.count(), 0);
    EXPECT_EQ(e.nothing(), "Open Larkspin");
}
