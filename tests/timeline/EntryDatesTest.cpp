#include "timeline/EntryDates.h"
#include "TimelineFixture.h"
#include "platform/foundation/time/ZoneCalendar.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace larkspin;
using namespace larkspin::testing;
using platform::Instant;

namespace {

// Dates as milliseconds after the request, so that cases read like the rules.
std::vector<long long> offsets(const std::vector<EntryDate>& dates, Instant now) {
    std::vector<long long> out;
    for (const EntryDate& date : dates)
        out.push_back(std::llround((date.date.seconds - now.seconds) * 1000));
    return out;
}

EntryDatePlan plan(Instant now, const SnapshotRef& snapshot, const TickTable& ticks = {},
                   const char* zone = "UTC") {
    platform::ZoneCalendar calendar(zone);
    return planEntryDates(now, snapshot.get(), ticks, calendar, PlanDetail::LeftOut);
}

constexpr long long s = 1000, m = 60 * s, h = 60 * m;

} // namespace

TEST(EntryDates, WithoutASnapshotNowAndTheMidnightsWithinThirtySixHours) {
    struct Case {
        const char* name;
        const char* zone;
        Instant now;
        std::vector<long long> dates;
    };
    const Case cases[] = {
        {"ten", "UTC", at(2026, 12, 12, 10, 0), {0, 14 * h}},
        {"one", "UTC", at(2026, 12, 12, 13, 0), {0, 11 * h, 35 * h}},
        {"Berlin", "Europe/Berlin", at(2026, 12, 12, 13, 0, 60), {0, 11 * h, 35 * h}},
        // The next day has 23 hours: the second midnight is 11 + 23 hours away.
        {"NewYorkBeforeSpringForward",
         "America/New_York",
         at(2026, 3, 7, 13, 0, -300),
         {0, 11 * h, 34 * h}},
        {"NewYorkSpringForward",
         "America/New_York",
         at(2026, 3, 8, 10, 0, -240),
         {0, 14 * h, 38 * h}},
        {"NewYorkBeforeFallBack", "America/New_York", at(2026, 10, 31, 10, 0, -240), {0, 14 * h}},
        {"NewYorkBeforeFallBackLate",
         "America/New_York",
         at(2026, 10, 31, 23, 0, -240),
         {0, 1 * h, 26 * h}},
        // Midnight is skipped on 2018-11-04: that day starts at 01:00, an hour after 23:00;
        // two days after the 3rd's midnight is the 5th's midnight, only 24 hours later.
        {"SaoPauloEve", "America/Sao_Paulo", at(2018, 11, 3, 23, 0, -180), {0, 1 * h, 24 * h}},
        {"SaoPauloDay", "America/Sao_Paulo", at(2018, 11, 4, 13, 0, -120), {0, 12 * h}},
        // Without daylight saving since 2022: midnight is at -06:00.
        {"MexicoCity", "America/Mexico_City", at(2026, 7, 1, 6, 0, -360), {0, 18 * h}},
        // Clocks go forward half an hour on 2026-10-04.
        {"LordHowe",
         "Australia/Lord_Howe",
         at(2026, 10, 3, 13, 0, 630),
         {0, 11 * h, 34 * h + 30 * m}},
        // 2011-12-30 did not happen: 29 December ended at -10:00 and 31 December began at
        // +14:00. Today's start plus one day (the 30th, moved on by the gap) and plus two days
        // are the same instant; stepping from midnight to midnight would give the 1st's as well.
        {"ApiaSkipsADay", "Pacific/Apia", at(2011, 12, 29, 23, 0, -600), {0, 1 * h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryDatePlan p = plan(c.now, nullptr, {}, c.zone);
        std::vector<long long> expected = c.dates;
        std::erase_if(expected, [](long long d) { return d >= 36 * h; });
        EXPECT_EQ(offsets(p.dates, c.now), expected);
        EXPECT_EQ(p.dates.front().reasons.front().cause, Cause::Now);
        for (std::size_t i = 1; i < p.dates.size(); ++i)
            EXPECT_EQ(p.dates[i].reasons.front().cause, Cause::Midnight);
    }
}

TEST(EntryDates, TimedDueTimesWithinTheHorizonAreDatesOfTheirOwn) {
    Instant now = at(2026, 12, 12, 10, 0);
    SnapshotBuilder snapshot;
    snapshot.reminder("atHorizon", now.adding(36 * hour));
    snapshot.reminder("inside", now.adding(35 * hour));
    snapshot.reminder("untimed", now.adding(2 * hour), false);
    snapshot.reminder("undated", std::nullopt);
    snapshot.reminder("overdue", now.adding(-hour));
    snapshot.reminder("twice", now.adding(hour));
    snapshot.more("twice", now.adding(hour));
    snapshot.more("fromMore", now.adding(3 * hour));
    snapshot.reminder("atNow", now);
    EntryDatePlan p = plan(now, snapshot.build());
    EXPECT_EQ(offsets(p.dates, now), (std::vector<long long>{0, 1 * h, 3 * h, 14 * h, 35 * h}));
    ASSERT_EQ(p.dates[1].reasons.size(), 2u);
    EXPECT_EQ(p.dates[1].reasons[0].id, "twice");
    EXPECT_EQ(p.dates[1].reasons[0].cause, Cause::Due);
    EXPECT_EQ(p.dates[2].reasons[0].id, "fromMore");
    EXPECT_EQ(offsets(p.beyondHorizon, now), (std::vector<long long>{36 * h, 38 * h}));
    EXPECT_EQ(offsets(p.passed, now), (std::vector<long long>{-1 * h, 0}));
}

TEST(EntryDates, MeetingsAddLeadStartAndEndEachOneSecondLater) {
    Instant now = at(2026, 12, 12, 10, 0);
    SnapshotBuilder snapshot;
    snapshot.meeting("soon", now.adding(20 * minute), now.adding(50 * minute));
    snapshot.meeting("running", now.adding(-5 * minute), now.adding(25 * minute));
    EntryDatePlan p = plan(now, snapshot.build());
    EXPECT_EQ(offsets(p.dates, now),
              (std::vector<long long>{0, 10 * m + s, 20 * m + s, 25 * m + s, 50 * m + s, 14 * h}));
    std::vector<std::string> causes;
    for (const EntryDate& date : p.dates)
        causes.push_back(std::string(name(date.reasons[0].cause)) + ":" +
                         std::string(date.reasons[0].id));
    EXPECT_EQ(causes, (std::vector<std::string>{"now:", "lead:soon", "start:soon", "end:running",
                                                "end:soon", "midnight:"}));
    // The running meeting's lead and start had passed.
    EXPECT_EQ(offsets(p.passed, now), (std::vector<long long>{-15 * m + s, -5 * m + s}));
}

TEST(EntryDates, RecentTicksAddTheirSettlingWhateverTheyName) {
    Instant now = at(2026, 12, 12, 10, 0);
    TickTable ticks = {{"oneSecondAgo", ms(now) - 1000},
                       {"threeSecondsAgo", ms(now) - 3000},
                       {"longAgo", ms(now) - 3600000},
                       {"unknownToTheSnapshot", ms(now) - 500}};
    EntryDatePlan p = plan(now, nullptr, ticks);
    EXPECT_EQ(offsets(p.dates, now), (std::vector<long long>{0, 2050, 2550, 14 * h}));
    EXPECT_EQ(p.dates[1].reasons[0].id, "oneSecondAgo");
    EXPECT_EQ(p.dates[1].reasons[0].cause, Cause::TickSettles);
}

TEST(EntryDates, TheEarliestFortyEightAreKeptAndNowIsFirst) {
    Instant now = at(2026, 12, 12, 10, 0);
    SnapshotBuilder snapshot;
    std::vector<std::string> names;
    for (int i = 60; i >= 1; --i)
        names.push_back("r" + std::to_string(i));
    for (int i = 60; i >= 1; --i)
        snapshot.reminder(names[60 - i], now.adding(i * 10 * minute));
    EntryDatePlan p = plan(now, snapshot.build());
    ASSERT_EQ(p.dates.size(), 48u);
    EXPECT_EQ(p.dates.front().date, now);
    EXPECT_EQ(p.dates[1].reasons[0].id, "r1");
    EXPECT_EQ(p.dates.back().reasons[0].id, "r47");
    // 13 more reminders and the midnight (at 14 h) did not fit.
    EXPECT_EQ(p.overCap.size(), 14u);
    EXPECT_EQ(p.overCap.front().reasons[0].id, "r48");
    EXPECT_TRUE(
        std::is_sorted(p.dates.begin(), p.dates.end(),
                       [](const EntryDate& a, const EntryDate& b) { return a.date < b.date; }));
}

// A request finds its 48 dates without sorting every candidate; they must be the dates, with the
// reasons in collection order, that sorting all of them gives. Dates come latest first, each
// twice, so ties fall on both sides of the last date kept.
TEST(EntryDates, ATimelineRequestKeepsTheSameFortyEightAsTheFullPlan) {
    Instant now = at(2026, 12, 12, 10, 0);
    SnapshotBuilder snapshot;
    for (int i = 80; i >= 1; --i) {
        snapshot.reminder("a" + std::to_string(i), now.adding(i * 10 * minute));
        snapshot.reminder("b" + std::to_string(i), now.adding(i * 10 * minute));
    }
    SnapshotRef built = snapshot.build();
    platform::ZoneCalendar calendar("UTC");
    EntryDatePlan request = planEntryDates(now, built.get(), {}, calendar);
    EntryDatePlan full = plan(now, built);
    ASSERT_EQ(request.dates.size(), 48u);
    ASSERT_EQ(full.dates.size(), 48u);
    for (std::size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(request.dates[i].date, full.dates[i].date) << i;
        ASSERT_EQ(request.dates[i].reasons.size(), full.dates[i].reasons.size()) << i;
        for (std::size_t r = 0; r < full.dates[i].reasons.size(); ++r)
            EXPECT_EQ(request.dates[i].reasons[r].id, full.dates[i].reasons[r].id) << i;
    }
    EXPECT_EQ(request.dates.back().reasons.size(), 2u);
    EXPECT_EQ(request.dates.back().reasons[1].id, "b47");
}

TEST(EntryDates, ATimelineRequestKeepsNoLeftOvers) {
    Instant now = at(2026, 12, 12, 10, 0);
    SnapshotBuilder snapshot;
    snapshot.reminder("overdue", now.adding(-hour));
    snapshot.reminder("far", now.adding(40 * hour));
    platform::ZoneCalendar calendar("UTC");
    EntryDatePlan p = planEntryDates(now, snapshot.build().get(), {}, calendar);
    EXPECT_EQ(p.dates.size(), 2u);
    EXPECT_TRUE(p.passed.empty());
    EXPECT_TRUE(p.beyondHorizon.empty());
}
