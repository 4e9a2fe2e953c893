#include "serve/SharedFileCache.h"

#include <sys/stat.h>

namespace serve {

FileVersion FileVersion::of(const std::filesystem::path& file) {
    // stat, not lstat: a link's target is what the readers read.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_ctim};
}

bool operator==(const FileVersion& a, const FileVersion& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

SharedFileCache::Located SharedFileCache::locate(const char* name) const {
    Located located{disk_.folder(), {}};
    if (located.folder) located.file = FileVersion::of(*located.folder / name);
    return located;
}

// The version is taken before the read: a file replaced meanwhile is read again at the next ask,
// as its version then differs from the one kept.
larkspin::SnapshotRef SharedFileCache::snapshot() const {
    return snapshot_.get(locate("widgets.json"), [&] { return disk_.snapshot(); });
}

larkspin::DoneRef SharedFileCache::done() const {
    return done_.get(locate("done.json"), [&] { return disk_.done(); });
}

larkspin::TicksRef SharedFileCache::ticks() const {
    return ticks_.get(locate("ticks.json"), [&] { return disk_.ticks(); });
}

std::string SharedFileCache::key() const {
    return key_.get(locate("key.txt"), [&] { return disk_.key(); });
}

std::vector<SharedFileNote> SharedFileCache::notes() const {
    std::array<Located, 4> versions = {locate("widgets.json"), locate("done.json"),
                                       locate("ticks.json"), locate("key.txt")};
    return notes_.get(versions, [&] { return sharedFileNotes(disk_); });
}

} // namespace serve
