/*
 * Checks the gallery command's JSON listing against fixed expectations: three widgets in a set
 * order, each kind taken from the configuration functions, plus their names, descriptions and
 * families in English, and the names under de_DE. Each run uses --no-folder, and the helper keeps
 * only standard output, so any failure shows up in the parsed result.
 */
#include "JsonQuery.h"
#include "RunProgram.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The program's standard output for the arguments.
std::string run(const std::string& arguments) {
    // Status and standard error are dropped, so a failed run surfaces as a parse or size failure
    // in the caller.
    return larkspin::testing::runProgram(arguments).out;
}

TEST(GalleryCommand, ListsTheWidgetsInBundleOrder) {
    JsonQuery gallery = JsonQuery::parse(run("gallery --no-folder --locale en_US"));
    // Asserting the count first stops the test before indexing entries that are not there.
    ASSERT_EQ(gallery.size(), 3u);
    EXPECT_EQ(gallery[0]["kind"], larkspin::config::actionsKind());
    EXPECT_EQ(gallery[0]["name"], "Quick Actions");
    EXPECT_EQ(gallery[0]["description"], "New Meeting, New Note and Ramble in one tap.");
    EXPECT_EQ(gallery[0]["families"], JsonQuery::parse(R"(["systemSmall", "systemMedium"])"));
    EXPECT_EQ(gallery[1]["kind"], larkspin::config::todayKind());
    EXPECT_EQ(gallery[1]["name"], "Reminders");
    EXPECT_EQ(gallery[1]["families"],
              JsonQuery::parse(R"(["systemSmall", "systemMedium", "systemLarge"])"));
    EXPECT_EQ(gallery[2]["kind"], larkspin::config::comingUpKind());
    EXPECT_EQ(gallery[2]["name"], "Coming up");
    EXPECT_EQ(gallery[2]["description"], "Your next meetings, with Take Notes.");
    // Keys in the documented order.
    EXPECT_EQ(run("gallery --no-folder --locale en_US").substr(0, 10), "[{\"kind\":\"");
}

TEST(GalleryCommand, SpeaksTheLocale) {
    JsonQuery gallery = JsonQuery::parse(run("gallery --no-folder --locale de_DE"));
    ASSERT_EQ(gallery.size(), 3u);
    EXPECT_EQ(gallery[0]["name"], "Schnellaktionen");
    EXPECT_EQ(gallery[1]["name"], "Erinnerungen");
    EXPECT_EQ(gallery[2]["description"], "Deine nächsten Meetings, mit „Notizen machen“.");
}

} // namespace
