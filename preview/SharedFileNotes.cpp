/*
 * Turns the store's per-file checks into notes about the shared folder, then picks the notes that
 * explain one widget. Both overloads of sharedFileNotes end in the one that takes checks. An empty
 * list of checks stands for a missing folder and gives a single folder note. notesFor only filters
 * those notes by the widget's kind and by whether it shows its empty state.
 */
#include "preview/SharedFileNotes.h"

#include "model/Configuration.h"
#include "store/FileCheck.h"

namespace preview {

std::vector<SharedFileNote> sharedFileNotes(const larkspin::WidgetStore& store) {
    return sharedFileNotes(store.checks());
}

std::vector<SharedFileNote> sharedFileNotes(const std::vector<larkspin::FileCheck>& checks) {
    using About = SharedFileNote::About;
    using Status = larkspin::FileCheck::Status;
    std::vector<SharedFileNote> notes;
    // With no checks there is no folder, so the files are not looked at and the folder note is the
    // only one.
    if (checks.empty()) {
        notes.push_back({About::folder, "No shared folder: the widgets show their empty states."});
        return notes;
    }
    for (const larkspin::FileCheck& check : checks) {
        // Any file name other than the first three counts as the key, so a new file name falls
        // under About::key unless it is added here.
        About about = check.file == "widgets.json" ? About::snapshot
                      : check.file == "done.json"  ? About::done
                      : check.file == "ticks.json" ? About::ticks
                                                   : About::key;
        // A check that is neither Unusable nor Missing gives no note. A missing done.json or
        // ticks.json is also silent, so a folder holding only the snapshot and the key gives an
        // empty list.
        if (check.status == Status::Unusable)
            notes.push_back({about, check.file + ": not used: " + check.reason});
        // The host app may leave out done.json, and ticks.json comes with the first tick;
        // without a snapshot or a key the widgets are not what the app meant.
        else if (check.status == Status::Missing &&
                 (about == About::snapshot || about == About::key))
            notes.push_back({about, check.file + ": missing (read as empty)"});
    }
    return notes;
}

std::vector<std::string> notesFor(const std::vector<SharedFileNote>& notes, std::string_view kind,
                                  bool showsEmptyState) {
    using About = SharedFileNote::About;
    // For example, Quick Actions showing its empty state gets the folder and key notes. It gets
    // the snapshot note only if hasEmptyState were true, and never the done or ticks notes.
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

} // namespace preview
