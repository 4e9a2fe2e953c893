#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Instant.h"

#include <filesystem>
#include <string>

// Writes an example shared folder into `dir` (made when missing), as the host app would:
// widgets.json, done.json and key.txt, every time relative to `now` and the words in `locality`'s
// language. False when it could not, with what went wrong in `problem` for a person to read.
bool writeDemoFolder(const std::filesystem::path& dir, platform::Instant now,
                     const platform::Locality& locality, std::string* problem = nullptr);
