// render --all --compare OLD, run as a person runs it: what changed, was added or went missing.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace larkspin::testing {
namespace {

namespace fs = std::filesystem;

class RenderCompare : public FolderTest {
protected:
    void SetUp() override {
        ASSERT_EQ(runProgram(global() + "demo-folder " + quoted(folder / "shared")).status, 0);
        ASSERT_EQ(runProgram(global() + "render --all --out-dir " + quoted(folder / "old")).status,
                  0);
    }
    std::string global() const {
        return "--now 2026-12-12T10:00:00Z --tz UTC --locale en_US --folder " +
               quoted(folder / "shared") + " ";
    }
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
    Outcome compare(const std::string& now, const std::string& old) {
        return runProgram(global() + "render --all --out-dir " + quoted(folder / now) +
                          " --compare " + quoted(folder / old));
    }
};

TEST_F(RenderCompare, TheSameDrawingHasNothingToReport) {
    Outcome same = compare("new", "old");
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "report: " + (folder / "new" / "compare.html").string() + "\n");
    EXPECT_TRUE(fs::exists(folder / "new" / "compare.html"));
    EXPECT_TRUE(fs::is_empty(folder / "new" / "compare" / "diff"));
}

TEST_F(RenderCompare, ListsChangedFirstThenAddedAndMissingWithDiffsAndReport) {
    const fs::path old = folder / "old";
    fs::copy_file(old / "actions-small-dark.png", old / "actions-small-light.png",
                  fs::copy_options::overwrite_existing);
    fs::remove(old / "today-small-light.png");
    fs::copy_file(old / "today-large-dark.png", old / "retired-small-light.png");

    Outcome changed = compare("new", "old");
    EXPECT_EQ(changed.status, 1);
    std::istringstream lines(changed.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_TRUE(first.starts_with("changed actions-small-light.png: ")) << changed.out;
    EXPECT_EQ(second, "added today-small-light.png") << changed.out;
    EXPECT_EQ(third, "missing retired-small-light.png") << changed.out;

    const fs::path report = folder / "new" / "compare.html";
    ASSERT_TRUE(fs::exists(report));
    std::stringstream html;
    html << std::ifstream(report).rdbuf();
    EXPECT_LT(html.str().find("actions-small-light.png"), html.str().find("today-small-light.png"));
    EXPECT_NE(html.str().find("compare/diff/actions-small-light.png"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "new" / "compare" / "diff" / "actions-small-light.png"));
    EXPECT_TRUE(fs::exists(folder / "new" / "compare" / "old" / "actions-small-light.png"));
}

TEST_F(RenderCompare, NeedsAllAndAFolder) {
    EXPECT_EQ(
        runProgram(global() + "render today --family small --compare " + quoted(folder / "old"))
            .status,
        2);
    EXPECT_EQ(compare("new", "nowhere").status, 2);
}

} // namespace
} // namespace larkspin::testing
