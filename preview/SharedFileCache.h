#pragma once
#include "preview/SharedFileNotes.h"
#include "store/WidgetStore.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace serve {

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

// A value made from some version of the files, made once however many ask for it at once: the
// first asker makes it, the others wait for that one making, and all share the result until the
// version changes.
template <class Version, class Value> class KeptValue {
public:
    template <class Make> Value get(const Version& version, Make make) {
        std::promise<Value> promise;
        std::shared_future<Value> value;
        std::uint64_t making = 0;
        {
            std::lock_guard lock(mutex_);
            if (!value_.valid() || !(version_ == version)) {
                version_ = version;
                value_ = promise.get_future().share();
                making = ++makings_;
            }
            value = value_;
        }
        if (making) {
            try {
                promise.set_value(make());
            } catch (...) {
                forget(making);
                promise.set_exception(std::current_exception());
            }
        }
        return value.get();
    }

private:
    // A making that failed is not kept: the next asker tries again.
    void forget(std::uint64_t making) {
        std::lock_guard lock(mutex_);
        if (making == makings_) value_ = {};
    }

    std::mutex mutex_;
    Version version_{};
    std::shared_future<Value> value_;
    std::uint64_t makings_ = 0;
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
    template <class Value> using KeptRead = KeptValue<Located, larkspin::FileRead<Value>>;
    template <class Value>
    larkspin::FileRead<Value>
    read(KeptRead<Value>& kept, const char* name,
         larkspin::FileRead<Value> (*reader)(const larkspin::Folder&)) const;

    mutable KeptRead<larkspin::SnapshotRef> snapshot_;
    mutable KeptRead<larkspin::DoneRef> done_;
    mutable KeptRead<larkspin::TicksRef> ticks_;
    mutable KeptRead<std::string> key_;
};

} // namespace serve
