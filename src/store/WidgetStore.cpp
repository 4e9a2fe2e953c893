#include "store/WidgetStore.h"

#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/foundation/Files.h"

namespace larkspin {

namespace {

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

} // namespace

std::optional<std::filesystem::path> WidgetStore::folder() const {
    return containers_.containerURL(config::groupIdentifier());
}

std::string WidgetStore::key() const {
    auto bytes = readFile(folder(), "key.txt");
    if (!bytes) return {};
    auto key = decodeKey(bytes->view());
    return key ? std::move(*key) : std::string();
}

SnapshotRef WidgetStore::snapshot() const {
    auto bytes = readFile(folder(), "widgets.json");
    if (!bytes) return nullptr;
    SnapshotRef snapshot = decodeSnapshot(std::move(*bytes));
    if (!snapshot || !snapshot->supported()) return nullptr;
    return snapshot;
}

DoneRef WidgetStore::done() const {
    auto bytes = readFile(folder(), "done.json");
    if (bytes)
        if (auto done = decodeDone(*bytes))
            return std::make_shared<const DoneSet>(std::move(*done));
    return std::make_shared<const DoneSet>();
}

TicksRef WidgetStore::ticks() const {
    return std::make_shared<const TickTable>(readTicks(folder()));
}

void WidgetStore::toggle(std::string_view id) const {
    auto shared = folder();
    if (!shared || id.empty()) return;
    double now = clock_.now().milliseconds();
    // The replacement below is atomic for readers, but two toggles at once would each read the old
    // table and the later rename would drop the other's tick: the folder lock makes every
    // read-change-replace of our processes wait for the one before it.
    platform::FolderLock lock(*shared);
    TickTable ticks = readTicks(shared);
    auto entry = ticks.find(id);
    if (entry != ticks.end() && entry->second + TickWindow::seconds * 1000 > now) {
        ticks.erase(entry);
    } else {
        ticks.insert_or_assign(std::string(id), now);
    }
    auto bytes = encodeTicks(ticks);
    if (!bytes) return;
    // A failed write leaves the old table whole, and the next tap tries again.
    (void)platform::replaceAll(*shared / "ticks.json", *bytes);
}

} // namespace larkspin
