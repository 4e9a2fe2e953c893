// The places command, run as a person runs them, on a temporary shared folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the program with the arguments (already quoted for the shell); standard error is dropped.
Outcome run(const std::string& arguments) {
    Outcome result;
    const std::string line =
        std::string("'") + LARKSPIN_PROGRAM + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class PlacesCommandTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "larkspin-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder / name) << content;
    }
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
    Outcome all = run(global() + "places");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(compact(all.out), R"([{"id":"today","name":"Heute"},{"id":"A","name":"Errands"},)"
                                R"({"id":"B","name":"Work"}])");
    Outcome some = run(global() + "places --ids B,today,X,B");
    EXPECT_EQ(some.status, 0);
    EXPECT_EQ(
        compact(some.out),
        R"([{"id":"B","name":"Work"},{"id":"today","name":"Heute"},{"id":"B","name":"Work"}])");
}

TEST_F(PlacesCommandTest, PlacesWithoutAFolderOffersToday) {
    Outcome bare = run("--no-folder --locale en_US places");
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(compact(bare.out), R"([{"id":"today","name":"Today"}])");
}

} // namespace
