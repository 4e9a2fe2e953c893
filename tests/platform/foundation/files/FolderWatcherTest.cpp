/*
 * Exercises a watcher on one folder that calls back with a set of changed names. The cases are a
 * replace by rename, reported once with the file's name; the folder removed and made again; a
 * folder that is absent when watching starts; and silence once the watcher is destroyed. Calls
 * gathers each callback's names under a mutex and lets the test thread wait, with a timeout, for
 * the next one in arrival order.
 */
#include "platform/foundation/files/FolderWatcher.h"

#include "support/TemporaryFolder.h"
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Collects the watcher's calls and lets a test wait for the next one.
class Calls {
public:
    // The lock guards the list that next() reads; notify_all wakes a test waiting in next().
    void record(const std::set<std::string>& names) {
        std::lock_guard lock(mutex_);
        calls_.push_back(names);
        arrived_.notify_all();
    }
    // The names of the next call, or none when none comes within the time.
    std::optional<std::set<std::string>> next(std::chrono::milliseconds within = 2s) {
        std::unique_lock lock(mutex_);
        // The predicate also covers a call that arrived before the wait began; false means the
        // time ran out with nothing new.
        if (!arrived_.wait_for(lock, within, [&] { return taken_ < calls_.size(); }))
            return std::nullopt;
        // taken_ moves forward, so each recorded call is handed out once, in the order it arrived.
        return calls_[taken_++];
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::set<std::string>> calls_;
    // Index of the first recorded call that next() has not yet handed out.
    std::size_t taken_ = 0;
};

class FolderWatcherTest : public testing::Test {
protected:
    // Each test starts with root/group present; the watched folder is the group, not root.
    void SetUp() override { fs::create_directories(root / "group"); }

    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    larkspin::testing::TemporaryFolder temporary{"larkspin-watch"};
    const fs::path root = temporary.path();
    Calls calls;
};

TEST_F(FolderWatcherTest, ReportsAReplacedFileOnceWithItsName) {
    platform::FolderWatcher watcher(root / "group", [&](auto& names) { calls.record(names); });
    ASSERT_TRUE(watcher.watching());
    // An atomic replace: a temporary file, written, then renamed over the old one.
    write(root / "group" / ".widgets.json.tmp", "{}");
    fs::rename(root / "group" / ".widgets.json.tmp", root / "group" / "widgets.json");
    // The temporary file's write and the rename must come as one call, and that call must name
    // widgets.json.
    auto names = calls.next();
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->contains("widgets.json"));
    EXPECT_FALSE(calls.next(300ms)) << "one burst, one call";
}

TEST_F(FolderWatcherTest, FollowsTheFolderThroughRemovalAndReturn) {
    platform::FolderWatcher watcher(root / "group", [&](auto& names) { calls.record(names); });
    // Removing the watched folder itself must be reported, and the watch must go on to see it come
    // back.
    fs::remove_all(root / "group");
    ASSERT_TRUE(calls.next());
    fs::create_directory(root / "group");
    // The folder's return is its own call; the new file after it shows the watch follows the new
    // folder.
    ASSERT_TRUE(calls.next());
    write(root / "group" / "key.txt", "k");
    auto names = calls.next();
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->contains("key.txt"));
}

TEST_F(FolderWatcherTest, WatchesForAFolderThatIsNotThereYet) {
    fs::remove_all(root / "group");
    // Watching starts while the folder is absent, and creating it later produces a call.
    platform::FolderWatcher watcher(root / "group", [&](auto& names) { calls.record(names); });
    fs::create_directory(root / "group");
    ASSERT_TRUE(calls.next());
    write(root / "group" / "done.json", "[]");
    auto names = calls.next();
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->contains("done.json"));
}

TEST_F(FolderWatcherTest, CallsNothingAfterItIsGone) {
    {
        // The watcher is destroyed at the end of this block, before anything is written.
        platform::FolderWatcher watcher(root / "group", [&](auto& names) { calls.record(names); });
    }
    write(root / "group" / "widgets.json", "{}");
    EXPECT_FALSE(calls.next(300ms));
}

} // namespace
