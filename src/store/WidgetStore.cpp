#include "store/WidgetStore.h"

#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/foundation/files/Files.h"

#include <chrono>

namespace larkspin {

namespace {

// How long a tick waits for another process's read-change-replace of the folder: such a sequence
// takes milliseconds, so a lock held longer belongs to a stuck process.
constexpr std::chrono::seconds lockLimit{2};

// Renames `file` to "ticks.json.unreadable-<ms>" beside it; none when that fails.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::error_code error;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path aside = file;
        aside += ".unreadable-" + std::to_string(stamp + attempt);
        if (std::filesystem::exists(aside, error) || error) continue;
        std::filesystem::rename(file, aside, error);
        if (!error) return aside;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> WidgetStore::folder() const {
    return containers_.containerURL(config::groupIdentifier());
}

template <class Value>
FileRead<Value> WidgetStore::read(std::optional<FileRead<Value>> HeldReads::*held,
                                  FileRead<Value> (*reader)(const Folder&)) const {
    Folder shared = folder();
    if (reads_ == StoreReads::afresh) return reader(shared);
    std::lock_guard lock(held_->mutex);
    std::optional<FileRead<Value>>& kept = (*held_).*held;
    if (!kept) kept = reader(shared);
    return *kept;
}

std::string WidgetStore::key() const {
    if (kept_) return kept_->key();
    return read(&HeldReads::key, readKeyFile).value;
}

SnapshotRef WidgetStore::snapshot() const {
    if (kept_) return kept_->snapshot();
    return read(&HeldReads::snapshot, readSnapshotFile).value;
}

DoneRef WidgetStore::done() const {
    if (kept_) return kept_->done();
    return read(&HeldReads::done, readDoneFile).value;
}

TicksRef WidgetStore::ticks() const {
    if (kept_) return kept_->ticks();
    return read(&HeldReads::ticks, readTicksFile).value;
}

std::vector<FileCheck> WidgetStore::checks() const {
    if (!folder()) return {};
    return {read(&HeldReads::snapshot, readSnapshotFile).check,
            read(&HeldReads::done, readDoneFile).check,
            read(&HeldReads::ticks, readTicksFile).check, read(&HeldReads::key, readKeyFile).check};
}

TickOutcome WidgetStore::toggle(std::string_view id) {
    auto shared = folder();
    if (!shared) return remember({TickOutcome::Result::notWritten, 0, "no shared folder"});
    if (id.empty()) return remember({TickOutcome::Result::notWritten, 0, "an empty id"});
    // The replacement below is atomic for readers, but two toggles at once would each read the old
    // table and the later rename would drop the other's tick: the folder lock makes every
    // read-change-replace of our processes wait for the one before it.
    platform::FolderLock lock(*shared, lockLimit);
    if (lock.busy()) {
        TickOutcome busy{TickOutcome::Result::notWritten, 0, "the shared folder is busy"};
        busy.error = std::make_error_code(std::errc::device_or_resource_busy);
        return remember(std::move(busy));
    }
    return toggleLocked(*shared, id);
}

TickOutcome WidgetStore::toggleLocked(const std::filesystem::path& shared, std::string_view id) {
    const std::filesystem::path file = shared / "ticks.json";
    TickOutcome outcome;
    // Read afresh whatever the store holds: the table changes only under the lock.
    FileRead<TicksRef> read = readTicksFile(shared);
    if (read.check.status == FileCheck::Status::Unusable) {
        // A table that cannot be read is kept, renamed, rather than overwritten.
        outcome.keptAside = keepAside(file);
        if (!outcome.keptAside)
            return remember({TickOutcome::Result::notWritten, 0,
                             "ticks.json cannot be read and could not be set aside"});
    }
    TickTable ticks = *read.value;
    double now = clock_.now().milliseconds();
    auto entry = ticks.find(id);
    if (entry != ticks.end() && entry->second + TickWindow::seconds * 1000 > now) {
        ticks.erase(entry);
        outcome.result = TickOutcome::Result::undone;
    } else {
        ticks.insert_or_assign(std::string(id), now);
        outcome.result = TickOutcome::Result::ticked;
        outcome.at = now;
    }
    auto encoded = encodeTicks(ticks);
    if (!encoded || !platform::replaceAll(file, *encoded, &outcome.error)) {
        outcome.result = TickOutcome::Result::notWritten;
        outcome.at = 0;
        outcome.why = "ticks.json could not be written";
        outcome.unwritten = file;
        return remember(std::move(outcome));
    }
    holdWrittenTicks(std::move(ticks));
    return remember(std::move(outcome), std::string(*encoded));
}

// A store that reads once knows the table it wrote without reading it back.
void WidgetStore::holdWrittenTicks(TickTable ticks) {
    if (reads_ != StoreReads::once) return;
    std::lock_guard lock(held_->mutex);
    held_->ticks = FileRead<TicksRef>{std::make_shared<const TickTable>(std::move(ticks)),
                                      FileCheck("ticks.json", FileCheck::Status::Ok)};
}

TickOutcome WidgetStore::remember(TickOutcome outcome, std::optional<std::string> written) {
    std::lock_guard lock(writes_->mutex);
    if (written) writes_->ticks = std::move(written);
    writes_->lastToggle = outcome;
    return outcome;
}

std::optional<TickOutcome> WidgetStore::lastToggle() const {
    std::lock_guard lock(writes_->mutex);
    return writes_->lastToggle;
}

bool WidgetStore::wroteTicks(std::string_view bytes) const {
    std::lock_guard lock(writes_->mutex);
    return writes_->ticks && *writes_->ticks == bytes;
}

} // namespace larkspin
