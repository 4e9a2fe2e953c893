#pragma once
#include "platform/foundation/time/Instant.h"

#include <concepts>
#include <vector>

namespace platform {

// When the host asks for the next timeline. Only atEnd is offered: a new timeline is asked for
// once the last entry's date has passed.
enum class TimelineReloadPolicy { atEnd };

// A timeline entry: anything with the date from which it is shown.
template <class E>
concept TimelineEntry = requires(const E& entry) {
    { entry.date } -> std::convertible_to<Instant>;
};

// Entries ascending by date, and when to ask again.
template <TimelineEntry E> struct Timeline {
    std::vector<E> entries;
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd;
};

} // namespace platform
