#pragma once
#include "platform/host/HostedEntry.h"
#include "platform/host/TimelineProvider.h"
#include "platform/host/WidgetFamily.h"
#include "platform/intents/AppIntent.h"
#include "platform/intents/StoredIntent.h"
#include "platform/ui/tree/View.h"

#include <concepts>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// What a configuration builds for one entry: a view tree of the toolkit.
using WidgetContent = ui::View;

// One widget as the bundle offers it: kind, gallery texts, families, and its provider and content
// builder with the entry type erased, so that the host holds widgets of any entry type.
// Made with StaticConfiguration or AppIntentConfiguration below.
struct WidgetConfiguration {
    // Copied from an array rather than an initializer list: g++ 12 takes the list's bytes, once
    // inlined into a caller, for uninitialised memory and warns.
    static constexpr WidgetFamily everyFamily[] = {
        WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};

    std::string kind;
    std::string displayName;
    std::string descriptionText;
    std::vector<WidgetFamily> families{std::begin(everyFamily), std::end(everyFamily)};
    // The configuration intent's type name; none for a static configuration.
    std::optional<std::string> intentType;

    // The provider's three requests. `configuration` is the placed widget's stored intent
    // parameters (empty for a static configuration); none when the provider gave no answer.
    std::function<HostedEntry(const TimelineProviderContext&)> placeholder;
    std::function<std::optional<HostedEntry>(const StoredParameters& configuration,
                                             const TimelineProviderContext&)>
        snapshot;
    std::function<std::optional<HostedTimeline>(const StoredParameters& configuration,
                                                const TimelineProviderContext&)>
        timeline;
    // The content for one entry; an empty view when the entry is not of the provider's type.
    std::function<WidgetContent(const HostedEntry&, const EnvironmentValues&)> content;

    // The platform's modifiers, in its words.
    WidgetConfiguration configurationDisplayName(std::string name) && {
        displayName = std::move(name);
        return std::move(*this);
    }
    WidgetConfiguration description(std::string text) && {
        descriptionText = std::move(text);
        return std::move(*this);
    }
    WidgetConfiguration supportedFamilies(std::vector<WidgetFamily> list) && {
        families = std::move(list);
        return std::move(*this);
    }

    bool supports(WidgetFamily family) const {
        for (WidgetFamily offered : families)
            if (offered == family) return true;
        return false;
    }
};

namespace detail {

// Content builders take the entry, or the entry and the environment.
template <class E, class Content>
std::function<WidgetContent(const HostedEntry&, const EnvironmentValues&)>
eraseContent(Content content) {
    return [content = std::move(content)](const HostedEntry& hosted,
                                          const EnvironmentValues& environment) -> WidgetContent {
        const E* entry = hosted.as<E>();
        if (!entry) return WidgetContent();
        if constexpr (std::is_invocable_v<const Content&, const E&, const EnvironmentValues&>)
            return WidgetContent(content(*entry, environment));
        else
            return WidgetContent(content(*entry));
    };
}

} // namespace detail

// A widget without configuration: every request of its provider is the same for all its widgets.
template <TimelineProvider P, class Content>
WidgetConfiguration StaticConfiguration(std::string kind, P provider, Content content) {
    using E = typename P::Entry;
    WidgetConfiguration configuration;
    configuration.kind = std::move(kind);
    configuration.placeholder = [provider](const TimelineProviderContext& context) {
        return HostedEntry::of<E>(provider.placeholder(context));
    };
    configuration.snapshot = [provider](const StoredParameters&,
                                        const TimelineProviderContext& context) {
        std::optional<HostedEntry> answer;
        provider.getSnapshot(context, [&](E entry) {
            if (!answer) answer = HostedEntry::of<E>(std::move(entry));
        });
        return answer;
    };
    configuration.timeline = [provider](const StoredParameters&,
                                        const TimelineProviderContext& context) {
        std::optional<HostedTimeline> answer;
        provider.getTimeline(context, [&](Timeline<E> timeline) {
            if (!answer) answer = HostedTimeline::of<E>(std::move(timeline));
        });
        return answer;
    };
    configuration.content = detail::eraseContent<E>(std::move(content));
    return configuration;
}

// A widget configured by an intent: the host keeps each placed widget's intent as stored
// parameters and rebuilds the intent with `intent(parameters)` for every request.
template <AppIntentTimelineProvider P, class MakeIntent, class Content>
requires std::is_invocable_r_v<typename P::Intent, const MakeIntent&, const StoredParameters&>
    WidgetConfiguration AppIntentConfiguration(std::string kind, MakeIntent intent, P provider,
                                               Content content) {
    using E = typename P::Entry;
    using I = typename P::Intent;
    static_assert(AppIntent<I>, "the configuration intent must be an intent");
    WidgetConfiguration configuration;
    configuration.kind = std::move(kind);
    configuration.intentType = std::string(I::typeName);
    configuration.placeholder = [provider](const TimelineProviderContext& context) {
        return HostedEntry::of<E>(provider.placeholder(context));
    };
    configuration.snapshot = [provider, intent](const StoredParameters& stored,
                                                const TimelineProviderContext& context) {
        return std::optional<HostedEntry>(
            HostedEntry::of<E>(provider.snapshot(intent(stored), context)));
    };
    configuration.timeline = [provider, intent](const StoredParameters& stored,
                                                const TimelineProviderContext& context) {
        return std::optional<HostedTimeline>(
            HostedTimeline::of<E>(Timeline<E>(provider.timeline(intent(stored), context))));
    };
    configuration.content = detail::eraseContent<E>(std::move(content));
    return configuration;
}

// The same, for an intent that rebuilds itself from its stored values.
template <AppIntentTimelineProvider P, class Content>
requires SelfContainedIntent<typename P::Intent>
    WidgetConfiguration AppIntentConfiguration(std::string kind, P provider, Content content) {
    using I = typename P::Intent;
    return AppIntentConfiguration(
        std::move(kind), [](const StoredParameters& stored) { return I::fromParameters(stored); },
        std::move(provider), std::move(content));
}

// A bundle: a type whose body() lists its widgets in the order the host presents them.
template <class B>
concept WidgetBundle = requires(const B& bundle) {
    { bundle.body() } -> std::convertible_to<std::vector<WidgetConfiguration>>;
};

} // namespace platform
