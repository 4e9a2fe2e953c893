#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// This program's own executable, for running one of its commands in a child process; none when
// the system does not say.
std::optional<std::filesystem::path> currentProgram();

// Runs `program` with `arguments` (no shell), its standard input, output and error on /dev/null,
// and waits for it. The exit status, or none when it could not be started or did not exit.
std::optional<int> runQuietly(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments);

} // namespace platform
