#include "platform/foundation/files/Files.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // A test may take away the folder's permissions; give them back so that it can go.
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
    std::string contentOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder))
            all.push_back(entry.path().filename());
        std::sort(all.begin(), all.end());
        return all;
    }
    larkspin::testing::TemporaryFolder temporary{"larkspin-files"};
    const fs::path folder = temporary.path();
};

TEST_F(FilesTest, ReadAllGivesTheWholeFileWithZeroPadding) {
    std::string content(100000, 'x');
    content[5] = '\0';
    std::ofstream(folder / "f", std::ios::binary) << content;
    auto bytes = readAll(folder / "f");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->view(), content);
    for (std::size_t i = 0; i < Bytes::padding; ++i)
        EXPECT_EQ(bytes->data()[bytes->size() + i], 0);

    std::ofstream(folder / "empty", std::ios::binary);
    auto empty = readAll(folder / "empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_FALSE(readAll(folder / "missing"));
    EXPECT_FALSE(readAll(folder)); // a folder is no file
    EXPECT_EQ(Bytes("abc").view(), "abc");
    EXPECT_EQ(Bytes("abc").data()[3], 0);
}

// Shared files are read by the server and the command line alike: anything but a regular file of
// a sane size is refused at once, without waiting and without taking the memory it claims.
TEST_F(FilesTest, ReadAllTakesRegularFilesOfASaneSizeOnly) {
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_directory(folder / "folder");
    { std::ofstream huge(folder / "huge"); }
    // Sparse: a gigabyte claimed, nothing written.
    fs::resize_file(folder / "huge", std::uintmax_t(1) << 30);
    std::ofstream(folder / "over", std::ios::binary) << "x";
    fs::resize_file(folder / "over", largestReadFile + 1);
    std::ofstream(folder / "large", std::ios::binary) << "x";
    fs::resize_file(folder / "large", 1 << 20);
    struct Case {
        const char* name;
        ReadFault fault;
    } cases[] = {
        {"fifo", ReadFault::notRegular},   {"zero", ReadFault::notRegular},
        {"folder", ReadFault::notRegular}, {"huge", ReadFault::tooLarge},
        {"over", ReadFault::tooLarge},     {"missing", ReadFault::missing},
    };
    for (const Case& c : cases) {
        ReadFault fault = ReadFault::none;
        EXPECT_FALSE(readAll(folder / c.name, &fault)) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
    }
    EXPECT_STREQ(describe(ReadFault::tooLarge), "is too large (over 128 MiB)");
    ReadFault fault = ReadFault::tooLarge;
    auto large = readAll(folder / "large", &fault);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), std::size_t(1) << 20);
    EXPECT_EQ(fault, ReadFault::none);
}

// A writer killed mid-write leaves its temporary file; the next writer of that file removes it,
// and leaves alone those of live writers and of other files.
TEST_F(FilesTest, ReplaceAllRemovesStaleTemporariesOfItsOwnKind) {
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), live = std::to_string(::getppid());
    for (std::string name : {".ticks.json.tmp-" + dead + "-0", ".ticks.json.tmp-" + dead + "-7",
                             ".ticks.json.tmp-" + live + "-0", ".desktop.json.tmp-" + dead + "-0"})
        std::ofstream(folder / name) << "half";
    ASSERT_TRUE(replaceAll(folder / "ticks.json", "{}"));
    EXPECT_EQ(names(), (std::vector<std::string>{".desktop.json.tmp-" + dead + "-0",
                                                 ".ticks.json.tmp-" + live + "-0", "ticks.json"}));
}

TEST_F(FilesTest, ReplaceAllReplacesWholeAndLeavesNoTemporaryFile) {
    fs::path file = folder / "ticks.json";
    ASSERT_TRUE(replaceAll(file, "first"));
    ASSERT_TRUE(replaceAll(file, "second, longer"));
    ASSERT_TRUE(replaceAll(file, "3"));
    EXPECT_EQ(contentOf(file), "3");
    EXPECT_EQ(names(), std::vector<std::string>{"ticks.json"});
    ASSERT_TRUE(replaceAll(file, ""));
    EXPECT_EQ(contentOf(file), "");
}

// A write that fails half-way (here: the file size limit) keeps the old file and removes the
// temporary one. Run in a child so that the limit stays there.
TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
    fs::path file = folder / "ticks.json";
    ASSERT_TRUE(replaceAll(file, "old"));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(replaceAll(file, std::string(1000, 'n')) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"ticks.json"});
}

// A reader never sees a mix: while another process keeps replacing the file (and is finally
// killed in the middle of it), every read is one whole version.
TEST_F(FilesTest, ReadersSeeWholeVersionsOnly) {
    fs::path file = folder / "ticks.json";
    const std::size_t size = 1 << 20;
    ASSERT_TRUE(replaceAll(file, std::string(size, 'a')));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (unsigned i = 0;; ++i)
            (void)replaceAll(file, std::string(size, i % 2 ? 'a' : 'b')); // only the reader checks
    }
    for (int read = 0; read < 300; ++read) {
        auto bytes = readAll(file);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->size(), size);
        std::string_view content = bytes->view();
        ASSERT_EQ(content.find_first_not_of(content.front()), std::string_view::npos);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto last = readAll(file);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), size);
}

TEST_F(FilesTest, FailedRenameKeepsWhatWasThere) {
    fs::create_directory(folder / "ticks.json");
    std::error_code error;
    EXPECT_FALSE(replaceAll(folder / "ticks.json", "new", &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_FALSE(replaceAll(folder / "missing" / "ticks.json", "new", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_directory(folder / "ticks.json"));
    EXPECT_EQ(names(), std::vector<std::string>{"ticks.json"});
}

TEST_F(FilesTest, NothingIsWrittenIntoAFolderThatRefusesIt) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    fs::path file = folder / "ticks.json";
    ASSERT_TRUE(replaceAll(file, "old"));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(replaceAll(file, "new"));
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_FALSE(replaceAll(folder / "missing" / "ticks.json", "new"));
}

// The lock is exclusive across processes: a child waits until the parent lets go. The child is
// started before the parent locks, since a child shares the descriptors (and locks) it inherits.
TEST_F(FilesTest, FolderLockExcludesOtherProcesses) {
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte;
        if (::read(go[0], &byte, 1) != 1) ::_exit(1);
        FolderLock mine(folder);
        char got = mine.held() ? 'L' : 'x';
        if (::write(done[1], &got, 1) != 1) ::_exit(1);
        ::_exit(0);
    }
    auto lock = std::make_unique<FolderLock>(folder);
    ASSERT_TRUE(lock->held());
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    pollfd wait{done[0], POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 300), 0) << "the child took the lock while the parent held it";
    lock.reset();
    char got = 0;
    EXPECT_EQ(::read(done[0], &got, 1), 1);
    EXPECT_EQ(got, 'L');
    ::waitpid(child, nullptr, 0);
    for (int fd : {go[0], go[1], done[0], done[1]})
        ::close(fd);
    EXPECT_FALSE(FolderLock(folder / "missing").held());
}

} // namespace
} // namespace platform
