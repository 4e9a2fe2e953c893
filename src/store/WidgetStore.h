#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GroupContainers.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace larkspin {

// What a tick toggle did.
struct TickOutcome {
    enum class Result { ticked, undone, notWritten };
    Result result = Result::notWritten;
    double at = 0;   // ticked: the tick's time in ms
    std::string why; // notWritten: why nothing was recorded
    // notWritten: the system's reason, when there is one (ENOSPC for a full disk, EBUSY when
    // another process kept the folder's lock too long).
    std::error_code error;
    // An unreadable ticks.json was renamed to this before the new table was written, so that
    // nothing a person had is destroyed.
    std::optional<std::filesystem::path> keptAside;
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

// The only code that touches the shared folder. Every member goes to the disk afresh; every
// failure yields the empty value of what was asked for.
class WidgetStore {
public:
    WidgetStore(const platform::GroupContainers& containers, const platform::Clock& clock)
        : containers_(containers), clock_(clock) {}

    std::optional<std::filesystem::path> folder() const;
    std::string key() const;
    // Records a tick for the reminder, or undoes one made less than 3 s ago, and says which.
    TickOutcome toggle(std::string_view id) const;
    // The last toggle of this store and its copies (the tick intent runs it out of sight).
    std::optional<TickOutcome> lastToggle() const;
    // True when `bytes` are what this store and its copies last wrote to ticks.json: so that a
    // watcher of the folder tells its own writes from another process's.
    bool wroteTicks(std::string_view bytes) const;

    SnapshotRef snapshot() const; // null when absent, unusable or of another version
    DoneRef done() const;         // never null
    TicksRef ticks() const;       // never null

    const platform::Clock& clock() const { return clock_; }

    // From now on snapshot(), done(), ticks() and key() ask `kept` (none: the disk again). Set
    // before other threads read.
    void keepReadsIn(std::shared_ptr<const KeptReads> kept) { kept_ = std::move(kept); }

private:
    // What this store wrote: shared by its copies, guarded for the server's threads.
    struct Writes {
        std::mutex mutex;
        std::optional<std::string> ticks;
        std::optional<TickOutcome> lastToggle;
    };
    TickOutcome toggleLocked(const std::filesystem::path& shared, std::string_view id) const;
    TickOutcome remember(TickOutcome outcome, std::optional<std::string> written = {}) const;

    const platform::GroupContainers& containers_;
    const platform::Clock& clock_;
    std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
    std::shared_ptr<const KeptReads> kept_;
};

} // namespace larkspin
