#include "platform/foundation/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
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

// A name beside `file` that no other writer picks: the pid and a per-process counter, hidden with a
// leading dot so that the host app's listing of the folder does not show it.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++);
    return file.parent_path() / name;
}

} // namespace

Bytes::Bytes(std::string_view text) : data_(allocatePadded(text.size())), size_(text.size()) {
    if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
}

std::optional<Bytes> readAll(const std::filesystem::path& file) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(in.fd, &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
    // The size is a first guess: the file may grow or shrink while it is read. One byte more lets
    // the read that finds the end land without growing the buffer.
    std::size_t capacity = status.st_size > 0 ? std::size_t(status.st_size) + 1 : 4096;
    auto data = allocatePadded(capacity);
    std::size_t size = 0;
    while (true) {
        if (size == capacity) {
            std::size_t larger = capacity * 2;
            auto grown = allocatePadded(larger);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        ssize_t got = ::read(in.fd, data.get() + size, capacity - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        size += std::size_t(got);
    }
    std::memset(data.get() + size, 0, Bytes::padding);
    return Bytes(std::move(data), size);
}

bool replaceAll(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryBeside(file);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the folder's entry.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0) ::fsync(directory.fd);
    return true;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    int result;
    do {
        result = ::flock(descriptor_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock.
    if (descriptor_ >= 0) ::close(descriptor_);
}

} // namespace platform
