#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Stands in for the platform's app-group containers: the folder an app group shares, or none.
// It never creates the folder; one that does not exist is no folder.
class GroupContainers {
public:
    virtual ~GroupContainers() = default;
    virtual std::optional<std::filesystem::path>
    containerURL(std::string_view groupIdentifier) const = 0;
    // Where the group's folder would be, whether or not it exists (for saying where one looked).
    virtual std::optional<std::filesystem::path>
    lookedIn(std::string_view groupIdentifier) const = 0;
};

// The group's folder under $LARKSPIN_GROUP_CONTAINERS, else under
// $XDG_DATA_HOME/larkspin/group-containers (~/.local/share/... when XDG_DATA_HOME is unset).
class EnvironmentGroupContainers final : public GroupContainers {
public:
    std::optional<std::filesystem::path>
    containerURL(std::string_view groupIdentifier) const override;
    std::optional<std::filesystem::path> lookedIn(std::string_view groupIdentifier) const override;
};

// One given folder for every group (the program's --folder), or none at all (--no-folder).
class FixedGroupContainer final : public GroupContainers {
public:
    explicit FixedGroupContainer(std::optional<std::filesystem::path> folder)
        : folder_(std::move(folder)) {}
    std::optional<std::filesystem::path> containerURL(std::string_view) const override;
    std::optional<std::filesystem::path> lookedIn(std::string_view) const override {
        return folder_;
    }

private:
    std::optional<std::filesystem::path> folder_;
};

} // namespace platform
