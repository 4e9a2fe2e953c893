#pragma once
// Whole files read and written as they are, bytes unchanged, for tests.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace larkspin::testing {

inline std::optional<std::string> readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace larkspin::testing
