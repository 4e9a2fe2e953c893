#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// Why a file was not read.
enum class ReadFault { none, missing, notRegular, tooLarge, unreadable, outsideFolder };

// The bytes of a whole file, followed by `padding` zero bytes that are not part of it. JSON parsing
// reads up to that far past the end, so a file read once can be parsed in place without a copy.
class Bytes {
public:
    static constexpr std::size_t padding = 64;

    Bytes() : Bytes(std::string_view{}) {}
    // Copies `text` and adds the padding.
    explicit Bytes(std::string_view text);

    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

private:
    friend std::optional<Bytes> readOpened(int descriptor, ReadFault& fault);
    Bytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// Files larger than this are refused unread: far beyond any real snapshot or table (those are
// kilobytes; the benchmarks' largest is 48 MiB), small enough that a huge or sparse file cannot
// take the memory.
inline constexpr std::size_t largestReadFile = std::size_t(128) << 20;

// "does not exist", "is not a regular file", "is too large (over 128 MiB)", "cannot be read",
// "is a link to a file outside the shared folder".
const char* describe(ReadFault fault);

// The whole content of a regular file, or none (with `fault`, when given, saying why) when it is
// missing, is anything else (a FIFO, a device, a folder), is larger than largestReadFile or
// cannot be read. Opening never waits: a FIFO without a writer is refused at once.
std::optional<Bytes> readAll(const std::filesystem::path& file, ReadFault* fault = nullptr);

// The same for the file `name` directly inside `folder`, where a symbolic link is followed only
// to a file inside that folder (outsideFolder otherwise, with nothing of the target read): a link
// left in a shared folder must not make a reader use, or show, another of the user's files.
// `error`, when given, holds the system's reason for a file that cannot be read.
std::optional<Bytes> readAllInside(const std::filesystem::path& folder, std::string_view name,
                                   ReadFault* fault = nullptr, std::error_code* error = nullptr);

// Replaces `file` as a whole: the bytes go to a temporary file in the same folder, which is flushed
// to disk and then renamed over the old one, so a reader sees the old or the new content, never a
// mix. False when that fails; the old file is then unchanged and the temporary file is gone.
// Temporary files of earlier writers of the same file that were killed mid-write are removed.
// The answer must be read: a write that fails in silence loses what it was to keep. `error`, when
// given, says why it failed (ENOSPC for a full disk, EACCES for a folder that cannot be written).
[[nodiscard]] bool replaceAll(const std::filesystem::path& file, std::string_view bytes,
                              std::error_code* error = nullptr);

// Holds an exclusive lock on a folder for its life, so that read-change-replace sequences of
// cooperating processes on files of that folder run one after the other. The lock is flock(2) on
// the folder's own descriptor: no lock file appears in the folder, and the kernel drops the lock
// when the holder exits, also when it is killed. Not held when the folder cannot be opened, nor
// when another holder keeps it past `limit` (then busy()): a stuck process must not stop ours.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder,
                        std::chrono::milliseconds limit = std::chrono::milliseconds::max());
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }
    // True when another holder kept the lock for the whole limit.
    bool busy() const { return busy_; }

private:
    int descriptor_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

} // namespace platform
