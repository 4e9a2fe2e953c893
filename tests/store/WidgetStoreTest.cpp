#include "store/WidgetStore.h"

#include "model/Decoding.h"
#include "store/FileCheck.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace larkspin {
namespace {

namespace fs = std::filesystem;

constexpr double T = 1765530000000; // ms

// A fresh shared folder per test, and a store over it whose clock the test sets.
class WidgetStoreTest : public ::testing::Test {
protected:
    void write(const char* name, std::string_view content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::string read(const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    WidgetStore storeAt(double ms) {
        clock = std::make_unique<platform::FixedClock>(platform::Instant::fromMilliseconds(ms));
        return WidgetStore(containers, *clock);
    }
    std::vector<std::string> filesInFolder() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    larkspin::testing::TemporaryFolder temporary{"larkspin-store"};
    const fs::path folder = temporary.path();
    platform::FixedGroupContainer containers{std::nullopt};
    std::unique_ptr<platform::Clock> clock;

    void useFolder() { containers = platform::FixedGroupContainer(folder); }
};

TEST_F(WidgetStoreTest, WithoutAFolderEverythingIsEmpty) {
    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"words":{}})");
    write("key.txt", "k");
    WidgetStore store = storeAt(T);
    EXPECT_FALSE(store.folder());
    EXPECT_FALSE(store.snapshot());
    EXPECT_TRUE(store.done()->empty());
    EXPECT_TRUE(store.ticks()->empty());
    EXPECT_EQ(store.key(), "");
    store.toggle("a");
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"key.txt", "widgets.json"}));

    platform::FixedGroupContainer gone(folder / "missing");
    WidgetStore elsewhere(gone, *clock);
    EXPECT_FALSE(elsewhere.folder());
    elsewhere.toggle("a");
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(WidgetStoreTest, MissingFilesReadEmpty) {
    useFolder();
    WidgetStore store = storeAt(T);
    EXPECT_EQ(store.folder(), folder);
    EXPECT_FALSE(store.snapshot());
    EXPECT_TRUE(store.done()->empty());
    EXPECT_TRUE(store.ticks()->empty());
    EXPECT_EQ(store.key(), "");
}

TEST_F(WidgetStoreTest, SnapshotOnlyOfVersionOne) {
    useFolder();
    WidgetStore store = storeAt(T);
    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"words":{}})");
    EXPECT_TRUE(store.snapshot());
    write("widgets.json", R"({"v":2,"at":0,"reminders":[],"words":{}})");
    EXPECT_FALSE(store.snapshot());
    write("widgets.json", R"({"v":1,"at":0,"reminders":[]})");
    EXPECT_FALSE(store.snapshot());
}

TEST_F(WidgetStoreTest, DoneAndKey) {
    useFolder();
    WidgetStore store = storeAt(T);
    write("done.json", R"(["a","a","b"])");
    EXPECT_EQ(*store.done(), (DoneSet{"a", "b"}));
    write("done.json", R"(["a",7,"b"])");
    EXPECT_TRUE(store.done()->empty());
    write("key.txt", "  secret key \n");
    EXPECT_EQ(store.key(), "secret key");
    write("key.txt", " \n\t");
    EXPECT_EQ(store.key(), "");
    write("key.txt", "k\xff");
    EXPECT_EQ(store.key(), "");
}

// A store that reads once answers every call, and its checks, from its first read of each file;
// a store that reads afresh sees every change.
TEST_F(WidgetStoreTest, AStoreThatReadsOnceKeepsItsFirstReads) {
    useFolder();
    clock = std::make_unique<platform::FixedClock>(platform::Instant::fromMilliseconds(T));
    WidgetStore once(containers, *clock, StoreReads::once);
    write("widgets.json", R"({"v":2,"at":0,"reminders":[],"words":{}})");
    write("done.json", R"(["a"])");
    EXPECT_FALSE(once.snapshot());
    EXPECT_EQ(*once.done(), DoneSet{"a"});
    write("widgets.json", R"({"v":1,"at":0,"reminders":[],"words":{}})");
    write("done.json", R"(["b"])");
    write("key.txt", "k");
    EXPECT_FALSE(once.snapshot());
    EXPECT_EQ(*once.done(), DoneSet{"a"});
    std::vector<FileCheck> checks = once.checks();
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].reason, "unsupported version 2 (only version 1 is read)");
    EXPECT_EQ(checks[3].status, FileCheck::Status::Ok); // read now, for the first time
    EXPECT_EQ(once.key(), "k");

    // Its own tick is held as written, without reading the table back.
    ASSERT_EQ(once.toggle("r").result, TickOutcome::Result::ticked);
    write("ticks.json", "{}");
    EXPECT_EQ(once.ticks()->count("r"), 1u);
    EXPECT_TRUE(storeAt(T).snapshot());
}

// A shared file may be a link to another file of the folder, but never to one outside it: that
// file is not used, and nothing of it is shown.
TEST_F(WidgetStoreTest, LinksAreFollowedOnlyInsideTheFolder) {
    useFolder();
    larkspin::testing::TemporaryFolder outside{"larkspin-outside"};
    std::ofstream(outside / "secret.json") << R"(["secret"])";
    write("kept.json", R"(["a"])");
    fs::create_symlink(folder / "kept.json", folder / "done.json");
    fs::create_symlink(outside / "secret.json", folder / "ticks.json");
    fs::create_symlink(fs::path("..") / outside.path().filename() / "secret.json",
                       folder / "widgets.json"); // relative, and leading out
    WidgetStore store = storeAt(T);
    EXPECT_EQ(*store.done(), DoneSet{"a"});
    EXPECT_TRUE(store.ticks()->empty());
    EXPECT_FALSE(store.snapshot());
    std::vector<FileCheck> checks = store.checks();
    for (std::size_t file : {0, 2}) {
        EXPECT_EQ(checks[file].status, FileCheck::Status::Unusable) << checks[file].file;
        EXPECT_EQ(checks[file].reason, "is a link to a file outside the shared folder");
        EXPECT_FALSE(checks[file].content);
    }
    EXPECT_EQ(checks[1].status, FileCheck::Status::Ok);
}

TEST_F(WidgetStoreTest, ToggleTicksUndoesWithinThreeSecondsAndKeepsOthers) {
    useFolder();
    write("ticks.json", R"({"other":123.456,"caf\u00e9":1e3})");
    storeAt(T).toggle("a");
    EXPECT_EQ(*storeAt(T).ticks(),
              (TickTable{{"other", 123.456}, {"caf\xc3\xa9", 1000}, {"a", T}}));
    storeAt(T + 2999).toggle("a");
    EXPECT_EQ(*storeAt(T).ticks(), (TickTable{{"other", 123.456}, {"caf\xc3\xa9", 1000}}));

    storeAt(T).toggle("b");
    storeAt(T + 3000).toggle("b");
    EXPECT_EQ(storeAt(T).ticks()->at("b"), T + 3000);
    // An old tick is replaced by the new time, not undone.
    storeAt(T + 60000).toggle("b");
    EXPECT_EQ(storeAt(T).ticks()->at("b"), T + 60000);
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"ticks.json"}));
}

TEST_F(WidgetStoreTest, ToggleOfAnEmptyIdWritesNothing) {
    useFolder();
    storeAt(T).toggle("");
    EXPECT_TRUE(filesInFolder().empty());
    write("ticks.json", "{\"a\": 1}");
    storeAt(T).toggle("");
    EXPECT_EQ(read("ticks.json"), "{\"a\": 1}");
}

TEST_F(WidgetStoreTest, ToggleKeepsAnUnreadableTableAsideAndStartsAfresh) {
    useFolder();
    for (const char* bad : {"{\"a\":", "[1,2]", "{\"a\":\"x\"}", "\xff"}) {
        write("ticks.json", bad);
        TickOutcome outcome = storeAt(T).toggle("n");
        EXPECT_EQ(decodeTicks(read("ticks.json")), (TickTable{{"n", T}})) << bad;
        ASSERT_TRUE(outcome.keptAside) << bad;
        EXPECT_EQ(outcome.keptAside->parent_path(), folder);
        EXPECT_TRUE(outcome.keptAside->filename().string().starts_with("ticks.json.unreadable-"));
        std::ifstream kept(*outcome.keptAside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bad);
        fs::remove(*outcome.keptAside);
    }
    // Something that is not a file at all is set aside the same way.
    fs::remove(folder / "ticks.json");
    fs::create_directory(folder / "ticks.json");
    EXPECT_TRUE(storeAt(T).toggle("n").keptAside);
    EXPECT_EQ(decodeTicks(read("ticks.json")), (TickTable{{"n", T}}));
}

TEST_F(WidgetStoreTest, ToggleSaysWhatItDid) {
    useFolder();
    using Result = TickOutcome::Result;
    TickOutcome ticked = storeAt(T).toggle("a");
    EXPECT_EQ(ticked.result, Result::ticked);
    EXPECT_EQ(ticked.at, T);
    EXPECT_FALSE(ticked.keptAside);
    EXPECT_EQ(storeAt(T + 1000).toggle("a").result, Result::undone);
    TickOutcome empty = storeAt(T).toggle("");
    EXPECT_EQ(empty.result, Result::notWritten);
    EXPECT_EQ(empty.why, "an empty id");

    // A folder nobody can write into, not even root.
    platform::FixedGroupContainer proc(fs::path("/proc/self"));
    WidgetStore refused(proc, *clock);
    TickOutcome failed = refused.toggle("a");
    EXPECT_EQ(failed.result, Result::notWritten);
    EXPECT_EQ(failed.why, "ticks.json could not be written");
    EXPECT_EQ(failed.unwritten, fs::path("/proc/self/ticks.json"));
    EXPECT_TRUE(failed.error) << "the system's reason is kept";
    EXPECT_EQ(refused.lastToggle()->why, failed.why);
}

// The preview server tells its own writes from another process's by what it wrote.
TEST_F(WidgetStoreTest, AStoreKnowsWhatItWroteLast) {
    useFolder();
    WidgetStore store = storeAt(T);
    WidgetStore copy = store;
    EXPECT_FALSE(store.wroteTicks(""));
    store.toggle("a");
    EXPECT_TRUE(copy.wroteTicks(read("ticks.json")));
    write("ticks.json", R"({"a":1765530000000,"b":1})");
    EXPECT_FALSE(store.wroteTicks(read("ticks.json")));
    EXPECT_FALSE(storeAt(T).wroteTicks(R"({"a":1765530000000})"));
}

// Several processes tick different reminders at once; the folder lock keeps every tick.
TEST_F(WidgetStoreTest, ConcurrentTogglesLoseNoTick) {
    useFolder();
    constexpr int processes = 8, ticksEach = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::SystemClock systemClock;
            WidgetStore store(containers, systemClock);
            // A toggle that waited too long for the lock says so (busy) and records nothing:
            // asked again, as a person would tap again. Any other "no" is a lost tick.
            for (int i = 0; i < ticksEach; ++i) {
                TickOutcome outcome;
                do {
                    outcome = store.toggle("p" + std::to_string(p) + "-" + std::to_string(i));
                } while (outcome.error == std::errc::device_or_resource_busy);
                if (outcome.result != TickOutcome::Result::ticked) ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(storeAt(T).ticks()->size(), std::size_t(processes * ticksEach));
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"ticks.json"}));
}

} // namespace
} // namespace larkspin
