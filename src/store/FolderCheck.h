#pragma once
#include "model/Decoding.h"
#include "store/WidgetStore.h"

#include <optional>
#include <string>
#include <vector>

namespace larkspin {

// What the extension makes of one shared file, and exactly why it does not use it.
struct FileCheck {
    enum class Status { Ok, Missing, Unusable };

    std::string file; // "widgets.json"
    Status status = Status::Missing;
    std::optional<DecodeFault> fault;    // where the content broke a reading rule
    std::string reason;                  // one line for people when unusable
    std::optional<std::int64_t> version; // widgets.json's "v", once it decodes
};

// Reads the four shared files as the readers do (widgets.json, done.json, ticks.json, key.txt)
// and says for each whether it is used. Empty when there is no shared folder.
std::vector<FileCheck> checkSharedFiles(const WidgetStore& store);

} // namespace larkspin
