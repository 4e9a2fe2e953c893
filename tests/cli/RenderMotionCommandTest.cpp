// render beyond one still: the move between two entries, the desktop's rendering modes, and the
// contact sheet of a whole timeline, run as a person runs them.
#include "JsonQuery.h"
#include "cli/RunProgram.h"

#include <algorithm>

namespace larkspin::testing {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RenderMotion : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        ASSERT_EQ(
            runProgram(global() + "demo-folder '" + (folder / "shared").string() + "'").status, 0);
        // A tick of the first reminder a second ago: entry 0 shows it lingering, entry 1 without.
        ASSERT_EQ(runProgram(at("2026-12-12T09:59:59Z") + "tick r-rent").status, 0);
    }
    std::string at(const std::string& now) const {
        return "--now " + now + " --tz Europe/Berlin --locale de_DE --folder '" +
               (folder / "shared").string() + "' ";
    }
    std::string global() const { return at("2026-12-12T10:00:00Z"); }
    std::string path(const std::string& name) const { return "'" + (folder / name).string() + "'"; }
};

TEST_F(RenderMotion, ATransitionStartsAndEndsOnTheEntriesStillPictures) {
    const std::string today = global() + "render today --family medium ";
    ASSERT_EQ(runProgram(today + "--entry 0 --out " + path("still0.png")).status, 0);
    ASSERT_EQ(runProgram(today + "--entry 1 --out " + path("still1.png")).status, 0);
    for (const char* progress : {"0", "0.5", "1"})
        ASSERT_EQ(runProgram(today + "--entry 0 --to-entry 1 --progress " + progress + " --out " +
                             path(std::string("at") + progress + ".png"))
                      .status,
                  0)
            << progress;
    EXPECT_EQ(readBytes(folder / "at0.png"), readBytes(folder / "still0.png"));
    EXPECT_EQ(readBytes(folder / "at1.png"), readBytes(folder / "still1.png"));
    EXPECT_NE(readBytes(folder / "at0.5.png"), readBytes(folder / "still0.png"));
    EXPECT_NE(readBytes(folder / "at0.5.png"), readBytes(folder / "still1.png"));
}

TEST_F(RenderMotion, FramesFollowTheCurveAndWebPIsAnimated) {
    const std::string today = global() + "render today --family small --entry 0 --to-entry 1 ";
    Outcome frames = runProgram(today + "--frames 5 --out-dir " + path("frames"));
    ASSERT_EQ(frames.status, 0);
    auto answer = JsonQuery::parse(frames.out);
    ASSERT_EQ(answer["frames"].size(), 5u);
    double last = -1;
    for (auto& frame : answer["frames"]) {
        EXPECT_TRUE(fs::exists(folder / "frames" / frame["file"].get<std::string>()));
        EXPECT_GT(frame["progress"].get<double>(), last);
        last = frame["progress"];
    }
    EXPECT_EQ(answer["frames"].front()["progress"], 0);
    EXPECT_EQ(answer["frames"].back()["progress"], 1);
    EXPECT_DOUBLE_EQ(answer["frames"].back()["time"].get<double>(), 0.35);

    ASSERT_EQ(runProgram(today + "--out " + path("move.webp")).status, 0);
    std::string webp = readBytes(folder / "move.webp");
    ASSERT_GT(webp.size(), 16u);
    EXPECT_EQ(webp.substr(0, 4), "RIFF");
    EXPECT_EQ(webp.substr(8, 4), "WEBP");
    EXPECT_NE(webp.find("ANIM"), std::string::npos) << "an animation, not one picture";
}

TEST_F(RenderMotion, TheSheetShowsEveryEntryInOrderWithItsDateAndCauses) {
    Outcome sheet =
        runProgram(global() + "render today --family medium --timeline --out " + path("sheet.png"));
    ASSERT_EQ(sheet.status, 0);
    Outcome explained = runProgram(global() + "timeline today --explain");
    ASSERT_EQ(explained.status, 0);
    auto entries = JsonQuery::parse(sheet.out)["entries"];
    auto dates = JsonQuery::parse(explained.out)["dates"];
    ASSERT_EQ(entries.size(), dates.size());
    ASSERT_GE(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]["entry"], i);
        EXPECT_EQ(entries[i]["date"], dates[i]["date"]);
        // Every cause that timeline --explain names, in its order.
        std::string causes = entries[i]["causes"];
        std::size_t from = 0;
        for (auto& why : dates[i]["why"]) {
            std::string cause = why["cause"];
            if (why.contains("id")) cause += " " + why["id"].get<std::string>();
            std::size_t found = causes.find(cause, from);
            EXPECT_NE(found, std::string::npos) << cause << " in " << causes;
            from = found == std::string::npos ? from : found;
        }
        // Each cause once, though "r-invoice" is listed in both `reminders` and `more`.
        std::vector<std::string> told;
        for (std::size_t at = 0; at < causes.size();) {
            std::size_t comma = causes.find(", ", at);
            std::string cause = causes.substr(at, comma - at);
            EXPECT_EQ(std::count(told.begin(), told.end(), cause), 0) << cause << " twice";
            told.push_back(cause);
            at = comma == std::string::npos ? causes.size() : comma + 2;
        }
    }
    EXPECT_EQ(entries[0]["causes"], "now");
    EXPECT_EQ(entries[1]["causes"], "tick r-rent");
    // The date in the zone and the locale: 11:00 in Berlin, German day and month.
    EXPECT_NE(entries[0]["when"].get<std::string>().find("12. Dez."), std::string::npos)
        << entries[0]["when"];
    EXPECT_NE(entries[0]["when"].get<std::string>().find("11:00"), std::string::npos)
        << entries[0]["when"];
    EXPECT_EQ(readBytes(folder / "sheet.png").substr(1, 3), "PNG");

    // On the running clock the plan is made a moment after the entries: the first is still "now".
    Outcome running =
        runProgram("--tz Europe/Berlin --folder '" + (folder / "shared").string() +
                   "' render today --family medium --timeline --out " + path("running.png"));
    ASSERT_EQ(running.status, 0);
    const std::string first = JsonQuery::parse(running.out)["entries"][0]["causes"];
    EXPECT_EQ(first.substr(0, 3), "now") << first;
}

TEST_F(RenderMotion, AllAddsTheOtherModesOnlyWhenAsked) {
    const struct {
        const char* modes;
        std::size_t pictures;
    } cases[] = {{"", 16}, {"--modes all", 48}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.modes);
        fs::path dir = folder / (std::string("all") + std::to_string(c.pictures));
        ASSERT_EQ(
            runProgram(global() + "render --all " + c.modes + " --out-dir '" + dir.string() + "'")
                .status,
            0);
        auto index = JsonQuery::parse(readBytes(dir / "index.json"));
        ASSERT_EQ(index["pictures"].size(), c.pictures);
        std::map<std::string, int> modes;
        for (auto& picture : index["pictures"]) {
            std::string mode = picture["mode"];
            ++modes[mode];
            std::string file = picture["file"];
            EXPECT_TRUE(fs::exists(dir / file)) << file;
            EXPECT_EQ(mode == "fullColor", file.find("-accented") == std::string::npos &&
                                               file.find("-vibrant") == std::string::npos)
                << file;
        }
        EXPECT_EQ(modes["fullColor"], 16);
    }
}

TEST_F(RenderMotion, WrongLinesAreRefusedWithStatus2) {
    const std::string today = global() + "render today --family small ";
    const char* lines[] = {
        "--progress 0.5 --out x.png",               // no --to-entry
        "--to-entry 1 --out x.jpg",                 // no way to draw it
        "--to-entry 1 --progress 2 --out x.png",    // past the end
        "--to-entry 99 --progress 0.5 --out x.png", // no such entry
        "--to-entry 1 --frames 3",                  // frames without a folder
        "--to-entry 1 --timeline --out x.png",      // one or the other
        "--timeline --out x.webp",                  // a sheet is a still
        "--mode neon --out x.png",                  // no such mode
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(runProgram(today + line).status, 2);
    }
    EXPECT_EQ(runProgram(global() + "render --all --modes some --out-dir " + path("x")).status, 2);
}

TEST_F(RenderMotion, EachModeDrawsAndSaysWhichItIs) {
    for (const char* mode : {"fullColor", "accented", "vibrant"}) {
        SCOPED_TRACE(mode);
        Outcome drawn = runProgram(global() + "render actions --family medium --mode " + mode +
                                   " --out " + path(std::string(mode) + ".png"));
        ASSERT_EQ(drawn.status, 0);
        EXPECT_EQ(JsonQuery::parse(drawn.out)["mode"], mode);
    }
    EXPECT_NE(readBytes(folder / "accented.png"), readBytes(folder / "fullColor.png"));
    EXPECT_NE(readBytes(folder / "vibrant.png"), readBytes(folder / "accented.png"));
}

} // namespace
} // namespace larkspin::testing
