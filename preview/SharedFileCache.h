#pragma once
#include "platform/foundation/cache/BoundedCache.h"
#include "preview/SharedFileNotes.h"
#include "store/WidgetStore.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace preview {

// One version of a file as the file system tells it apart: a rewrite in place changes the change
// time, an atomic replace the inode. Equal versions have equal content.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec changed{};

    static FileVersion of(const std::filesystem::path& file);
    friend bool operator==(const FileVersion& a, const FileVersion& b);
};

// The preview server's reads of the shared folder. A large widgets.json takes far more memory
// decoded than on disk, and every page request and every widget's timeline asks for it: each
// version of each file is read and decoded once, and shared until the file changes: its value for
// the widgets and its check for the page's notes come from that one read, by the store's own
// readers.
class SharedFileCache final : public larkspin::KeptReads {
public:
    explicit SharedFileCache(larkspin::WidgetStore disk) : disk_(std::move(disk)) {}

    larkspin::SnapshotRef snapshot() const override;
    larkspin::DoneRef done() const override;
    larkspin::TicksRef ticks() const override;
    std::string key() const override;
    // What `check` would say of the folder's files, for the page.
    std::vector<SharedFileNote> notes() const;

private:
    // The version of one shared file, with the folder it lies in (the folder may come and go).
    struct Located {
        std::optional<std::filesystem::path> folder;
        FileVersion file;
        friend bool operator==(const Located&, const Located&) = default;
    };
    Located locate(const char* name) const;

    larkspin::WidgetStore disk_;
    // Each file's read of its latest version, made once however many ask for it at once.
    template <class Value>
    struct KeptRead : platform::BoundedCache<Located, larkspin::FileRead<Value>> {
        KeptRead()
            : platform::BoundedCache<Located, larkspin::FileRead<Value>>(
                  {.count = 1}, platform::Eviction::firstKept) {}
    };
    template <class Value>
    larkspin::FileRead<Value>
    read(KeptRead<Value>& kept, const char* name,
         larkspin::FileRead<Value> (*reader)(const larkspin::Folder&)) const;

    mutable KeptRead<larkspin::SnapshotRef> snapshot_;
    mutable KeptRead<larkspin::DoneRef> done_;
    mutable KeptRead<larkspin::TicksRef> ticks_;
    mutable KeptRead<std::string> key_;
};

} // namespace preview
