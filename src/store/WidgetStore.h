#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/files/GroupContainers.h"
#include "platform/foundation/time/Clock.h"
#include "store/SharedFileReads.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace larkspin {

// What a tick toggle did.
struct TickOutcome {
    enum class Result { ticked, undone, notWritten };
    Result result = Result::notWritten;
    double at = 0;   // ticked: the tick's time in ms
    std::string why; // notWritten: why nothing was recorded
    // notWritten: the system's reason, when there is one (ENOSPC for a full disk, EBUSY when
    // another process kept the folder's lock too long), and the file a failed write was for.
    std::error_code error{};
    std::optional<std::filesystem::path> unwritten{};
    // An unreadable ticks.json was renamed to this before the new table was written, so that
    // nothing a person had is destroyed.
    std::optional<std::filesystem::path> keptAside{};
};

// Decoded shared files kept between reads, for a reader that runs long (the preview server): a
// store given one asks it rather than the disk. It answers as the store's own reads would.
class KeptReads {
public:
    virtual ~KeptReads() = default;
    virtual SnapshotRef snapshot() const = 0;
    virtual DoneRef done() const = 0;
    virtual TicksRef ticks() const = 0;
    virtual std::string key() const = 0;
};

// When a store reads a shared file: afresh on every call (a server, whose requests come over
// time), or once for the store's whole life (one command is one request: every entry, picture and
// note of it comes from the same read of each file).
enum class StoreReads { afresh, once };

// The only code that touches the shared folder. Every failure yields the empty value of what was
// asked for, and the read that found it keeps why (checks()).
class WidgetStore {
public:
    WidgetStore(const platform::GroupContainers& containers, const platform::Clock& clock,
                StoreReads reads = StoreReads::afresh)
        : containers_(containers), clock_(clock), reads_(reads) {}

    std::optional<std::filesystem::path> folder() const;
    std::string key() const;
    // Records a tick for the reminder, or undoes one made less than 3 s ago, and says which.
    // Writes ticks.json, and what this store holds of it when it reads once.
    TickOutcome toggle(std::string_view id);
    // The last toggle of this store and its copies (the tick intent runs it out of sight).
    std::optional<TickOutcome> lastToggle() const;
    // True when `bytes` are what this store and its copies last wrote to ticks.json: so that a
    // watcher of the folder tells its own writes from another process's.
    bool wroteTicks(std::string_view bytes) const;

    SnapshotRef snapshot() const; // null when absent, unusable or of another version
    DoneRef done() const;         // never null
    TicksRef ticks() const;       // never null
    // What reading each shared file found (widgets.json, done.json, ticks.json, key.txt, in that
    // order): a store that reads once answers from the reads its values came from, reading only
    // the files it has not read yet; the other reads them all now. Empty without a folder.
    std::vector<FileCheck> checks() const;

    const platform::Clock& clock() const { return clock_; }

    // From now on snapshot(), done(), ticks() and key() ask `kept` (none: the disk again). Set
    // before other threads read.
    void keepReadsIn(std::shared_ptr<const KeptReads> kept) { kept_ = std::move(kept); }

private:
    // The reads of a store that reads once.
    struct HeldReads {
        std::mutex mutex;
        std::optional<FileRead<SnapshotRef>> snapshot;
        std::optional<FileRead<DoneRef>> done;
        std::optional<FileRead<TicksRef>> ticks;
        std::optional<FileRead<std::string>> key;
    };
    template <class Value>
    FileRead<Value> read(std::optional<FileRead<Value>> HeldReads::*held,
                         FileRead<Value> (*reader)(const Folder&)) const;
    void holdWrittenTicks(TickTable ticks);

    // What this store wrote: shared by its copies, guarded for the server's threads.
    struct Writes {
        std::mutex mutex;
        std::optional<std::string> ticks;
        std::optional<TickOutcome> lastToggle;
    };
    TickOutcome toggleLocked(const std::filesystem::path& shared, std::string_view id);
    TickOutcome remember(TickOutcome outcome, std::optional<std::string> written = {});

    const platform::GroupContainers& containers_;
    const platform::Clock& clock_;
    StoreReads reads_;
    std::shared_ptr<HeldReads> held_ = std::make_shared<HeldReads>();
    std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
    std::shared_ptr<const KeptReads> kept_;
};

} // namespace larkspin
