// The render command, run as a person runs it: one picture, the tree, and all sixteen pictures.
#include "JsonQuery.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome run(const std::string& arguments) {
    std::string command = std::string(LARKSPIN_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe))
        outcome.out += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspin-render-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_EQ(run(global() + "demo-folder '" + (dir / "shared").string() + "'").status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fixed clock, zone and locale: the pictures do not depend on the machine.
    std::string global() const {
        return "--now 2026-12-12T10:00:00Z --tz UTC --locale en_US --folder '" +
               (dir / "shared").string() + "' ";
    }

    fs::path dir;
};

TEST_F(RenderCommand, AllDrawsSixteenPicturesWithAnIndexOfTheirHitRegions) {
    ASSERT_EQ(run(global() + "render --all --out-dir '" + (dir / "pictures").string() + "'").status,
              0);
    std::ifstream file(dir / "pictures" / "index.json");
    JsonQuery index = JsonQuery::parse(file);
    ASSERT_EQ(index["pictures"].size(), 16u);
    int withButtons = 0;
    for (auto& picture : index["pictures"]) {
        SCOPED_TRACE(picture["file"].get<std::string>());
        EXPECT_TRUE(fs::exists(dir / "pictures" / picture["file"].get<std::string>()));
        for (auto& region : picture["hitRegions"])
            if (region["kind"] == "button") {
                ++withButtons;
                EXPECT_EQ(region["intent"]["type"], "TickReminderIntent");
                EXPECT_EQ(region["rect"]["width"], 21);
            }
    }
    EXPECT_GT(withButtons, 0);
    EXPECT_EQ(index["pictures"][0]["file"], "actions-small-light.png");
    EXPECT_EQ(index["pictures"][0]["size"]["width"], 164);
    EXPECT_EQ(index["pictures"][0]["hitRegions"].size(), 3u) << "three links and no widget URL";
}

TEST_F(RenderCommand, DrawsOneWidgetAsPngOrSvgAndPrintsItsTree) {
    Outcome png = run(global() + "render today --family medium --scheme dark --out '" +
                      (dir / "t.png").string() + "'");
    ASSERT_EQ(png.status, 0);
    JsonQuery answer = JsonQuery::parse(png.out);
    EXPECT_EQ(answer["size"]["width"], 344);
    EXPECT_EQ(answer["hitRegions"].back()["kind"], "widgetURL");
    std::ifstream bytes(dir / "t.png", std::ios::binary);
    std::string head(8, '\0');
    bytes.read(head.data(), 8);
    EXPECT_EQ(head.substr(1, 3), "PNG");

    ASSERT_EQ(
        run(global() + "render comingUp --family small --out '" + (dir / "c.svg").string() + "'")
            .status,
        0);
    EXPECT_GT(fs::file_size(dir / "c.svg"), 100u);

    Outcome tree = run(global() + "render actions --family small --tree");
    ASSERT_EQ(tree.status, 0);
    JsonQuery root = JsonQuery::parse(tree.out);
    EXPECT_EQ(root["component"], "QuickActionsView");
    EXPECT_TRUE(root.contains("modifiers"));
}

TEST_F(RenderCommand, RefusesWhatTheBundleDoesNotOffer) {
    EXPECT_EQ(run(global() + "render actions --family large").status, 2);
    EXPECT_EQ(run(global() + "render today --family huge").status, 2);
    EXPECT_EQ(run(global() + "render today --family small --scale 3").status, 2);
    EXPECT_EQ(run(global() + "render today --family small --entry 999").status, 2);
    EXPECT_EQ(run(global() + "render comingUp --family small --place list:x").status, 2);
    EXPECT_EQ(run(global() + "render today --family small --out x.gif").status, 2);
    EXPECT_EQ(run(global() + "render --all").status, 2);
}

} // namespace
