#include "store/WidgetStore.h"

#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/foundation/Files.h"

#include <chrono>

namespace larkspin {

namespace {

// How long a tick waits for another process's read-change-replace of the folder: such a sequence
// takes milliseconds, so a lock held longer belongs to a stuck process.
constexpr std::chrono::seconds lockLimit{2};

std::optional<platform::Bytes> readFile(const std::optional<std::filesystem::path>& folder,
                                        const char* name) {
    if (!folder) return std::nullopt;
    return platform::readAll(*folder / name);
}

TickTable readTicks(const std::optional<std::filesystem::path>& folder) {
    auto bytes = readFile(folder, "ticks.json");
    if (!bytes) return {};
    auto ticks = decodeTicks(*bytes);
    return ticks ? std::move(*ticks) : TickTable{};
}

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

std::string WidgetStore::key() const {
    if (kept_) return kept_->key();
    auto bytes = readFile(folder(), "key.txt");
    if (!bytes) return {};
    auto key = decodeKey(bytes->view());
    return key ? std::move(*key) : std::string();
}

SnapshotRef WidgetStore::snapshot() const {
    if (kept_) return kept_->snapshot();
    auto bytes = readFile(folder(), "widgets.json");
    if (!bytes) return nullptr;
    SnapshotRef snapshot = decodeSnapshot(std::move(*bytes));
    if (!snapshot || !snapshot->supported()) return nullptr;
    return snapshot;
}

DoneRef WidgetStore::done() const {
    if (kept_) return kept_->done();
    auto bytes = readFile(folder(), "done.json");
    if (bytes)
        if (auto done = decodeDone(*bytes))
            return std::make_shared<const DoneSet>(std::move(*done));
    return std::make_shared<const DoneSet>();
}

TicksRef WidgetStore::ticks() const {
    if (kept_) return kept_->ticks();
    return std::make_shared<const TickTable>(readTicks(folder()));
}

TickOutcome WidgetStore::toggle(std::string_view id) const {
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

TickOutcome WidgetStore::toggleLocked(const std::filesystem::path& shared,
                                      std::string_view id) const {
    const std::filesystem::path file = shared / "ticks.json";
    TickOutcome outcome;
    platform::ReadFault fault = platform::ReadFault::none;
    std::optional<platform::Bytes> bytes = platform::readAll(file, &fault);
    std::optional<TickTable> read =
        bytes ? decodeTicks(*bytes) : std::optional<TickTable>(TickTable{});
    if (!read || (!bytes && fault != platform::ReadFault::missing)) {
        // A table that cannot be read is kept, renamed, rather than overwritten.
        outcome.keptAside = keepAside(file);
        if (!outcome.keptAside)
            return remember({TickOutcome::Result::notWritten, 0,
                             "ticks.json cannot be read and could not be set aside"});
        read = TickTable{};
    }
    TickTable ticks = std::move(*read);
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
        return remember(std::move(outcome));
    }
    return remember(std::move(outcome), std::string(*encoded));
}

TickOutcome WidgetStore::remember(TickOutcome outcome, std::optional<std::string> written) const {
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
