// What the program writes when standard output is a terminal (a pseudo-terminal from script(1)):
// words and tables for people, fitted to the width, and never a picture's bytes.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using larkspin::testing::Outcome;
using larkspin::testing::runProgram;

// 2026-12-12 10:00 UTC.
const std::string now = "1797069600000";

std::size_t characters(const std::string& line) {
    return std::size_t(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

class TerminalOutput : public larkspin::testing::FolderTest {
protected:
    void SetUp() override {
        ASSERT_EQ(runProgram("demo-folder '" + folder.string() + "' --now " + now).status, 0);
    }

    // Runs the program with stdout on a terminal COLUMNS wide; stderr is kept apart.
    Outcome onTerminal(const std::string& arguments, int columns = 80) {
        const std::filesystem::path line = folder / "line.sh", err = folder / "err.txt";
        std::ofstream(line) << "exec env -u LARKSPIN_GROUP_CONTAINERS XDG_DATA_HOME=/nonexistent"
                            << " COLUMNS=" << columns << " '" << LARKSPIN_PROGRAM << "' --folder '"
                            << folder.string() << "' --now " << now << " --tz UTC --locale en_US "
                            << arguments << " 2>'" << err.string() << "'\n";
        Outcome terminal;
        FILE* pipe = ::popen(("script -qec 'sh " + line.string() + "' /dev/null").c_str(), "r");
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            terminal.out.append(buffer, got);
        int status = ::pclose(pipe);
        terminal.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        terminal.out.erase(std::remove(terminal.out.begin(), terminal.out.end(), '\r'),
                           terminal.out.end());
        std::ifstream in(err);
        terminal.err.assign(std::istreambuf_iterator<char>(in), {});
        return terminal;
    }
};

TEST_F(TerminalOutput, DatesAloneShowTheDatesAlone) {
    Outcome dates = onTerminal("timeline today --dates");
    EXPECT_EQ(dates.status, 0) << dates.err;
    std::istringstream in(dates.out);
    std::string heading, line;
    std::getline(in, heading);
    EXPECT_NE(heading.find(" dates, times in UTC"), std::string::npos) << dates.out;
    while (std::getline(in, line))
        EXPECT_EQ(line.find("  "), std::string::npos) << "a date, no table: " << line;
}

TEST_F(TerminalOutput, TablesFitTheWidthAndNameRowsByTitle) {
    for (int columns : {120, 72, 50}) {
        Outcome table = onTerminal("timeline today", columns);
        EXPECT_EQ(table.status, 0) << table.err;
        EXPECT_NE(table.out.find("Pay t"), std::string::npos) << table.out;
        EXPECT_EQ(table.out.find("r-rent"), std::string::npos) << table.out;
        // The table under its one-line heading, which the terminal may wrap like any sentence.
        std::istringstream in(table.out.substr(table.out.find('\n') + 1));
        for (std::string line; std::getline(in, line);)
            EXPECT_LE(characters(line), std::size_t(columns)) << line;
    }
}

TEST_F(TerminalOutput, PicturesAreNeitherPouredIntoATerminalNorMadeTwoWays) {
    Outcome poured = onTerminal("render today --family small --out -");
    EXPECT_EQ(poured.status, 2);
    EXPECT_TRUE(poured.out.empty()) << poured.out.size() << " bytes";
    EXPECT_NE(poured.err.find("hint: send them to a file"), std::string::npos) << poured.err;

    Outcome both =
        runProgram("--folder '" + folder.string() + "' render today --family small --tree --out '" +
                   (folder / "y.png").string() + "'");
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(both.out.empty());
    EXPECT_NE(both.err.find("--tree and --out exclude each other"), std::string::npos) << both.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "y.png"));
}

} // namespace
