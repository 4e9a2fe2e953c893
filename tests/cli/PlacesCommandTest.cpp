// The places command, run as a person runs them, on a temporary shared folder.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using larkspin::testing::Outcome;
using larkspin::testing::runProgram;

class PlacesCommandTest : public larkspin::testing::FolderTest {
protected:
    std::string global() { return "--folder '" + folder.string() + "' --locale en_US --tz UTC "; }
};

std::string compact(std::string json) {
    std::string kept;
    for (char c : json)
        if (c != ' ' && c != '\n') kept += c;
    return kept;
}

TEST_F(PlacesCommandTest, PlacesListsTodayThenTheSnapshotsLists) {
    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"places":[
        {"id":"A","name":"Errands","color":["#ff0000"],"ids":[],"count":0},
        {"id":"B","name":"Work","color":["#00ff00"],"ids":[],"count":0}],
        "words":{"today":"Heute"}})");
    Outcome all = runProgram(global() + "places");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(compact(all.out), R"([{"id":"today","name":"Heute"},{"id":"A","name":"Errands"},)"
                                R"({"id":"B","name":"Work"}])");
    Outcome some = runProgram(global() + "places --ids B,today,X,B");
    EXPECT_EQ(some.status, 0);
    EXPECT_EQ(
        compact(some.out),
        R"([{"id":"B","name":"Work"},{"id":"today","name":"Heute"},{"id":"B","name":"Work"}])");
}

TEST_F(PlacesCommandTest, PlacesWithoutAFolderOffersToday) {
    Outcome bare = runProgram("--no-folder --locale en_US places");
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(compact(bare.out), R"([{"id":"today","name":"Today"}])");
}

} // namespace
