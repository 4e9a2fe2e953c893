#pragma once
#include "platform/foundation/time/Instant.h"
#include "platform/host/Timeline.h"

#include <any>
#include <memory>
#include <vector>

namespace platform {

// A provider's entry as the host keeps it: the date it needs, and the entry itself, whose type
// only the configuration that made it knows. Shared, never copied.
class HostedEntry {
public:
    HostedEntry() = default;
    template <TimelineEntry E> static HostedEntry of(E entry) {
        HostedEntry hosted;
        hosted.date = Instant(entry.date);
        hosted.value_ = std::make_shared<const E>(std::move(entry));
        return hosted;
    }

    Instant date;

    // The entry, when it is an E.
    template <class E> const E* as() const {
        auto* held = std::any_cast<std::shared_ptr<const E>>(&value_);
        return held ? held->get() : nullptr;
    }
    bool empty() const { return !value_.has_value(); }

private:
    std::any value_;
};

struct HostedTimeline {
    std::vector<HostedEntry> entries;
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd;

    template <TimelineEntry E> static HostedTimeline of(Timeline<E> timeline) {
        HostedTimeline hosted{{}, timeline.policy};
        hosted.entries.reserve(timeline.entries.size());
        for (E& entry : timeline.entries)
            hosted.entries.push_back(HostedEntry::of(std::move(entry)));
        return hosted;
    }
};

} // namespace platform
