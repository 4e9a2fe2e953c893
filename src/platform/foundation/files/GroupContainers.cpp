/*
 * Resolves the folder an app group shares. EnvironmentGroupContainers first checks that the
 * identifier is one plain folder name, then finds the root from environment variables and joins
 * the two. containerURL keeps that path only when it is an existing directory, while lookedIn
 * returns it either way. FixedGroupContainer gives its one folder for any identifier, under the
 * same existence check.
 */
#include "platform/foundation/files/GroupContainers.h"

#include <cstdlib>

namespace platform {

namespace {

std::optional<std::filesystem::path> existingFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload does not throw: a folder that cannot be checked counts as no folder.
    if (std::filesystem::is_directory(folder, error)) return folder;
    return std::nullopt;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, so callers treat unset and empty alike.
    return value ? std::string_view(value) : std::string_view();
}

// Where the groups' folders live: $LARKSPIN_GROUP_CONTAINERS, else the XDG data folder's
// larkspin/group-containers. XDG asks to ignore a relative XDG_DATA_HOME.
std::optional<std::filesystem::path> containersRoot() {
    if (auto root = environment("LARKSPIN_GROUP_CONTAINERS"); !root.empty())
        return std::filesystem::path(root);
    std::filesystem::path data;
    if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        data = xdg;
    } else if (auto home = environment("HOME"); !home.empty()) {
        // With XDG_DATA_HOME unset and HOME=/home/u, the result is
        // /home/u/.local/share/larkspin/group-containers.
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        // Without HOME, no group has a folder.
        return std::nullopt;
    }
    return data / "larkspin" / "group-containers";
}

} // namespace

std::optional<std::filesystem::path>
EnvironmentGroupContainers::containerURL(std::string_view groupIdentifier) const {
    auto folder = lookedIn(groupIdentifier);
    if (!folder) return std::nullopt;
    return existingFolder(*folder);
}

std::optional<std::filesystem::path>
EnvironmentGroupContainers::lookedIn(std::string_view groupIdentifier) const {
    // An identifier that is not one plain folder name names no container.
    if (groupIdentifier.empty() || groupIdentifier == "." || groupIdentifier == ".." ||
        groupIdentifier.find('/') != std::string_view::npos)
        return std::nullopt;
    auto root = containersRoot();
    if (!root) return std::nullopt;
    return *root / groupIdentifier;
}

// The identifier is ignored: every group gets the same folder.
std::optional<std::filesystem::path> FixedGroupContainer::containerURL(std::string_view) const {
    if (!folder_) return std::nullopt;
    return existingFolder(*folder_);
}

} // namespace platform
