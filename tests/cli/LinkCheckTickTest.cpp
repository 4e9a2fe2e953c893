// End-to-end runs of the built program: link, check and tick.
#include "JsonQuery.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Stays -1 when the process did not exit normally; run() sets it only from WEXITSTATUS.
struct Outcome {
    int exit = -1;
    std::string out, err;
};

// Single-quotes a word for the shell. Each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with these arguments, without a shell's or the user's environment leaking in.
Outcome run(const std::vector<std::string>& args) {
    // Standard error goes to a file made unique by mkstemp. The descriptor is closed at once, the
    // shell redirects into the file by name, and the file is read and then unlinked after the run.
    char errPath[] = "/tmp/larkspin-cli-err-XXXXXX";
    int errFd = ::mkstemp(errPath);
    ::close(errFd);
    // env drops LARKSPIN_GROUP_CONTAINERS and points XDG_DATA_HOME at a missing directory, so the
    // program cannot find a folder from the user's setup.
    std::string command =
        "env -u LARKSPIN_GROUP_CONTAINERS XDG_DATA_HOME=/nonexistent " + quoted(LARKSPIN_PROGRAM);
    for (const auto& arg : args)
        command += " " + quoted(arg);
    command += " 2>" + quoted(errPath);
    Outcome result;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t got;
    // Standard output is read until fread returns 0 at end of pipe.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, got);
    // pclose returns a wait status, decoded into an exit code only if the child exited normally.
    int status = ::pclose(pipe);
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errPath);
    std::stringstream err;
    err << in.rdbuf();
    result.err = err.str();
    ::unlink(errPath);
    return result;
}

// Each test gets a fresh temporary folder. `folder` is initialised from `temporary`, which works
// only because it is declared after it.
class SharedFolderCommand : public ::testing::Test {
protected:
    // Binary mode writes the bytes exactly as given, including invalid UTF-8.
    void write(const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    larkspin::testing::TemporaryFolder temporary{"larkspin-cli"};
    const fs::path folder = temporary.path();
};

TEST(LinkCommand, PrintsTheLink) {
    Outcome plain = run({"link", "reminders", "--key", "k", "--place", "p"});
    EXPECT_EQ(plain.exit, 0) << plain.err;
    // The link puts place before key whatever the order of the options.
    EXPECT_EQ(plain.out, "larkspin://widget/reminders?place=p&key=k\n");
    // A place of "today" is left out of the link; key= is still present, even empty.
    EXPECT_EQ(run({"link", "reminders", "--place", "today"}).out,
              "larkspin://widget/reminders?key=\n");
    // An empty event stays as event=; the key is percent-encoded, "+" as %2B and space as %20.
    EXPECT_EQ(run({"link", "event", "--event", "", "--key", "a+b c"}).out,
              "larkspin://widget/event?event=&key=a%2Bb%20c\n");
    // --now given before the command is accepted and leaves the link unchanged.
    EXPECT_EQ(run({"--now", "0", "link", "note", "--key", "k"}).out,
              "larkspin://widget/note?key=k\n");
}

// Any action forms its link, as the link function does; one no widget opens is said on stderr.
TEST(LinkCommand, WarnsOfActionsNoWidgetOpens) {
    struct Case {
        const char* action;
        const char* out;
        // An empty warning means standard error must be exactly empty; otherwise it is matched as
        // a substring.
        const char* warned; // empty: nothing said
    };
    for (const Case& c : std::vector<Case>{
             {"event", "larkspin://widget/event?key=\n", ""},
             {"evnt", "larkspin://widget/evnt?key=\n",
              "warning: link: no widget opens 'evnt'; did you mean 'event'?\n"},
             {"notes", "larkspin://widget/notes?key=\n", "did you mean 'note'?"},
             {"calendar", "larkspin://widget/calendar?key=\n",
              "no widget opens 'calendar'; the widgets open reminders, event, meetings"},
         }) {
        Outcome r = run({"link", c.action});
        EXPECT_EQ(r.exit, 0) << c.action;
        EXPECT_EQ(r.out, c.out);
        // Tests the first character, that is, whether the expected warning is non-empty.
        if (*c.warned) {
            EXPECT_NE(r.err.find(c.warned), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(LinkCommand, WrongCommandLines) {
    // No action, an unknown option, an option missing its value, and an unknown command: each must
    // exit 2 with "error:" on stderr and nothing on stdout.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"link"}, {"link", "a", "--bogus"}, {"link", "a", "--key"}, {"bogus"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.exit, 2) << args.back();
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("error:"), std::string::npos) << r.err;
    }
    // --help on each command exits 0 and prints usage on standard output.
    for (const char* command : {"link", "check", "tick"}) {
        Outcome help = run({command, "--help"});
        EXPECT_EQ(help.exit, 0) << command;
        EXPECT_NE(help.out.find("Usage"), std::string::npos) << command;
    }
}

TEST_F(SharedFolderCommand, CheckNamesEachFilesFault) {
    // "flagged" is 1, not a boolean, which makes widgets.json unusable; its fault path is a JSON
    // pointer to that field.
    write(
        "widgets.json",
        R"({"v":1,"at":0,"reminders":[{"id":"a","title":"t","timed":true,"list":"l","color":[],"flagged":1}],"words":{}})");
    write("done.json", R"(["a"])");
    write("ticks.json", R"({"a":"x"})");
    // fs::path converts to std::string for the argument list.
    Outcome r = run({"check", "--json", "--folder", folder});
    EXPECT_EQ(r.exit, 1) << r.err;
    auto answer = JsonQuery::parse(r.out);
    EXPECT_EQ(answer["folder"], folder.string());
    EXPECT_EQ(answer["usable"], false);
    auto files = answer["files"];
    // Four files in a fixed order, with widgets.json first and key.txt fourth. key.txt was never
    // written, so it is "missing"; {"a":"x"} gives a fault at "/a".
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0]["file"], "widgets.json");
    EXPECT_EQ(files[0]["status"], "unusable");
    EXPECT_EQ(files[0]["fault"]["path"], "/reminders/0/flagged");
    EXPECT_EQ(files[0]["fault"]["expected"], "true or false");
    EXPECT_EQ(files[1]["status"], "ok");
    EXPECT_EQ(files[2]["fault"]["path"], "/a");
    EXPECT_EQ(files[3]["file"], "key.txt");
    EXPECT_EQ(files[3]["status"], "missing");

    // Without --json, nothing goes to stdout and the fault is written on stderr as one sentence.
    Outcome words = run({"check", "--folder", folder});
    EXPECT_EQ(words.exit, 1);
    EXPECT_TRUE(words.out.empty());
    EXPECT_NE(words.err.find(
                  "widgets.json: not used: /reminders/0/flagged: expected true or false, found 1"),
              std::string::npos)
        << words.err;
}

// A number no double holds is a fault with a place, not a crash: said where and why.
TEST_F(SharedFolderCommand, CheckPlacesANumberOutOfRange) {
    write("widgets.json", "{\"v\": 1,\n \"at\": 1e400, \"reminders\": [], \"words\": {}}");
    Outcome words = run({"check", "--folder", folder});
    EXPECT_EQ(words.exit, 1) << words.err;
    EXPECT_NE(words.err.find("line 2, column 8: the number is out of range"), std::string::npos)
        << words.err;
    Outcome json = run({"check", "--json", "--folder", folder});
    EXPECT_EQ(json.exit, 1) << json.err;
    auto file = JsonQuery::parse(json.out)["files"][0];
    EXPECT_EQ(file["line"], 2);
    EXPECT_EQ(file["column"], 8);
    EXPECT_EQ(file["problem"], "the number is out of range");
}

TEST_F(SharedFolderCommand, CheckSaysVersionsAndMissingFolders) {
    // Version 2 is refused, and the 0xff byte makes key.txt (fourth) unusable.
    write("widgets.json", R"({"v":2,"at":0,"reminders":[],"words":{}})");
    write("key.txt", "k\xff");
    Outcome r = run({"check", "--json", "--folder", folder});
    EXPECT_EQ(r.exit, 1);
    auto files = JsonQuery::parse(r.out)["files"];
    EXPECT_EQ(files[0]["version"], 2);
    EXPECT_NE(files[0]["reason"].get<std::string>().find("unsupported version 2"),
              std::string::npos);
    EXPECT_EQ(files[3]["status"], "unusable");

    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"words":{}})");
    write("key.txt", "k\n");
    // With only widgets.json and key.txt valid, check exits 0, so an absent done.json and
    // ticks.json do not fail it.
    EXPECT_EQ(run({"check", "--folder", folder}).exit, 0);

    // --no-folder is not a failure: exit 0, a notice on stderr, and a null "folder" in the JSON,
    // with the option accepted before or after the command.
    Outcome none = run({"check", "--no-folder"});
    EXPECT_EQ(none.exit, 0);
    EXPECT_NE(none.err.find("no shared folder"), std::string::npos) << none.err;
    Outcome noneJson = run({"--no-folder", "check", "--json"});
    EXPECT_TRUE(JsonQuery::parse(noneJson.out)["folder"].is_null());
}

// A FIFO would hang a reader that opens it, /dev/zero and a sparse giant would take the memory:
// check and tick name them at once instead (a link to /dev/zero leads out of the folder).
TEST_F(SharedFolderCommand, CheckAndTickRefuseFilesThatAreNotSaneFiles) {
    // A FIFO, a link to /dev/zero and a sparse key.txt of 1 << 30 bytes (1 GiB, over the 128 MiB
    // limit) each get their own reason.
    ASSERT_EQ(::mkfifo((folder / "widgets.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "done.json");
    std::ofstream(folder / "key.txt") << "k";
    fs::resize_file(folder / "key.txt", std::uintmax_t(1) << 30);
    auto files = JsonQuery::parse(run({"check", "--json", "--folder", folder}).out)["files"];
    EXPECT_EQ(files[0]["reason"], "is not a regular file");
    EXPECT_EQ(files[1]["reason"], "is a link to a file outside the shared folder");
    EXPECT_EQ(files[3]["reason"], "is too large (over 128 MiB)");

    // Even with ticks.json a FIFO, the tick exits 0 and reports ticked.
    ASSERT_EQ(::mkfifo((folder / "ticks.json").c_str(), 0600), 0);
    Outcome tick = run({"tick", "r1", "--folder", folder, "--now", "1765530000000"});
    EXPECT_EQ(tick.exit, 0) << tick.err;
    EXPECT_EQ(JsonQuery::parse(tick.out)["ticked"], true);
}

// Nothing a person had is destroyed, and a tick that was not written is not reported as done.
TEST_F(SharedFolderCommand, TickKeepsAnUnreadableTableAside) {
    // Truncated JSON. The tick still succeeds, moves the old table to a name starting
    // "ticks.json.unreadable-", names that path on stderr, and keeps its bytes unchanged.
    write("ticks.json", "{\"r0\": 17");
    Outcome kept = run({"tick", "r1", "--folder", folder, "--now", "1765530000000"});
    EXPECT_EQ(kept.exit, 0) << kept.err;
    std::string aside;
    // Takes the last matching entry the directory listing yields.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("ticks.json.unreadable-"))
            aside = entry.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(kept.err.find(aside), std::string::npos) << kept.err;
    std::ifstream old(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "{\"r0\": 17");
}

// tick says one true thing: a slip of the line (exit 2), a "no" with the file, the reason and a
// hint (exit 1), or the tick with the reloads it caused; never a reload when nothing was written.
TEST_F(SharedFolderCommand, TickSpeaksOnceAndTruly) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::vector<std::string> said;
    };
    // /proc/self exists, but ticks.json cannot be created in it, which makes the write fail.
    const std::string proc = "/proc/self";
    for (const Case& c : std::vector<Case>{
             {{"tick", ""}, 2, {"error: tick: an empty id records nothing\nhint: "}},
             {{"tick", "", "--folder", proc}, 2, {"an empty id records nothing"}},
             {{"--no-folder", "tick", "r1"}, 1, {"nothing was recorded: no shared folder"}},
             {{"tick", "r1", "--folder", (folder / "absent").string()},
              1,
              {"nothing was recorded: no shared folder"}},
             {{"tick", "r1", "--folder", proc},
              1,
              {"error: tick: nothing was recorded: /proc/self/ticks.json could not be written: ",
               "\nhint: "}},
         }) {
        Outcome r = run(c.args);
        // Labels failures with the second argument, which is the id or "tick".
        std::string line = c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(r.exit, c.exit) << line << r.err;
        // Failures write nothing to standard output.
        EXPECT_TRUE(r.out.empty()) << line;
        for (const std::string& words : c.said)
            EXPECT_NE(r.err.find(words), std::string::npos) << line << r.err;
        // A failed tick may neither claim reloads nor say it was recorded all the same.
        EXPECT_EQ(r.err.find("reloaded"), std::string::npos) << line << r.err;
        EXPECT_EQ(r.err.find("recorded all the same"), std::string::npos) << line << r.err;
    }
}

// An id no reminder has is recorded all the same (the host app may know more reminders), with the
// closest ids of the snapshot offered.
TEST_F(SharedFolderCommand, TickOffersTheClosestIdsForAnUnknownOne) {
    // The demo snapshot holds a reminder whose id is r-dentist, as the hint expected below shows.
    ASSERT_EQ(run({"demo-folder", folder, "--now", "1765530000000"}).exit, 0);
    // The unknown id is still ticked (exit 0, ticked true), with a suggestion and a reload on
    // stderr.
    Outcome typo = run({"tick", "r-dentst", "--folder", folder, "--now", "1765530000000"});
    EXPECT_EQ(typo.exit, 0) << typo.err;
    EXPECT_EQ(JsonQuery::parse(typo.out)["ticked"], true);
    EXPECT_NE(typo.err.find("did you mean 'r-dentist'?"), std::string::npos) << typo.err;
    EXPECT_NE(typo.err.find("reloaded"), std::string::npos) << typo.err;
    Outcome known = run({"tick", "r-dentist", "--folder", folder, "--now", "1765530000000"});
    // A known id draws no warning.
    EXPECT_EQ(known.err.find("warning"), std::string::npos) << known.err;
}

TEST_F(SharedFolderCommand, TickRecordsAndUndoes) {
    // The tick records the --now value, in milliseconds, under the id in ticks.json.
    Outcome first = run({"tick", "r1", "--folder", folder, "--now", "1765530000000"});
    EXPECT_EQ(first.exit, 0) << first.err;
    EXPECT_EQ(JsonQuery::parse(first.out)["ticked"], true);
    std::ifstream in(folder / "ticks.json");
    EXPECT_EQ(JsonQuery::parse(in), JsonQuery::parse(R"({"r1":1765530000000})"));
    // A second tick of the same id, 2999 ms later, reports false and leaves the table empty.
    Outcome undo = run({"tick", "r1", "--folder", folder, "--now", "1765530002999"});
    EXPECT_EQ(JsonQuery::parse(undo.out)["ticked"], false);
    std::ifstream again(folder / "ticks.json");
    EXPECT_EQ(JsonQuery::parse(again), JsonQuery::parse("{}"));
    // tick with no id is a usage error, exit 2.
    EXPECT_EQ(run({"tick"}).exit, 2);
}

} // namespace
