#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Clock.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

// The states the host app might leave the demo's shared folder in, for the page's scenario menu.
class DemoScenarios {
public:
    struct Scenario {
        std::string_view id;
        std::string_view name;
    };
    // "lively" first: what --demo starts with.
    static const std::vector<Scenario>& all();
    static bool knows(std::string_view id);

    // Writes the demo's shared folder into a folder, every time relative to a moment; false when
    // it could not. The program that hosts the preview has the one that `demo-folder` uses.
    using WriteDemo = std::function<bool(const std::filesystem::path& folder, platform::Instant now,
                                         const platform::Locality& locality)>;

    DemoScenarios(std::filesystem::path folder, const platform::Clock& clock,
                  platform::Locality locality, WriteDemo writeDemo)
        : folder_(std::move(folder)), clock_(&clock), locality_(std::move(locality)),
          writeDemo_(std::move(writeDemo)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Rewrites the folder as the scenario says, with times relative to the clock's now.
    // `shownLists` are the lists Today widgets are configured with: "a list deleted" deletes
    // the first of them (or the snapshot's first list). False for an unknown scenario, or when
    // the folder could not be written. Not to be called twice at once.
    bool apply(std::string_view id, const std::vector<std::string>& shownLists) const;

private:
    std::filesystem::path folder_;
    const platform::Clock* clock_;
    platform::Locality locality_;
    WriteDemo writeDemo_;
};

} // namespace preview
