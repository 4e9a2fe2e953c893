#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace preview {

// One widget on the preview desktop as it is kept between runs: its kind, family and the stored
// parameters of its configuration intent (the Today widget's chosen list).
struct Placement {
    std::string kind;
    std::string family; // "systemSmall", ...
    std::map<std::string, std::string, std::less<>> configuration;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// The preview desktop's own file: the placed widgets in desktop order. Lives in the user's state
// folder and is replaced whole and atomically, so a crash never leaves half a desktop behind.
class PlacementFile {
public:
    explicit PlacementFile(std::filesystem::path file) : file_(std::move(file)) {}

    // $XDG_STATE_HOME/larkspin/desktop.json, else ~/.local/state/larkspin/desktop.json; none
    // when neither variable is set.
    static std::optional<std::filesystem::path> defaultLocation();

    const std::filesystem::path& path() const { return file_; }
    // The placements; none when the file is missing. A file that cannot be read also gives none,
    // with `fault` saying why (the desktop then starts afresh).
    std::optional<std::vector<Placement>> load(std::string& fault) const;
    // Writes the placements, making the folder when needed. False when that fails, with `error`
    // (when given) saying why.
    [[nodiscard]] bool save(const std::vector<Placement>& placements,
                            std::error_code* error = nullptr) const;

private:
    std::filesystem::path file_;
};

} // namespace preview
