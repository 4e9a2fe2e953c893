/*
 * Tests the list choices the widget configuration offers. A German table translates "Today", the
 * snapshot's places follow in order, and every snapshot that cannot be used falls back to today
 * alone. Also tests how the configuration intent stores the chosen list by its id and rebuilds it
 * through the same query.
 */
#include "intents/ReminderPlaceQuery.h"
#include "intents/RemindersWidgetIntent.h"
#include "intents/SharedFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larkspin {
namespace {

using testing::SharedFolder;

// The extension's own table, translating only "Today".
class GermanToday final : public platform::StringTable {
public:
    // Every other string passes through in English, so only today's fallback name shows the
    // translation.
    std::string localized(std::string_view english) const override {
        return english == "Today" ? "Heute" : std::string(english);
    }
};

platform::Locality germanLocality() {
    platform::Locality locality = platform::Locality::standard();
    locality.strings = std::make_shared<GermanToday>();
    return locality;
}

// Three places in order, A, B and C, with only A holding a reminder id. The version and the words
// object are left to each test, so a test can make the snapshot unusable by its version alone.
std::string twoPlaces(int version, std::string_view words) {
    return R"({"v":)" + std::to_string(version) + R"(,"at":0,"reminders":[],"places":[)" +
           testing::placeJson("A", "Errands", R"(["a1"])", 1) + "," +
           testing::placeJson("B", "Work", "[]", 0) + "," +
           testing::placeJson("C", "Garden", "[]", 0) + R"(],"words":)" + std::string(words) + "}";
}

// Pairs each entity's id with its shown title as "id=title", so the order and the names can be
// compared in one vector.
std::vector<std::string> described(const std::vector<ReminderPlaceEntity>& entities) {
    std::vector<std::string> texts;
    for (const ReminderPlaceEntity& entity : entities)
        texts.push_back(entity.id + "=" + entity.displayRepresentation().title);
    return texts;
}

// Every member is built from the one shared folder, so files a test writes are seen by the store
// and the query.
class ReminderPlaceQueryTest : public ::testing::Test {
protected:
    SharedFolder folder;
    platform::FixedGroupContainer containers = folder.containers();
    platform::FixedClock clock{platform::Instant{1765530000}};
    WidgetStore store{containers, clock};
    ReminderPlaceQuery query{store, germanLocality()};
};

TEST_F(ReminderPlaceQueryTest, OffersTodayFollowedByTheSnapshotsListsInOrder) {
    // The snapshot's own "today" word takes precedence over the extension's German table.
    folder.write("widgets.json", twoPlaces(1, R"({"today":"Aujourd'hui"})"));
    EXPECT_EQ(described(query.all()),
              (std::vector<std::string>{"today=Aujourd'hui", "A=Errands", "B=Work", "C=Garden"}));
    EXPECT_EQ(described(query.suggestedEntities()), described(query.all()));
    EXPECT_EQ(query.defaultResult()->id, "today");
}

TEST_F(ReminderPlaceQueryTest, OffersOnlyTodayWithoutAUsableSnapshot) {
    // Today's name is then the extension's own translation.
    const std::vector<std::string> onlyToday{"today=Heute"};
    EXPECT_EQ(described(query.all()), onlyToday); // no widgets.json
    folder.write("widgets.json", twoPlaces(2, "{}"));
    // A snapshot of version 2 counts as unusable, just as a missing or malformed file does.
    EXPECT_EQ(described(query.all()), onlyToday);
    folder.write("widgets.json", "{not json");
    EXPECT_EQ(described(query.all()), onlyToday);

    // A container with no folder at all still gives today, named from the extension's table.
    platform::FixedGroupContainer none(std::nullopt);
    WidgetStore noFolder(none, clock);
    ReminderPlaceQuery withoutFolder(noFolder, germanLocality());
    EXPECT_EQ(described(withoutFolder.all()), onlyToday);
    EXPECT_EQ(withoutFolder.defaultResult()->displayRepresentation().title, "Heute");
}

TEST_F(ReminderPlaceQueryTest, FindsEntitiesForIdsInRequestOrder) {
    folder.write("widgets.json", twoPlaces(1, "{}"));
    // Results follow the request order. The unknown "X" is dropped, and the repeated "B" appears
    // twice.
    EXPECT_EQ(described(query.entities({"B", "today", "X", "B"})),
              (std::vector<std::string>{"B=Work", "today=Heute", "B=Work"}));
    EXPECT_TRUE(query.entities({}).empty());
}

TEST_F(ReminderPlaceQueryTest, ConfigurationIntentStoresTheChosenListByIdAndRebuildsIt) {
    folder.write("widgets.json", twoPlaces(1, "{}"));
    RemindersWidgetIntent unset;
    // An intent with no list chosen stores no parameters, yet it still reports today as its place.
    EXPECT_TRUE(unset.parameterValues().empty());
    EXPECT_EQ(unset.configuredPlace(), "today");

    RemindersWidgetIntent chosen;
    chosen.place = query.entities({"B"}).front();
    const platform::StoredParameters stored = chosen.parameterValues();
    // Only the id is stored, never the list's name; the name comes back through the query when the
    // intent is rebuilt.
    EXPECT_EQ(stored, (platform::StoredParameters{{"place", "B"}}));
    RemindersWidgetIntent rebuilt = RemindersWidgetIntent::fromParameters(stored, query);
    EXPECT_EQ(rebuilt.place, (ReminderPlaceEntity{"B", "Work"}));
    EXPECT_EQ(rebuilt.configuredPlace(), "B");

    // A list that has left the snapshot stays configured by its id.
    folder.write("widgets.json", R"({"v":1,"at":0,"reminders":[]})");
    EXPECT_EQ(RemindersWidgetIntent::fromParameters(stored, query).configuredPlace(), "B");
    // Empty stored parameters rebuild to today.
    EXPECT_EQ(RemindersWidgetIntent::fromParameters({}, query).configuredPlace(), "today");
}

TEST(ReminderPlaceEntity, TellsTheHostHowItIsShown) {
    EXPECT_EQ(ReminderPlaceEntity::typeDisplayRepresentation, "List");
    EXPECT_EQ((ReminderPlaceEntity{"w", "Work"}).displayRepresentation(),
              (platform::DisplayRepresentation{"Work", std::nullopt}));
    EXPECT_EQ(RemindersWidgetIntent::title, "Reminders");
    ASSERT_EQ(RemindersWidgetIntent::parameters().size(), 1u);
    EXPECT_EQ(RemindersWidgetIntent::parameters()[0].title, "List");
}

} // namespace
} // namespace larkspin
