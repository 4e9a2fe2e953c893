#pragma once
#include "platform/foundation/time/Clock.h"
#include "platform/foundation/time/Instant.h"
#include "platform/host/HostedEntry.h"
#include "platform/host/TapTarget.h"
#include "platform/host/WidgetCenter.h"
#include "platform/host/WidgetConfiguration.h"
#include "platform/host/WidgetFamily.h"
#include "platform/intents/IntentRunner.h"
#include "platform/intents/StoredIntent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using WidgetId = std::uint64_t;

// A widget the user placed: its kind, its family and its stored configuration (the parameters of
// its configuration intent; empty for a static widget).
struct PlacedWidget {
    WidgetId id = 0;
    std::string kind;
    WidgetFamily family = WidgetFamily::systemSmall;
    StoredParameters configuration;
};

// One request the host made of a provider, or one reload it was asked for.
struct HostRequest {
    enum class Type { placeholder, snapshot, timeline, reload, reloadAll };
    std::uint64_t sequence = 0; // counts from 1, in the order the requests were made
    Instant at;                 // the clock when it was made
    Type type = Type::timeline;
    std::string kind;               // empty for reloadAll
    std::optional<WidgetId> widget; // the placed widget asked for, if any
    bool isPreview = false;
    std::optional<WidgetFamily> family;
};
const char* name(HostRequest::Type);

// A change the host tells its listeners about, after the fact and without its lock held.
struct HostEvent {
    enum class Type {
        placed,   // a widget was placed
        removed,  // a widget was removed
        timeline, // a widget has a new timeline (and so a new entry to show)
        entry,    // a widget shows another entry of the same timeline
        request,  // a request was logged (see requests())
    };
    Type type = Type::timeline;
    WidgetId widget = 0; // 0 for a request not made for a placed widget
    std::string kind;
};
const char* name(HostEvent::Type);

// The stand-in for the widget host, driven by the injected clock. It runs a bundle: keeps placed
// widgets, asks their providers for timelines, shows in each widget the last entry whose date has
// come, asks again once the last entry's date has passed (atEnd), reloads on request, routes taps
// and runs intents. Safe to call from several threads: one lock guards its state; providers are
// called under it, listeners, intents, content builders and the URL opener are not.
class WidgetHost final : public WidgetCenter {
public:
    using UrlOpener = std::function<void(const std::string& url)>;
    using Listener = std::function<void(const HostEvent&)>;
    using ListenerId = std::uint64_t;

    // The bundle runner: the host takes the bundle's widgets in the bundle's order.
    WidgetHost(const Clock& clock, std::vector<WidgetConfiguration> widgets);
    template <WidgetBundle B>
    WidgetHost(const Clock& clock, const B& bundle) : WidgetHost(clock, bundle.body()) {}

    const Clock& clock() const { return clock_; }
    // The widgets in bundle order, as the gallery shows them.
    const std::vector<WidgetConfiguration>& gallery() const { return widgets_; }
    const WidgetConfiguration* configuration(std::string_view kind) const;

    // Intent types the host can run (registered by the extension at start-up).
    IntentRunner& intents() { return intents_; }
    const IntentRunner& intents() const { return intents_; }
    void setUrlOpener(UrlOpener opener);

    // Requests made for the gallery or before a widget has content (logged, never kept).
    std::optional<HostedEntry> placeholder(std::string_view kind, WidgetFamily family);
    std::optional<HostedEntry> snapshot(std::string_view kind, WidgetFamily family,
                                        const StoredParameters& configuration, bool isPreview);

    // Places a widget and asks for its timeline at once. Refused (none) for an unknown kind or a
    // family that the kind's configuration does not support.
    std::optional<WidgetId> place(std::string_view kind, WidgetFamily family,
                                  StoredParameters configuration = {});
    bool remove(WidgetId id);
    // A new configuration (the user chose another list): the widget's timeline is asked again.
    bool configure(WidgetId id, StoredParameters configuration);

    std::vector<PlacedWidget> widgets() const;
    std::optional<PlacedWidget> widget(WidgetId id) const;

    // Brings every widget up to the clock: asks again for each timeline whose last date has
    // passed, and tells listeners of widgets that now show another entry.
    void update();
    // The earliest moment after now at which some widget's shown entry changes or its timeline
    // ends; none when nothing is scheduled.
    std::optional<Instant> nextChange() const;

    // The widget's current timeline and the entry it shows now (after update()); none for an
    // unknown widget, or when no entry's date has come yet.
    std::optional<HostedTimeline> timeline(WidgetId id);
    std::optional<HostedEntry> entry(WidgetId id);
    // The host's layout direction: right to left for a user whose language is written so, or as
    // set. Every widget's content is built and drawn in it.
    void setLayoutDirection(LayoutDirection direction) { direction_ = direction; }
    LayoutDirection layoutDirection() const { return direction_; }
    // What the host tells a widget's content views: its family, the scheme, the direction.
    EnvironmentValues environment(WidgetFamily family, ColorScheme scheme) const {
        return ui::environmentFor(family, scheme, ui::WidgetRenderingMode::fullColor, direction_);
    }

    // The content the widget shows now, built for its family and the colour scheme.
    WidgetContent content(WidgetId id, ColorScheme scheme = ColorScheme::light);
    // The content for any entry of a kind (the gallery, a placeholder).
    WidgetContent content(std::string_view kind, const HostedEntry& entry,
                          const EnvironmentValues& environment) const;

    // WidgetCenter: drop the timelines of one kind (or all) and ask their providers again now.
    void reloadTimelines(std::string_view kind) override;
    void reloadAllTimelines() override;

    // A tap that the renderer reports: opens the URL through the opener, or rebuilds the intent
    // from its stored form and performs it.
    TapOutcome tap(const TapTarget& target);

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    // The request log, oldest first, from the request after `sequence`. The host keeps the
    // last 1000 requests only, so that a long-running preview does not grow without end.
    std::vector<HostRequest> requests(std::uint64_t after = 0) const;

private:
    struct Slot {
        PlacedWidget widget;
        std::optional<HostedTimeline> timeline;
        Instant askedAt;           // when the timeline was last asked for
        std::ptrdiff_t shown = -1; // index of the entry last reported as shown
    };
    using Events = std::vector<HostEvent>;

    Slot* find(WidgetId id);
    const Slot* find(WidgetId id) const;
    void ask(Slot& slot, Events& events);
    void bringUpToDate(Slot& slot, Instant now, Events& events);
    void log(HostRequest request, Events& events);
    void notify(const Events& events);
    static std::ptrdiff_t shownIndex(const HostedTimeline& timeline, Instant now);

    const Clock& clock_;
    const std::vector<WidgetConfiguration> widgets_;
    IntentRunner intents_;
    std::atomic<LayoutDirection> direction_ = LayoutDirection::leftToRight;

    mutable std::mutex mutex_;
    std::map<WidgetId, Slot> slots_;
    WidgetId nextId_ = 1;
    std::deque<HostRequest> log_;
    std::uint64_t nextSequence_ = 1;
    UrlOpener opener_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextListener_ = 1;
};

} // namespace platform
