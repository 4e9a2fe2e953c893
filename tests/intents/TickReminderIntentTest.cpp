/*
 * Tests the reminder-completion intent from declaration to tap. Each tap goes through the intent
 * runner in stored form, as the host runs it. The tests then check the tick the store records and
 * the reloads the widget center receives. The clock is manual, so the three-second undo window can
 * be stepped through exactly.
 */
#include "intents/TickReminderIntent.h"
#include "intents/RegisterIntents.h"
#include "intents/SharedFolder.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larkspin {
namespace {

using testing::ManualClock;
using testing::SharedFolder;

// Records each reload request in order, with "*" standing for a reload of every kind.
class RecordingCenter final : public platform::WidgetCenter {
public:
    void reloadTimelines(std::string_view kind) override { reloads.emplace_back(kind); }
    void reloadAllTimelines() override { reloads.emplace_back("*"); }
    std::vector<std::string> reloads;
};

class TickReminderIntentTest : public ::testing::Test {
protected:
    SharedFolder folder;
    platform::FixedGroupContainer containers = folder.containers();
    ManualClock clock{1765530000};
    WidgetStore store{containers, clock};
    RecordingCenter center;

    // As the host does after a tap: rebuilt from the button's stored form, then performed.
    void tap(const TickReminderIntent& intent) {
        // A new runner is registered on every tap, yet all of them share the fixture's store,
        // center and clock, so ticks and reloads add up across taps.
        platform::IntentRunner runner;
        registerIntents(runner, store, center, platform::Locality::standard());
        ASSERT_TRUE(runner.run(platform::storedIntent(intent)).has_value());
    }
};

TEST_F(TickReminderIntentTest, DeclaresItselfToTheHost) {
    EXPECT_EQ(TickReminderIntent::title, "Mark as Completed");
    EXPECT_FALSE(TickReminderIntent::isDiscoverable);
    ASSERT_EQ(TickReminderIntent::parameters().size(), 1u);
    EXPECT_EQ(TickReminderIntent::parameters()[0].name, "id");
    EXPECT_EQ(TickReminderIntent::parameters()[0].title, "Reminder");
    EXPECT_EQ(TickReminderIntent().id, "");
    EXPECT_EQ(TickReminderIntent("r1").id, "r1");
    EXPECT_EQ(platform::storedIntent(TickReminderIntent("r1")),
              (platform::StoredIntent{"TickReminderIntent", {{"id", "r1"}}}));
    EXPECT_EQ(TickReminderIntent::fromParameters({}).id, "");
}

TEST_F(TickReminderIntentTest, RecordsTheTickThenReloadsTheTodayKindOnly) {
    // An id that no snapshot lists is still ticked. The tick time is the clock's seconds times
    // 1000, in milliseconds.
    tap(TickReminderIntent("nobody-lists-this"));
    EXPECT_EQ(store.ticks()->count("nobody-lists-this"), 1u);
    EXPECT_EQ(store.ticks()->at("nobody-lists-this"), 1765530000000.0);
    EXPECT_EQ(center.reloads, std::vector<std::string>{config::todayKind()});
}

TEST_F(TickReminderIntentTest, ASecondTapWithinThreeSecondsUndoesTheTick) {
    tap(TickReminderIntent("r1"));
    // The second tap of r1 comes 1 second after the first, inside the window, so the tick is
    // removed.
    clock.advance(1);
    tap(TickReminderIntent("r1"));
    EXPECT_EQ(store.ticks()->count("r1"), 0u);

    tap(TickReminderIntent("r2"));
    // The clock now stands at 1765530001, and it moves to 1765530005. That puts the second r2 tap
    // 4 seconds after the first, past the window, so it records a fresh tick at 1765530005000 ms
    // instead of undoing.
    clock.advance(4);
    tap(TickReminderIntent("r2"));
    ASSERT_EQ(store.ticks()->count("r2"), 1u);
    EXPECT_EQ(store.ticks()->at("r2"), 1765530005000.0);
    // Each of the four taps reloads once, whether it ticked or undid.
    EXPECT_EQ(center.reloads.size(), 4u);
}

TEST_F(TickReminderIntentTest, MadeWithNoArgumentsItTicksNothingButStillReloads) {
    tap(TickReminderIntent());
    EXPECT_TRUE(store.ticks()->empty());
    EXPECT_EQ(center.reloads, std::vector<std::string>{config::todayKind()});
}

TEST_F(TickReminderIntentTest, NeverFailsWithoutASharedFolder) {
    platform::FixedGroupContainer none(std::nullopt);
    WidgetStore noFolder(none, clock);
    // Performed directly, with no runner, on a store without a folder: the tick has nowhere to go,
    // but the today kind still reloads.
    EXPECT_NO_FATAL_FAILURE(TickReminderIntent("r1").perform(noFolder, center));
    EXPECT_EQ(center.reloads, std::vector<std::string>{config::todayKind()});
}

} // namespace
} // namespace larkspin
