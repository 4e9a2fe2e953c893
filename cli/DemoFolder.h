#pragma once
#include "platform/foundation/Instant.h"
#include "platform/foundation/Region.h"

#include <filesystem>
#include <string>

// Writes an example shared folder into `dir` (made when missing), as the host app would:
// widgets.json, done.json and key.txt, every time relative to `now` and the words in `region`'s
// language. False when it could not, with what went wrong in `problem` for a person to read.
bool writeDemoFolder(const std::filesystem::path& dir, platform::Instant now,
                     const platform::Region& region, std::string* problem = nullptr);
