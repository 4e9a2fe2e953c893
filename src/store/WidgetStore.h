#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GroupContainers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace larkspin {

// The only code that touches the shared folder. Every member goes to the disk afresh; every
// failure yields the empty value of what was asked for.
class WidgetStore {
public:
    WidgetStore(const platform::GroupContainers& containers, const platform::Clock& clock)
        : containers_(containers), clock_(clock) {}

    std::optional<std::filesystem::path> folder() const;
    std::string key() const;
    // Records a tick for the reminder, or undoes one made less than 3 s ago.
    void toggle(std::string_view id) const;

    SnapshotRef snapshot() const; // null when absent, unusable or of another version
    DoneRef done() const;         // never null
    TicksRef ticks() const;       // never null

    const platform::Clock& clock() const { return clock_; }

private:
    const platform::GroupContainers& containers_;
    const platform::Clock& clock_;
};

} // namespace larkspin
