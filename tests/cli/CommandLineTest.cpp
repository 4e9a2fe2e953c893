// The command line as people meet it: help, mistakes and their answers, slips that lose nothing.
#include "JsonQuery.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using json = JsonQuery;

using larkspin::testing::Outcome;
using larkspin::testing::runProgram;

class CommandLine : public larkspin::testing::FolderTest {
protected:
    std::string at() { return "--folder '" + folder.string() + "' --now 1797069600000 "; }
};

// A line, its exit status and how its standard error starts: the first words say the kind of
// mistake and name the faulty value; the hint answers that mistake.
struct Mistake {
    std::string line;
    int status;
    std::string err;
};

TEST_F(CommandLine, EachMistakeGetsItsOwnAnswer) {
    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"words":{}})");
    const Mistake mistakes[] = {
        {"", 2, "Shows, draws, checks and hosts"},
        {"timelin today", 2, "error: unknown command 'timelin'\nhint: did you mean 'timeline'?"},
        {"--flder /tmp timeline today", 2,
         "error: unknown option '--flder'\nhint: did you mean '--folder'?"},
        {"timeline today --date", 2,
         "error: timeline: unknown option '--date'\nhint: did you mean '--dates'?"},
        {"render today --famly small", 2,
         "error: render: unknown option '--famly'\nhint: did you mean '--family'?"},
        {"timeline todya", 2,
         "error: timeline: unknown widget kind 'todya'\nhint: did you mean 'today'?"},
        {"timeline", 2,
         "error: timeline: KIND is missing\nhint: e.g. larkspin-widgets timeline today"},
        {"timeline today extra", 2, "error: timeline: unexpected argument 'extra'"},
        {"timeline comingUp --place p", 2, "error: timeline: --place is for the today widget"},
        // KIND and --place are read alike by every command that takes them.
        {"entry actions --place p", 2,
         "error: entry: --place is for the today widget only, not actions\n"
         "hint: larkspin-widgets entry today --place p"},
        {"render comingUp --place p --family small --tree", 2,
         "error: render: --place is for the today widget only, not comingUp\n"
         "hint: larkspin-widgets render today --place p"},
        {"render todya --family small --tree", 2,
         "error: render: unknown widget kind 'todya'\nhint: did you mean 'today'?"},
        {"link reminders --key", 2, "error: link: --key needs a value\nhint: --key KEY"},
        {"render today --family small --entry x --tree", 2,
         "error: render: --entry: not a valid value: 'x'\nhint: --entry N"},
        {"render today --family small", 2, "error: render: nothing to make: give --out or --tree"},
        {"render today --family smal --tree", 2,
         "error: render: --family: 'smal' is not small, medium or large\nhint: did you mean "
         "'small'?"},
        {"render today --family small --out today.gif", 2,
         "error: render: --out: 'today.gif' is not a .png or .svg file"},
        {"render --all --out-dir x --scheme purple", 2,
         "error: render: --scheme: 'purple' is not light or dark"},
        {"help timelin", 2, "error: help: no command is named 'timelin'\nhint: did you mean"},
        {"--no-folder check", 2, "error: --folder and --no-folder exclude each other"},
        {"--tz Mars/Base placeholder", 2, "error: --tz: 'Mars/Base' names no zone"},
        {"serve --max-memory lots", 2, "error: serve: --max-memory: not a size: 'lots'"},
        {"tick nobody", 0, "warning: tick: no reminder has the id 'nobody' in widgets.json"},
        {"timeline today > /dev/full", 1,
         "error: timeline: could not write the answer: No space left on device"},
        {"render today --family small --out /nonexistent/x.png", 1,
         "error: render: /nonexistent/x.png could not be written: No such file or directory\n"
         "hint: the folder /nonexistent does not exist"},
        {"demo-folder /proc/self", 1,
         "error: demo-folder: /proc/self/widgets.json could not be written: "},
    };
    for (const Mistake& mistake : mistakes) {
        std::string line = mistake.line.empty() ? "" : at() + mistake.line;
        Outcome outcome = runProgram(line);
        EXPECT_EQ(outcome.status, mistake.status) << line << "\n" << outcome.err;
        EXPECT_TRUE(outcome.err.starts_with(mistake.err)) << line << "\n" << outcome.err;
        if (mistake.status == 2) {
            EXPECT_EQ(outcome.out, "") << line;
        }
    }
}

// Slips of options and times, said in the one style: an error line naming the value, then a hint
// line; nothing in CLI11's own words.
TEST_F(CommandLine, OptionAndTimeSlipsAreSaidInTheOneStyle) {
    struct Slip {
        std::string line;
        std::vector<std::string> said;
    };
    const std::string folder = "--folder '" + this->folder.string() + "' ";
    const Slip slips[] = {
        {"timeline today --folder",
         {"error: timeline: --folder needs a value\nhint: --folder DIR"}},
        {"--locale timeline today",
         {"error: --locale needs a value before the command\nhint: --locale ID"}},
        {"--json timeline today --bogus", {"error: timeline: unknown option '--bogus'"}},
        {folder + "timeline today --folder /tmp", {"error: timeline: --folder is given twice"}},
        {"serve --port 70000",
         {"error: serve: --port: not a valid value: '70000'\nhint: --port PORT"}},
        {"placeholder today",
         {"error: placeholder: placeholder takes no argument, not 'today'\nhint: e.g. "
          "larkspin-widgets placeholder"}},
        {"--tz Europe/Berln placeholder",
         {"names no zone", "\nhint: did you mean 'Europe/Berlin'"}},
        {"--tz Berlin placeholder", {"\nhint: did you mean 'Europe/Berlin'"}},
        {"--now 2026-12-12T10:00 placeholder",
         {"error: --now 2026-12-12T10:00 has no offset",
          "\nhint: add the offset of its zone, e.g. --now 2026-12-12T10:00+01:00"}},
        {"--now 99999999999999999999 placeholder",
         {"error: --now 99999999999999999999 is outside the years 1 to 9999\nhint: "}},
        {"--now 0000-12-31T23:00:00Z placeholder", {"is outside the years 1 to 9999"}},
        {"--now -62135596800001 placeholder", {"is outside the years 1 to 9999"}},
    };
    for (const Slip& slip : slips) {
        Outcome outcome = runProgram(slip.line);
        EXPECT_EQ(outcome.status, 2) << slip.line << "\n" << outcome.err;
        EXPECT_EQ(outcome.out, "") << slip.line;
        for (const std::string& words : slip.said)
            EXPECT_NE(outcome.err.find(words), std::string::npos) << slip.line << "\n"
                                                                  << outcome.err;
        EXPECT_TRUE(outcome.err.starts_with("error: ")) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
        EXPECT_NE(outcome.err.find("\nhint: "), std::string::npos) << outcome.err;
    }
    // The first and last instants of those years are taken.
    for (const char* now : {"0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "-62135596800000"})
        EXPECT_EQ(runProgram(std::string("--now ") + now + " placeholder").status, 0) << now;
}

TEST_F(CommandLine, HelpTeachesEveryCommand) {
    Outcome version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("larkspin-widgets ")) << version.out;

    for (const char* command : {"gallery", "timeline", "entry", "placeholder", "places", "link",
                                "tick", "render", "check", "serve", "demo-folder"}) {
        Outcome help = runProgram(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0) << command;
        for (const char* part :
             {"Usage: larkspin-widgets", "Examples:\n  larkspin-widgets", "Global options",
              "--folder DIR", "--now TIME", "--tz ZONE", "--locale ID", "--json"})
            EXPECT_NE(help.out.find(part), std::string::npos) << command << " lacks " << part;
        EXPECT_EQ(help.out.find(" TEXT"), std::string::npos) << command << " names a TEXT";
        EXPECT_EQ(runProgram(std::string("help ") + command).out, help.out) << command;
    }
    Outcome link = runProgram("link --help");
    for (const char* action : {"reminders", "event", "meetings", "meeting", "note", "ramble"})
        EXPECT_NE(link.out.find(std::string(action) + " ("), std::string::npos) << action;
    Outcome render = runProgram("help render");
    EXPECT_NE(render.out.find("--family small|medium|large"), std::string::npos) << render.out;
}

TEST_F(CommandLine, DemoFolderKeepsWhatIsThereUnlessForced) {
    for (const char* file : {"widgets.json", "done.json", "ticks.json", "key.txt"}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write(file, "mine");
        Outcome refused = runProgram(at() + "demo-folder '" + folder.string() + "'");
        EXPECT_EQ(refused.status, 1) << file;
        EXPECT_TRUE(refused.err.starts_with(std::string("error: demo-folder: the folder already "
                                                        "holds ") +
                                            file))
            << refused.err;
        std::ifstream kept(folder / file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine") << file;
        EXPECT_EQ(runProgram(at() + "demo-folder --force '" + folder.string() + "'").status, 0);
    }
    write("plain", "");
    Outcome file = runProgram(at() + "demo-folder '" + (folder / "plain").string() + "'");
    EXPECT_EQ(file.status, 1);
    EXPECT_NE(file.err.find("is a file"), std::string::npos) << file.err;
}

TEST_F(CommandLine, RenderWritesThePictureToStandardOutput) {
    ASSERT_EQ(runProgram(at() + "demo-folder --force '" + folder.string() + "'").status, 0);
    Outcome png = runProgram(at() + "render today --family small --out -");
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_TRUE(png.out.starts_with("\x89PNG\r\n")) << png.out.substr(0, 16);

    std::filesystem::path pictures = folder / "pictures";
    Outcome some = runProgram(at() + "render --all --family medium --scheme dark --out-dir '" +
                              pictures.string() + "'");
    ASSERT_EQ(some.status, 0) << some.err;
    std::ifstream in(pictures / "index.json");
    json index = json::parse(in);
    ASSERT_EQ(index["pictures"].size(), 3u); // one widget of each kind offers medium
    for (const json& picture : index["pictures"]) {
        EXPECT_EQ(picture["family"], "systemMedium");
        EXPECT_EQ(picture["scheme"], "dark");
    }
}

TEST_F(CommandLine, DataCommandsSayWhenAFileIsNotUsed) {
    write("widgets.json", "{\"v\": 1,");
    for (const char* command : {"entry today", "timeline today --dates"}) {
        Outcome outcome = runProgram(at() + command);
        EXPECT_EQ(outcome.status, 0) << command;
        EXPECT_TRUE(outcome.err.starts_with("warning: ")) << command << ": " << outcome.err;
        EXPECT_NE(outcome.err.find("widgets.json is there but not used"), std::string::npos);
        EXPECT_NE(outcome.err.find("larkspin-widgets check"), std::string::npos);
    }
}

TEST_F(CommandLine, CheckSaysWhereAndWhyAFileIsNotUsed) {
    // A syntax fault on the third line, six characters in (the "é" is one character, two bytes).
    write("widgets.json", "{\"v\": 1,\n \"at\": 0,\n \"é\" 1,\n \"words\": {}}");
    write("done.json", "\xEF\xBB\xBF[\"a\"]");
    std::filesystem::create_directory(folder / "ticks.json");
    write("key.txt", "\xEF\xBB\xBFk\n");
    Outcome outcome = runProgram(at() + "check --json");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    json files = json::parse(outcome.out)["files"];
    EXPECT_EQ(files[0]["line"], 3);
    EXPECT_EQ(files[0]["column"], 6);
    EXPECT_EQ(files[0]["offset"], 25);
    EXPECT_NE(files[1]["reason"].get<std::string>().find("byte-order mark"), std::string::npos);
    EXPECT_EQ(files[2]["status"], "unusable"); // a folder in its place
    EXPECT_EQ(files[3]["status"], "ok");

    Outcome words = runProgram(at() + "check");
    EXPECT_NE(words.err.find("line 3, column 6:\n     \"é\" 1,\n         ^"), std::string::npos)
        << words.err;
    EXPECT_EQ(json::parse(runProgram(at() + "entry today").out)["key"], "k");

    for (const char* line :
         {"--folder /nonexistent/shared check", "--folder /nonexistent/shared check --json"}) {
        Outcome missing = runProgram(line);
        EXPECT_EQ(missing.status, 1) << line;
        EXPECT_NE(missing.err.find("error: check: the folder does not exist: /nonexistent/shared"),
                  std::string::npos)
            << missing.err;
    }
    Outcome container = runProgram("check");
    EXPECT_EQ(container.status, 1);
    EXPECT_NE(container.err.find("/nonexistent/larkspin/group-containers/"), std::string::npos)
        << container.err;
    EXPECT_NE(container.err.find("LARKSPIN_GROUP_CONTAINERS"), std::string::npos);
}

} // namespace
