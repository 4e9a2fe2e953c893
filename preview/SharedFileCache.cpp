#include "preview/SharedFileCache.h"

#include <sys/stat.h>

namespace preview {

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
template <class Value>
larkspin::FileRead<Value>
SharedFileCache::read(KeptRead<Value>& kept, const char* name,
                      larkspin::FileRead<Value> (*reader)(const larkspin::Folder&)) const {
    Located located = locate(name);
    // An older version is of no further use: it goes before the new one is read.
    kept.dropIf([&](const Located& other) { return !(other == located); });
    return kept.get(located, [&] { return reader(located.folder); });
}

larkspin::SnapshotRef SharedFileCache::snapshot() const {
    return read(snapshot_, "widgets.json", larkspin::readSnapshotFile).value;
}

larkspin::DoneRef SharedFileCache::done() const {
    return read(done_, "done.json", larkspin::readDoneFile).value;
}

larkspin::TicksRef SharedFileCache::ticks() const {
    return read(ticks_, "ticks.json", larkspin::readTicksFile).value;
}

std::string SharedFileCache::key() const {
    return read(key_, "key.txt", larkspin::readKeyFile).value;
}

std::vector<SharedFileNote> SharedFileCache::notes() const {
    if (!disk_.folder()) return sharedFileNotes(std::vector<larkspin::FileCheck>{});
    return sharedFileNotes({read(snapshot_, "widgets.json", larkspin::readSnapshotFile).check,
                            read(done_, "done.json", larkspin::readDoneFile).check,
                            read(ticks_, "ticks.json", larkspin::readTicksFile).check,
                            read(key_, "key.txt", larkspin::readKeyFile).check});
}

} // namespace preview
