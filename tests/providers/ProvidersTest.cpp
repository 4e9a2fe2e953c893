/*
 * Checks the two providers against one widget folder that is written before each test: the shared
 * one, which answers for today, and the Today one, which follows its configured list. The fixture
 * builds the folder, a group container over it, a manual clock fixed at `now`, and a store over
 * both, and each provider reads through that store. The tests cover the snapshot and timeline
 * callbacks, which place each entry shows, placeholders, and gallery previews that mix in sample
 * data where the user's own data has nothing to show.
 */
#include "intents/SharedFolder.h"
#include "providers/LarkspinProvider.h"
#include "providers/ProvidersSnapshot.h"
#include "providers/RemindersProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larkspin {
namespace {

using platform::TimelineProviderContext;
using testing::ManualClock;
using testing::SharedFolder;

// Seconds; the snapshot builder works in milliseconds, so SetUp passes now * 1000.
constexpr double now = 1765533600; // 2025-12-12 10:00 UTC

// Keeps the ids in order, so one EXPECT_EQ checks both which reminders came back and their order.
std::vector<std::string> ids(const std::vector<WidgetReminder>& reminders) {
    std::vector<std::string> texts;
    for (const WidgetReminder& reminder : reminders)
        texts.emplace_back(reminder.id);
    return texts;
}

// Reduces a timeline to its entry times, so two timelines can be compared without comparing whole
// entries.
std::vector<double> dates(const std::vector<LarkspinEntry>& entries) {
    std::vector<double> seconds;
    for (const LarkspinEntry& entry : entries)
        seconds.push_back(entry.date.seconds);
    return seconds;
}

// Members initialise in declaration order: containers needs folder, store needs containers and
// clock, and both providers need store, so reordering them would hand a member an unbuilt object.
class ProvidersTest : public ::testing::Test {
protected:
    SharedFolder folder;
    platform::FixedGroupContainer containers = folder.containers();
    ManualClock clock{now};
    WidgetStore store{containers, clock};
    LarkspinProvider shared{store, platform::Locality::standard()};
    RemindersProvider today{store, platform::Locality::standard()};

    // The files are written after the store is built, yet the providers see them, and a later
    // write of done.json is also picked up, so reads happen when a provider is asked. key.txt ends
    // in a newline that the entries are expected to drop.
    void SetUp() override {
        folder.write("widgets.json", testing::providersSnapshot(now * 1000));
        folder.write("key.txt", "secret\n");
    }

    // With no place, intent.place stays empty and the provider falls back to today. Only the id is
    // checked later, so the display name is arbitrary.
    static RemindersWidgetIntent configuredWith(std::optional<std::string> place) {
        RemindersWidgetIntent intent;
        if (place) intent.place = ReminderPlaceEntity{*place, "Whatever"};
        return intent;
    }
};

TEST_F(ProvidersTest, SharedProviderAlwaysAnswersForToday) {
    // Counted right after each call, so each callback must run once and before the call returns.
    int calls = 0;
    LarkspinEntry snapshot;
    shared.getSnapshot({false, platform::WidgetFamily::systemMedium}, [&](LarkspinEntry entry) {
        ++calls;
        snapshot = std::move(entry);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(snapshot.place, "today");
    EXPECT_EQ(snapshot.key, "secret");
    EXPECT_EQ(snapshot.date.seconds, now);
    ASSERT_TRUE(snapshot.snapshot);
    // Only "a" is a top-level reminder; "b" and "c" sit in list "w" and under "more".
    EXPECT_EQ(ids(snapshot.snapshot->reminders), std::vector<std::string>{"a"});

    platform::Timeline<LarkspinEntry> timeline;
    shared.getTimeline({}, [&](platform::Timeline<LarkspinEntry> answer) {
        ++calls;
        timeline = std::move(answer);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(timeline.policy, platform::TimelineReloadPolicy::atEnd);
    // The callback's timeline has the same times as asking the provider directly for today's
    // timeline.
    EXPECT_EQ(dates(timeline.entries), dates(shared.timeline("today").entries));
    ASSERT_FALSE(timeline.entries.empty());
    for (const LarkspinEntry& entry : timeline.entries)
        EXPECT_EQ(entry.place, "today");
}

TEST_F(ProvidersTest, TodayProviderUsesTheConfiguredListOrToday) {
    // Configured "w" must show "w"; no configuration must show "today", in the snapshot and in
    // every timeline entry.
    for (auto [place, expected] : {std::pair{std::optional<std::string>("w"), "w"},
                                   std::pair{std::optional<std::string>(), "today"}}) {
        const RemindersWidgetIntent intent = configuredWith(place);
        EXPECT_EQ(today.snapshot(intent, {}).place, expected);
        auto timeline = today.timeline(intent, {});
        EXPECT_EQ(timeline.policy, platform::TimelineReloadPolicy::atEnd);
        ASSERT_FALSE(timeline.entries.empty());
        for (const LarkspinEntry& entry : timeline.entries)
            EXPECT_EQ(entry.place, expected);
    }
    // The list's reminders, in the list's order.
    std::vector<std::string> rows;
    // Rows come from the list, not from the snapshot's reminders: "b" and then the undated "c".
    const LarkspinEntry list = today.snapshot(configuredWith("w"), {});
    for (const WidgetReminder* row : list.rows())
        rows.emplace_back(row->id);
    EXPECT_EQ(rows, (std::vector<std::string>{"b", "c"}));
}

TEST_F(ProvidersTest, PlaceholderIsTheSampleWithoutKey) {
    // Both providers give the same sample, whatever the context: today, no key, dated now, three
    // reminders, and no ticks or done ids.
    for (const LarkspinEntry& entry : {shared.placeholder({}), today.placeholder({true})}) {
        EXPECT_EQ(entry.place, "today");
        EXPECT_EQ(entry.key, "");
        EXPECT_EQ(entry.date.seconds, now);
        ASSERT_TRUE(entry.snapshot);
        EXPECT_EQ(entry.snapshot->reminders.size(), 3u);
        EXPECT_TRUE(entry.ticks->empty());
        EXPECT_TRUE(entry.done->empty());
    }
}

TEST_F(ProvidersTest, GalleryPreviewFillsInTheSampleWhereTheUserHasNothingToShow) {
    // Today's one reminder is completed; the meeting is still to come.
    folder.write("done.json", R"(["a"])");
    LarkspinEntry preview;
    shared.getSnapshot({true, platform::WidgetFamily::systemSmall},
                       [&](LarkspinEntry entry) { preview = std::move(entry); });
    ASSERT_TRUE(preview.snapshot);
    EXPECT_EQ(preview.place, "today");
    EXPECT_EQ(preview.key, "");
    EXPECT_EQ(preview.snapshot->reminders.size(), 3u);
    // The sample replaces the user's reminders, but the user's meeting and list are kept.
    EXPECT_NE(ids(preview.snapshot->reminders), std::vector<std::string>{"a"});
    ASSERT_TRUE(preview.snapshot->meetings);
    ASSERT_EQ(preview.snapshot->meetings->size(), 1u);
    EXPECT_EQ(preview.snapshot->meetings->front().event, "m1");
    ASSERT_TRUE(preview.snapshot->places);
    EXPECT_EQ(preview.snapshot->places->size(), 1u);

    // The same request when not a preview shows the user's own data.
    LarkspinEntry own;
    shared.getSnapshot({false}, [&](LarkspinEntry entry) { own = std::move(entry); });
    // Outside a preview, the done reminder is still in the snapshot, and the real key is used.
    EXPECT_EQ(ids(own.snapshot->reminders), std::vector<std::string>{"a"});
    EXPECT_EQ(own.key, "secret");

    // Today's provider previews its configured list, which has rows of its own.
    LarkspinEntry list = today.snapshot(configuredWith("w"), {true});
    EXPECT_EQ(list.place, "w");
    // The list has rows of its own, so nothing is replaced and the snapshot keeps the user's
    // top-level reminders.
    EXPECT_EQ(ids(list.snapshot->reminders), std::vector<std::string>{"a"});
}

TEST_F(ProvidersTest, GalleryPreviewWithoutASnapshotIsAllSample) {
    // A container with no folder gives a store with no snapshot at all.
    platform::FixedGroupContainer none(std::nullopt);
    WidgetStore noFolder(none, clock);
    RemindersProvider provider(noFolder, platform::Locality::standard());
    LarkspinEntry preview = provider.snapshot(configuredWith("w"), {true});
    ASSERT_TRUE(preview.snapshot);
    EXPECT_EQ(preview.snapshot->v, 1);
    // With nothing stored, even a configured list falls back to today, and the sample has two
    // meetings, no lists, no "more" and no words.
    EXPECT_EQ(preview.place, "today");
    EXPECT_EQ(preview.snapshot->reminders.size(), 3u);
    ASSERT_TRUE(preview.snapshot->meetings);
    EXPECT_EQ(preview.snapshot->meetings->size(), 2u);
    EXPECT_FALSE(preview.snapshot->places);
    EXPECT_FALSE(preview.snapshot->more);
    EXPECT_TRUE(preview.snapshot->words.empty());
}

} // namespace
} // namespace larkspin
