/*
 * Creates a uniquely named, empty folder under the system temporary directory when constructed,
 * and deletes it with all its contents when destroyed. Files inside it are written and read by
 * name relative to it through the shared text-file helpers.
 */
#pragma once
// The one temporary folder of the tests: made fresh and empty, removed with everything in it.
#include "support/TextFiles.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace larkspin::testing {

class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "larkspin-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards the pattern string holds
        // the created folder's path.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // Errors are swallowed so that the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is forbidden so that two objects never remove the same folder.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    void write(std::string_view name, std::string_view content) const {
        writeText(path_ / name, std::string(content));
    }
    std::optional<std::string> read(std::string_view name) const { return readText(path_ / name); }

private:
    std::filesystem::path path_;
};

} // namespace larkspin::testing
