#include "serve/SharedFileNotes.h"

#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/foundation/Files.h"

namespace serve {

std::vector<SharedFileNote> sharedFileNotes(const std::optional<std::filesystem::path>& folder) {
    using About = SharedFileNote::About;
    std::vector<SharedFileNote> notes;
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) {
        notes.push_back({About::folder, "No shared folder: nothing from the host app is read."});
        return notes;
    }
    if (auto bytes = platform::readAll(*folder / "widgets.json")) {
        auto decoded = larkspin::diagnoseSnapshot(*bytes);
        if (!decoded.value || !*decoded.value)
            notes.push_back({About::snapshot, "widgets.json is not used: " + decoded.fault.text()});
        else if ((*decoded.value)->v != 1)
            notes.push_back({About::snapshot, "widgets.json is not used: version " +
                                                  std::to_string((*decoded.value)->v) +
                                                  ", and only version 1 is read."});
    } else {
        notes.push_back({About::snapshot, "widgets.json is missing."});
    }
    if (auto bytes = platform::readAll(*folder / "done.json")) {
        auto decoded = larkspin::diagnoseDone(*bytes);
        if (!decoded.value)
            notes.push_back({About::done, "done.json is not used: " + decoded.fault.text()});
    }
    if (auto bytes = platform::readAll(*folder / "ticks.json")) {
        auto decoded = larkspin::diagnoseTicks(*bytes);
        if (!decoded.value)
            notes.push_back({About::ticks, "ticks.json is not used: " + decoded.fault.text()});
    }
    if (auto bytes = platform::readAll(*folder / "key.txt")) {
        if (!larkspin::decodeKey(bytes->view()))
            notes.push_back({About::key, "key.txt is not used: it is not UTF-8 text; links carry "
                                         "an empty key."});
    } else {
        notes.push_back({About::key, "key.txt is missing: links carry an empty key."});
    }
    return notes;
}

std::vector<std::string> notesFor(const std::vector<SharedFileNote>& notes, std::string_view kind,
                                  bool showsEmptyState) {
    using About = SharedFileNote::About;
    const bool today = kind == larkspin::config::todayKind();
    // Quick Actions has no empty state: only its words come from the snapshot.
    const bool hasEmptyState = kind != larkspin::config::actionsKind();
    std::vector<std::string> texts;
    for (const SharedFileNote& note : notes) {
        bool applies = false;
        switch (note.about) {
        case About::folder:
            applies = showsEmptyState;
            break;
        case About::snapshot:
            applies = showsEmptyState && hasEmptyState;
            break;
        case About::done:
        case About::ticks:
            applies = today;
            break;
        case About::key:
            applies = true;
            break;
        }
        if (applies) texts.push_back(note.text);
    }
    return texts;
}

} // namespace serve
