// A tick from end to end: placed widgets in the host, the tick button's intent rebuilt from its
// stored form and run, the Today timelines reloaded and nothing else.
#include "intents/RegisterIntents.h"
#include "intents/ReminderPlaceQuery.h"
#include "intents/RemindersWidgetIntent.h"
#include "intents/SharedFolder.h"
#include "intents/TickReminderIntent.h"
#include "model/Configuration.h"
#include "platform/host/WidgetHost.h"
#include "providers/LarkspinProvider.h"
#include "providers/ProvidersSnapshot.h"
#include "providers/RemindersProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace larkspin {
namespace {

using platform::WidgetFamily;
using platform::WidgetHost;
using testing::ManualClock;
using testing::SharedFolder;

// In seconds, as in the provider tests; the folder is written with now * 1000.
constexpr double now = 1765533600; // 2025-12-12 10:00 UTC

// Stands in for the widget views: the ids of the rows, each marked when it lingers.
platform::ui::View rowsView(const LarkspinEntry& entry) {
    // Ids joined by spaces, with "~" after a lingering one, so a single non-lingering row "c"
    // renders as "c ".
    std::string text;
    for (const WidgetReminder* row : entry.rows())
        text += std::string(row->id) + (entry.lingering(row->id) ? "~ " : " ");
    return platform::ui::Text(text);
}

std::vector<std::string> rowsShown(WidgetHost& host, platform::WidgetId id) {
    std::vector<std::string> rows;
    auto entry = host.entry(id);
    // A host with no entry gives a marker row, so the comparison fails visibly instead of
    // dereferencing nothing.
    if (!entry) return {"(nothing)"};
    // Every widget here is configured with a provider of LarkspinEntry, so the cast is expected to
    // succeed.
    const LarkspinEntry& shown = *entry->as<LarkspinEntry>();
    for (const WidgetReminder* row : shown.rows())
        rows.push_back(std::string(row->id) + (shown.lingering(row->id) ? " lingering" : ""));
    return rows;
}

class TickThroughHostTest : public ::testing::Test {
protected:
    SharedFolder folder;
    platform::FixedGroupContainer containers = folder.containers();
    ManualClock clock{now};
    WidgetStore store{containers, clock};
    platform::Locality locality = platform::Locality::standard();
    ReminderPlaceQuery query{store, locality};
    // Declared after store, locality and query because configurations() captures them through this
    // while host is being built.
    WidgetHost host{clock, configurations()};

    void SetUp() override {
        folder.write("widgets.json", testing::providersSnapshot(now * 1000));
        // Registers the intents on the host, so a tapped button that names an intent type can be
        // rebuilt and run.
        registerIntents(host.intents(), store, host, locality);
    }

    // The three widgets with the providers and a stand-in for their views.
    std::vector<platform::WidgetConfiguration> configurations() {
        std::vector<platform::WidgetConfiguration> widgets;
        // Actions allows only small and medium, so placing it large must fail.
        widgets.push_back(
            platform::StaticConfiguration(config::actionsKind(), LarkspinProvider(store, locality),
                                          rowsView)
                .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
        widgets.push_back(platform::AppIntentConfiguration(
            config::todayKind(),
            [this](const platform::StoredParameters& stored) {
                // Rebuilds the Today intent from what the host stored, e.g. {"place","w"},
                // resolving the place through the query over the store.
                return RemindersWidgetIntent::fromParameters(stored, query);
            },
            RemindersProvider(store, locality), rowsView));
        widgets.push_back(platform::StaticConfiguration(
            config::comingUpKind(), LarkspinProvider(store, locality), rowsView));
        return widgets;
    }

    // What a tap on a row's tick button hands the host: the button's intent as stored data.
    void tapTick(std::string_view id) {
        // Only the type is taken from the stored intent; the button carries just the id, so the
        // host must rebuild the intent from those parameters.
        const auto stored = platform::storedIntent(TickReminderIntent(std::string(id)));
        const platform::ui::IntentReference button{stored.type, {{"id", std::string(id)}}};
        ASSERT_EQ(host.tap(platform::TapTarget::button(button)), platform::TapOutcome::ranIntent);
    }

    int timelineRequests(std::string_view kind) {
        int count = 0;
        for (const platform::HostRequest& request : host.requests())
            count += request.type == platform::HostRequest::Type::timeline && request.kind == kind;
        return count;
    }
};

TEST_F(TickThroughHostTest, TickedRowLingersForThreeSecondsThenLeavesWhileOtherKindsKeepTheirs) {
    const auto list =
        *host.place(config::todayKind(), WidgetFamily::systemMedium, {{"place", "w"}});
    const auto todays = *host.place(config::todayKind(), WidgetFamily::systemSmall);
    const auto coming = *host.place(config::comingUpKind(), WidgetFamily::systemLarge);
    const auto actions = *host.place(config::actionsKind(), WidgetFamily::systemSmall);
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(rowsShown(host, todays), std::vector<std::string>{"a"});
    // Copied before the tick, to show afterwards that the other kinds' entries did not change.
    const auto comingBefore = host.timeline(coming)->entries;
    const auto actionsBefore = host.timeline(actions)->entries;

    clock.set(now + 10);
    tapTick("b");
    const double tick = now + 10;

    // Only the Today kind was reloaded: both Today widgets were asked again, no other widget.
    auto log = host.requests();
    auto reload = std::find_if(log.begin(), log.end(), [](const platform::HostRequest& request) {
        return request.type == platform::HostRequest::Type::reload;
    });
    ASSERT_NE(reload, log.end());
    EXPECT_EQ(reload->kind, config::todayKind());
    EXPECT_EQ(timelineRequests(config::todayKind()), 4);
    EXPECT_EQ(timelineRequests(config::comingUpKind()), 1);
    EXPECT_EQ(timelineRequests(config::actionsKind()), 1);
    EXPECT_EQ(host.timeline(coming)->entries.size(), comingBefore.size());
    EXPECT_EQ(host.timeline(coming)->entries.front().as<LarkspinEntry>(),
              comingBefore.front().as<LarkspinEntry>());
    EXPECT_EQ(host.timeline(actions)->entries.front().as<LarkspinEntry>(),
              actionsBefore.front().as<LarkspinEntry>());

    // The new timeline starts at the tick and has an entry 3.05 s after it.
    const auto timeline = *host.timeline(list);
    EXPECT_EQ(timeline.entries.front().date.seconds, tick);
    ASSERT_GE(timeline.entries.size(), 2u);
    const double after = timeline.entries[1].date.seconds;
    // The tick is at now + 10, so the row should leave at now + 13.05.
    EXPECT_NEAR(after, tick + 3.05, 1e-6);

    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b lingering", "c"}));
    // At tick + 3 and at the last double before `after` the row still lingers; at exactly `after`
    // it is gone, so the boundary belongs to the later entry.
    clock.set(tick + 3);
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b lingering", "c"}));
    clock.set(std::nextafter(after, 0.0));
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b lingering", "c"}));
    clock.set(after);
    EXPECT_EQ(rowsShown(host, list), std::vector<std::string>{"c"});
    // The content the host builds follows the same entry.
    EXPECT_EQ(host.content(list).node()->as<platform::ui::TextValues>()->text, "c ");
    // The widget showing today never listed b.
    EXPECT_EQ(rowsShown(host, todays), std::vector<std::string>{"a"});
    // Advancing the clock only selects among stored entries; coming up is never asked again.
    EXPECT_EQ(timelineRequests(config::comingUpKind()), 1);
}

TEST_F(TickThroughHostTest, ASecondTapWithinTheWindowBringsTheRowBack) {
    const auto list = *host.place(config::todayKind(), WidgetFamily::systemLarge, {{"place", "w"}});
    clock.set(now + 10);
    tapTick("c");
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b", "c lingering"}));
    clock.set(now + 11);
    // A second tap within the window undoes the tick: "c" returns unmarked and stays after the
    // window would have ended.
    tapTick("c");
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b", "c"}));
    clock.set(now + 20);
    EXPECT_EQ(rowsShown(host, list), (std::vector<std::string>{"b", "c"}));
}

TEST_F(TickThroughHostTest, GalleryAndPlacementFollowTheConfigurations) {
    EXPECT_FALSE(host.place(config::actionsKind(), WidgetFamily::systemLarge).has_value());
    // Passing true asks for a gallery preview; it keeps the configured list and carries no key.
    auto preview =
        host.snapshot(config::todayKind(), WidgetFamily::systemSmall, {{"place", "w"}}, true);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->as<LarkspinEntry>()->place, "w");
    EXPECT_EQ(preview->as<LarkspinEntry>()->key, "");
    auto placeholder = host.placeholder(config::comingUpKind(), WidgetFamily::systemSmall);
    ASSERT_TRUE(placeholder.has_value());
    // The coming up placeholder is the three-reminder sample.
    EXPECT_EQ(placeholder->as<LarkspinEntry>()->snapshot->reminders.size(), 3u);
}

} // namespace
} // namespace larkspin
