#pragma once
#include "platform/host/Timeline.h"
#include "platform/host/WidgetFamily.h"

#include <concepts>
#include <functional>

namespace platform {

// What the host tells a provider about a request.
struct TimelineProviderContext {
    bool isPreview = false; // the widget gallery is asking
    WidgetFamily family = WidgetFamily::systemSmall;
};

// A provider for a statically configured widget. Snapshot and timeline answers come through a
// completion, called once.
template <class P>
concept TimelineProvider = TimelineEntry<typename P::Entry> &&
    requires(const P& provider, const TimelineProviderContext& context,
             std::function<void(typename P::Entry)> onEntry,
             std::function<void(Timeline<typename P::Entry>)> onTimeline) {
    { provider.placeholder(context) } -> std::convertible_to<typename P::Entry>;
    provider.getSnapshot(context, onEntry);
    provider.getTimeline(context, onTimeline);
};

// A provider for a widget configured by an intent: the host hands it the configured intent with
// every snapshot and timeline request.
template <class P>
concept AppIntentTimelineProvider = TimelineEntry<typename P::Entry> &&
    requires(const P& provider, const typename P::Intent& intent,
             const TimelineProviderContext& context) {
    { provider.placeholder(context) } -> std::convertible_to<typename P::Entry>;
    { provider.snapshot(intent, context) } -> std::convertible_to<typename P::Entry>;
    { provider.timeline(intent, context) } -> std::convertible_to<Timeline<typename P::Entry>>;
};

} // namespace platform
