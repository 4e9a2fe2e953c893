#pragma once
// The store's four readers, each answering the value the widgets use and what its one read of the
// file found: a reader's empty value always comes with the reason beside it.
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "store/FileCheck.h"

#include <filesystem>
#include <optional>
#include <string>

namespace larkspin {

// The shared folder, absent when the platform gives none: every file then reads as missing.
using Folder = std::optional<std::filesystem::path>;

template <class Value> struct FileRead {
    Value value;
    FileCheck check;
};

// Null when absent, unusable or of another version than the one read.
FileRead<SnapshotRef> readSnapshotFile(const Folder& folder);
FileRead<DoneRef> readDoneFile(const Folder& folder);   // never null
FileRead<TicksRef> readTicksFile(const Folder& folder); // never null
FileRead<std::string> readKeyFile(const Folder& folder);

} // namespace larkspin
