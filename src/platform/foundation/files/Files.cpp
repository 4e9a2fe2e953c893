#include "platform/foundation/files/Files.h"

#include "platform/foundation/system/HugePages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

std::unique_ptr<char[]> allocatePadded(std::size_t size) {
    auto data = std::make_unique_for_overwrite<char[]>(size + Bytes::padding);
    std::memset(data.get() + size, 0, Bytes::padding);
    return data;
}

bool writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// ".ticks.json.tmp-": what the temporary files of writers of `file` begin with.
std::string temporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().string() + ".tmp-";
}

// A name beside `file` that no other writer picks: the pid and a per-process counter, hidden with a
// leading dot so that the host app's listing of the folder does not show it.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string name =
        temporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return file.parent_path() / name;
}

// A temporary file is stale when its writer is gone: its process no longer runs, or it is older
// than any write takes (the pid may have been reused, or belong to another machine's process).
bool staleTemporary(const std::filesystem::directory_entry& entry, std::string_view pid) {
    int writer = 0;
    auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), writer);
    if (error != std::errc() || writer <= 0) return true;
    if (::kill(writer, 0) != 0 && errno == ESRCH) return true;
    std::error_code failed;
    auto written = entry.last_write_time(failed);
    return !failed &&
           std::filesystem::file_time_type::clock::now() - written > std::chrono::hours(1);
}

// Removes what writers of `file` killed mid-write left behind, so that they do not pile up.
void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = temporaryPrefix(file);
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (staleTemporary(entry, rest.substr(0, rest.find('-'))))
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace

Bytes::Bytes(std::string_view text) : data_(allocatePadded(text.size())), size_(text.size()) {
    if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
}

const char* describe(ReadFault fault) {
    switch (fault) {
    case ReadFault::none:
        return "was read";
    case ReadFault::missing:
        return "does not exist";
    case ReadFault::notRegular:
        return "is not a regular file";
    case ReadFault::tooLarge:
        return "is too large (over 128 MiB)";
    case ReadFault::unreadable:
        return "cannot be read";
    case ReadFault::outsideFolder:
        return "is a link to a file outside the shared folder";
    }
    return "cannot be read";
}

std::optional<Bytes> readOpened(int descriptor, ReadFault& why);

namespace {

// Opens a file to read it whole. O_NONBLOCK: opening a FIFO must not wait for a writer; a regular
// file ignores the flag.
int openToRead(const char* file, int flags, ReadFault& why) {
    int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags);
    if (fd < 0)
        why = errno == ENOENT || errno == ENOTDIR ? ReadFault::missing : ReadFault::unreadable;
    return fd;
}

// The path of `file` with every link resolved, or none (with `why`) when that fails.
std::optional<std::string> resolved(const std::filesystem::path& file, ReadFault& why) {
    std::unique_ptr<char, decltype(&std::free)> path(::realpath(file.c_str(), nullptr), &std::free);
    if (!path) {
        why = errno == ENOENT || errno == ENOTDIR ? ReadFault::missing : ReadFault::unreadable;
        return std::nullopt;
    }
    return std::string(path.get());
}

// readAllInside's answer; errno says why when there is none.
std::optional<Bytes> readInside(const std::filesystem::path& folder, std::string_view name,
                                ReadFault& why) {
    const std::filesystem::path file = folder / name;
    // Not a link, as the name is opened: O_NOFOLLOW makes a link put there meanwhile fail the open.
    Descriptor in(openToRead(file.c_str(), O_NOFOLLOW, why));
    if (in.fd >= 0) return readOpened(in.fd, why);
    if (errno != ELOOP) return std::nullopt;
    why = ReadFault::none;
    auto target = resolved(file, why);
    auto root = target ? resolved(folder, why) : std::nullopt;
    if (!target || !root) return std::nullopt;
    if (!target->starts_with(*root + "/")) {
        why = ReadFault::outsideFolder;
        return std::nullopt;
    }
    // The resolved path holds no link; one put in its place meanwhile is not followed.
    Descriptor linked(openToRead(target->c_str(), O_NOFOLLOW, why));
    if (linked.fd < 0) return std::nullopt;
    return readOpened(linked.fd, why);
}

} // namespace

std::optional<Bytes> readAll(const std::filesystem::path& file, ReadFault* fault) {
    ReadFault ignored;
    ReadFault& why = fault ? *fault : ignored;
    why = ReadFault::none;
    Descriptor in(openToRead(file.c_str(), 0, why));
    if (in.fd < 0) return std::nullopt;
    return readOpened(in.fd, why);
}

std::optional<Bytes> readAllInside(const std::filesystem::path& folder, std::string_view name,
                                   ReadFault* fault, std::error_code* error) {
    ReadFault ignored;
    ReadFault& why = fault ? *fault : ignored;
    why = ReadFault::none;
    std::optional<Bytes> bytes = readInside(folder, name, why);
    if (error) *error = bytes ? std::error_code() : std::error_code(errno, std::generic_category());
    return bytes;
}

// The whole content of an open file, as readAll answers.
std::optional<Bytes> readOpened(int descriptor, ReadFault& why) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        why = ReadFault::unreadable;
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        why = ReadFault::notRegular;
        return std::nullopt;
    }
    if (status.st_size < 0 || std::uintmax_t(status.st_size) > largestReadFile) {
        why = ReadFault::tooLarge;
        return std::nullopt;
    }
    // The size is a first guess: the file may grow or shrink while it is read. One byte more lets
    // the read that finds the end land without growing the buffer.
    std::size_t capacity = status.st_size > 0 ? std::size_t(status.st_size) + 1 : 4096;
    auto data = allocatePadded(capacity);
    populatePages(data.get(), capacity);
    std::size_t size = 0;
    while (true) {
        if (size == capacity) {
            // A file that grows while it is read is held to the same limit.
            if (capacity > largestReadFile) {
                why = ReadFault::tooLarge;
                return std::nullopt;
            }
            std::size_t larger = std::min(capacity * 2, largestReadFile + 1);
            auto grown = allocatePadded(larger);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        ssize_t got = ::read(descriptor, data.get() + size, capacity - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            why = ReadFault::unreadable;
            return std::nullopt;
        }
        if (got == 0) break;
        size += std::size_t(got);
    }
    std::memset(data.get() + size, 0, Bytes::padding);
    return Bytes(std::move(data), size);
}

bool replaceAll(const std::filesystem::path& file, std::string_view bytes, std::error_code* error) {
    std::error_code ignored;
    std::error_code& why = error ? *error : ignored;
    why.clear();
    auto fail = [&why](int number) {
        why = std::error_code(number ? number : EIO, std::generic_category());
        return false;
    };
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    removeStaleTemporaries(file);
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryBeside(file);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);
    int failure = 0;
    if (!writeWhole(fd, bytes) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(temporary.c_str());
        return fail(failure);
    }
    // The rename itself reaches the disk only with the folder's entry.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0) ::fsync(directory.fd);
    return true;
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    // flock has no timeout of its own: ask without waiting, and again after a short sleep that
    // grows, so a lock held for a moment is taken quickly and a long hold costs few wakeups.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (waited >= limit) {
            busy_ = true;
            return;
        }
        std::this_thread::sleep_for(std::min(pause, limit - waited));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock.
    if (descriptor_ >= 0) ::close(descriptor_);
}

} // namespace platform
