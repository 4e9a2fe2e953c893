#pragma once
#include "intents/ReminderPlaceEntity.h"
#include "platform/foundation/locale/Locality.h"
#include "store/WidgetStore.h"

#include <optional>
#include <string>
#include <vector>

namespace larkspin {

// Which lists the Today widget can show: "Today" followed by every list of the snapshot in the
// shared folder, read afresh at every call. Never fails: without a usable snapshot the only
// choice is Today.
class ReminderPlaceQuery {
public:
    ReminderPlaceQuery(const WidgetStore& store, platform::Locality locality)
        : store_(store), locality_(std::move(locality)) {}

    std::vector<ReminderPlaceEntity> all() const;
    // The entities for the ids, in request order; an unknown id is dropped, a repeated one
    // repeated.
    std::vector<ReminderPlaceEntity> entities(const std::vector<std::string>& ids) const;
    std::vector<ReminderPlaceEntity> suggestedEntities() const { return all(); }
    std::optional<ReminderPlaceEntity> defaultResult() const;

private:
    const WidgetStore& store_;
    platform::Locality locality_;
};

} // namespace larkspin
