#pragma once
#include "store/WidgetStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace preview {

// One thing a person should know about the shared folder: a file that is not used, and why.
struct SharedFileNote {
    enum class About { folder, snapshot, done, ticks, key };
    About about;
    std::string
        text; // "widgets.json is not used: /reminders/2/flagged: expected true or false, ..."
};

// What the `check` command says of the shared folder, for the files that are not used: the JSON
// path of the first fault, an unsupported version, a missing folder or file. The widgets
// themselves never show this; they keep their silent empty states.
std::vector<SharedFileNote> sharedFileNotes(const larkspin::WidgetStore& store);
// The same from checks already made (none: no shared folder).
std::vector<SharedFileNote> sharedFileNotes(const std::vector<larkspin::FileCheck>& checks);

// The notes that explain what one widget shows: the folder and the snapshot when it shows its
// empty state (Quick Actions has none), completed ids and ticks for the Today widget, the link
// key for every widget (all three open links carrying it).
std::vector<std::string> notesFor(const std::vector<SharedFileNote>& notes, std::string_view kind,
                                  bool showsEmptyState);

} // namespace preview
