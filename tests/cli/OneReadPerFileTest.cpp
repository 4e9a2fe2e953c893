// Each data command reads each shared file at most once: its answer, its notes about unused files
// and `check`'s positions all come from that one read. Counted by a preloaded library that logs
// every path the program (and the drawing program it starts) opens.
#include "cli/RunProgram.h"

#include <map>
#include <sstream>

namespace larkspin::testing {
namespace {

class OneReadPerFile : public FolderTest {
protected:
    TemporaryFolder logs{"larkspin-open-log"};

    // How often each of the four shared files was opened by the command.
    std::map<std::string, int> opensOf(const std::string& command) {
        const std::filesystem::path log = logs / "opens";
        std::filesystem::remove(log);
        const std::string line = "LD_PRELOAD='" LARKSPIN_OPEN_LOG_LIBRARY "' LARKSPIN_OPEN_LOG='" +
                                 log.string() + "' '" + LARKSPIN_PROGRAM + "' --folder '" +
                                 folder.string() + "' --now 1797069600000 --tz UTC " + command +
                                 " >/dev/null 2>&1";
        EXPECT_NE(std::system(line.c_str()), -1);
        std::map<std::string, int> opens;
        std::ifstream lines(log);
        for (std::string path; std::getline(lines, path);)
            for (const char* name : {"widgets.json", "done.json", "ticks.json", "key.txt"})
                if (path == (folder / name).string()) ++opens[name];
        return opens;
    }

    void expectEachFileReadOnce(const std::vector<std::string>& commands) {
        for (const std::string& command : commands) {
            std::map<std::string, int> opens = opensOf(command);
            EXPECT_FALSE(opens.empty()) << command << ": the log saw no read";
            for (const auto& [name, count] : opens)
                EXPECT_LE(count, 1) << command << " opened " << name << " " << count << " times";
        }
    }
};

TEST_F(OneReadPerFile, EveryDataCommand) {
    ASSERT_EQ(runProgram("demo-folder --force '" + folder.string() + "'").status, 0);
    write("ticks.json", "{\"r-nothing\": 1}");
    expectEachFileReadOnce({"timeline today", "timeline today --dates", "timeline comingUp --json",
                            "timeline today --explain", "entry today", "entry today --preview",
                            "places", "check", "check --json", "tick r-dentist",
                            "render today --family small --tree",
                            "render --all --out-dir '" + (logs / "pictures").string() + "'"});
}

TEST_F(OneReadPerFile, FilesThatAreNotUsed) {
    write("widgets.json", "{\"v\": 1,\n \"at\": 0,\n \"reminders\" 1}");
    write("done.json", "\xEF\xBB\xBF[\"a\"]");
    write("ticks.json", "{\"a\": \"soon\"}");
    write("key.txt", "\xFF");
    expectEachFileReadOnce({"check", "check --json", "timeline today", "entry today"});
}

} // namespace
} // namespace larkspin::testing
