#include "preview/DemoScenarios.h"

#include "model/Decoding.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/files/Files.h"
#include "preview/SnapshotJson.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace preview {
namespace {

namespace fs = std::filesystem;
const std::vector<std::string> hostFiles = {"widgets.json", "done.json", "key.txt"};

// The preview's clock to the whole millisecond, as the command line gives it.
platform::Instant wholeMillisecond(const platform::Clock& clock) {
    return platform::Instant::fromMilliseconds(std::round(clock.now().milliseconds()));
}

larkspin::SnapshotRef stagedSnapshot(const fs::path& staging) {
    std::optional<platform::Bytes> bytes = platform::readAll(staging / "widgets.json");
    if (!bytes) return nullptr;
    return larkspin::decodeSnapshot(*bytes);
}

bool writeSnapshot(const fs::path& staging, const SnapshotParts& snapshot) {
    return platform::replaceAll(staging / "widgets.json", snapshotJson(snapshot) + "\n");
}

// The host app deleted a list: it leaves the list picker and its reminders leave the snapshot.
// The list deleted is the first shown one, else the first.
void deleteList(SnapshotParts& snapshot, const std::vector<std::string>& shownLists) {
    if (!snapshot.places || snapshot.places->empty()) return;
    auto& places = *snapshot.places;
    auto chosen = places.begin();
    for (const std::string& shown : shownLists) {
        auto found = std::find_if(places.begin(), places.end(),
                                  [&](const auto* place) { return place->id == shown; });
        if (found != places.end()) {
            chosen = found;
            break;
        }
    }
    const std::set<std::string_view> ids((*chosen)->ids.begin(), (*chosen)->ids.end());
    places.erase(chosen);
    auto listed = [&](const larkspin::WidgetReminder* reminder) {
        return ids.contains(reminder->id);
    };
    std::erase_if(snapshot.reminders, listed);
    if (snapshot.more) std::erase_if(*snapshot.more, listed);
}

// Changes the staged demo as the scenario says; false when it cannot.
bool rewrite(std::string_view id, const fs::path& staging,
             const std::vector<std::string>& shownLists) {
    std::error_code error;
    if (id == "lively") return true;
    if (id == "noKey") {
        fs::remove(staging / "key.txt", error);
        return true;
    }
    if (id == "brokenJson") {
        // Cut off in the middle, as a host app that died while writing would leave it.
        std::optional<platform::Bytes> bytes = platform::readAll(staging / "widgets.json");
        if (!bytes) return false;
        std::string_view text = bytes->view();
        return platform::replaceAll(staging / "widgets.json", text.substr(0, text.size() / 2));
    }
    larkspin::SnapshotRef staged = stagedSnapshot(staging);
    if (!staged) return false;
    SnapshotParts snapshot(*staged);
    if (id == "emptySnapshot") {
        snapshot.reminders.clear();
        snapshot.places.emplace();
        snapshot.meetings.emplace();
        snapshot.more.reset();
    } else if (id == "otherVersion") {
        snapshot.v = larkspin::WidgetSnapshot::supportedVersion + 1;
    } else if (id == "listDeleted") {
        deleteList(snapshot, shownLists);
    } else {
        return false;
    }
    return writeSnapshot(staging, snapshot);
}

} // namespace

const std::vector<DemoScenarios::Scenario>& DemoScenarios::all() {
    static const std::vector<Scenario> scenarios = {
        {"lively", "The lively example"},
        {"noFolder", "No shared folder"},
        {"emptySnapshot", "An empty snapshot"},
        {"otherVersion", "A snapshot of another version"},
        {"brokenJson", "Broken JSON"},
        {"listDeleted", "A Today widget's list deleted"},
        {"noKey", "No link key"},
    };
    return scenarios;
}

bool DemoScenarios::knows(std::string_view id) {
    return std::any_of(all().begin(), all().end(), [&](const Scenario& s) { return s.id == id; });
}

bool DemoScenarios::apply(std::string_view id, const std::vector<std::string>& shownLists) const {
    if (!knows(id)) return false;
    std::error_code error;
    if (id == "noFolder") {
        fs::remove_all(folder_, error);
        return !error;
    }
    // Everything is written beside the folder first and then moved in file by file, so that the
    // widgets never read a half-written file of the demo (only the broken one it means to write).
    // One staging folder serves every call: the caller runs one scenario at a time.
    fs::path staging = folder_.parent_path() / ".staging";
    fs::remove_all(staging, error);
    // The demo folder as the `demo-folder` command writes it, into `staging`, for the preview's
    // clock, zone and locale.
    if (!writeDemo_(staging, wholeMillisecond(*clock_), locality_) ||
        !rewrite(id, staging, shownLists)) {
        fs::remove_all(staging, error);
        return false;
    }
    fs::create_directories(folder_, error);
    bool moved = !error;
    for (const std::string& file : hostFiles) {
        if (fs::exists(staging / file, error))
            fs::rename(staging / file, folder_ / file, error);
        else
            fs::remove(folder_ / file, error);
        moved = moved && !error;
    }
    fs::remove_all(staging, error);
    return moved;
}

} // namespace preview
