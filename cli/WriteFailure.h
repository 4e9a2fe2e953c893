#pragma once
#include "cli/Exit.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A file that could not be written, said the one way every command says it: the file, the
// system's reason and what to do about it.
//   error: COMMAND: [WHAT: ]FILE could not be written: REASON
//   hint: ...
Exit cannotWrite(std::string_view command, const std::filesystem::path& file,
                 std::error_code reason, std::string_view what = {});

// "FILE could not be written: REASON", for a message that goes on after it.
std::string unwrittenText(const std::filesystem::path& file, std::error_code reason);
// What a person can do about a write that failed for this reason.
std::string writeFailureHint(const std::filesystem::path& file, std::error_code reason);
