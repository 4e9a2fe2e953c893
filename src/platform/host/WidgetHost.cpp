#include "platform/host/WidgetHost.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t keptRequests = 1000;

} // namespace

const char* name(HostRequest::Type type) {
    switch (type) {
    case HostRequest::Type::placeholder:
        return "placeholder";
    case HostRequest::Type::snapshot:
        return "snapshot";
    case HostRequest::Type::timeline:
        return "timeline";
    case HostRequest::Type::reload:
        return "reload";
    case HostRequest::Type::reloadAll:
        return "reloadAll";
    }
    return "timeline";
}

const char* name(HostEvent::Type type) {
    switch (type) {
    case HostEvent::Type::placed:
        return "placed";
    case HostEvent::Type::removed:
        return "removed";
    case HostEvent::Type::timeline:
        return "timeline";
    case HostEvent::Type::entry:
        return "entry";
    case HostEvent::Type::request:
        return "request";
    }
    return "timeline";
}

WidgetHost::WidgetHost(const Clock& clock, std::vector<WidgetConfiguration> widgets)
    : clock_(clock), widgets_(std::move(widgets)) {}

const WidgetConfiguration* WidgetHost::configuration(std::string_view kind) const {
    for (const WidgetConfiguration& widget : widgets_)
        if (widget.kind == kind) return &widget;
    return nullptr;
}

void WidgetHost::setUrlOpener(UrlOpener opener) {
    std::lock_guard lock(mutex_);
    opener_ = std::move(opener);
}

// ---- requests outside placed widgets

std::optional<HostedEntry> WidgetHost::placeholder(std::string_view kind, WidgetFamily family) {
    const WidgetConfiguration* widget = configuration(kind);
    if (!widget || !widget->placeholder) return std::nullopt;
    Events events;
    std::optional<HostedEntry> answer;
    {
        std::lock_guard lock(mutex_);
        log({0, clock_.now(), HostRequest::Type::placeholder, widget->kind, std::nullopt, false,
             family},
            events);
        answer = widget->placeholder(TimelineProviderContext{false, family});
    }
    notify(events);
    return answer;
}

std::optional<HostedEntry> WidgetHost::snapshot(std::string_view kind, WidgetFamily family,
                                                const StoredParameters& configuration,
                                                bool isPreview) {
    const WidgetConfiguration* widget = this->configuration(kind);
    if (!widget || !widget->snapshot) return std::nullopt;
    Events events;
    std::optional<HostedEntry> answer;
    {
        std::lock_guard lock(mutex_);
        log({0, clock_.now(), HostRequest::Type::snapshot, widget->kind, std::nullopt, isPreview,
             family},
            events);
        answer = widget->snapshot(configuration, TimelineProviderContext{isPreview, family});
    }
    notify(events);
    return answer;
}

// ---- placed widgets

std::optional<WidgetId> WidgetHost::place(std::string_view kind, WidgetFamily family,
                                          StoredParameters configuration) {
    const WidgetConfiguration* widget = this->configuration(kind);
    if (!widget || !widget->supports(family)) return std::nullopt;
    Events events;
    WidgetId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        Slot& slot = slots_[id];
        slot.widget = PlacedWidget{id, widget->kind, family, std::move(configuration)};
        events.push_back({HostEvent::Type::placed, id, widget->kind});
        ask(slot, events);
    }
    notify(events);
    return id;
}

bool WidgetHost::remove(WidgetId id) {
    Events events;
    {
        std::lock_guard lock(mutex_);
        auto found = slots_.find(id);
        if (found == slots_.end()) return false;
        events.push_back({HostEvent::Type::removed, id, found->second.widget.kind});
        slots_.erase(found);
    }
    notify(events);
    return true;
}

bool WidgetHost::configure(WidgetId id, StoredParameters configuration) {
    Events events;
    {
        std::lock_guard lock(mutex_);
        Slot* slot = find(id);
        if (!slot) return false;
        slot->widget.configuration = std::move(configuration);
        ask(*slot, events);
    }
    notify(events);
    return true;
}

std::vector<PlacedWidget> WidgetHost::widgets() const {
    std::lock_guard lock(mutex_);
    std::vector<PlacedWidget> placed;
    for (const auto& [id, slot] : slots_)
        placed.push_back(slot.widget);
    return placed;
}

std::optional<PlacedWidget> WidgetHost::widget(WidgetId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    if (!slot) return std::nullopt;
    return slot->widget;
}

void WidgetHost::update() {
    Events events;
    {
        std::lock_guard lock(mutex_);
        const Instant now = clock_.now();
        for (auto& [id, slot] : slots_)
            bringUpToDate(slot, now, events);
    }
    notify(events);
}

std::optional<Instant> WidgetHost::nextChange() const {
    std::lock_guard lock(mutex_);
    const Instant now = clock_.now();
    std::optional<Instant> earliest;
    auto consider = [&](Instant at) {
        if (!earliest || at < *earliest) earliest = at;
    };
    for (const auto& [id, slot] : slots_) {
        if (!slot.timeline || slot.timeline->entries.empty()) continue;
        bool later = false;
        for (const HostedEntry& entry : slot.timeline->entries)
            if (entry.date > now) {
                consider(entry.date);
                later = true;
                break;
            }
        // atEnd: the next request comes as soon as the last date has passed.
        if (!later) {
            const double last = slot.timeline->entries.back().date.seconds;
            consider(Instant{std::nextafter(std::max(last, now.seconds),
                                            std::numeric_limits<double>::infinity())});
        }
    }
    return earliest;
}

std::optional<HostedTimeline> WidgetHost::timeline(WidgetId id) {
    Events events;
    std::optional<HostedTimeline> answer;
    {
        std::lock_guard lock(mutex_);
        Slot* slot = find(id);
        if (!slot) return std::nullopt;
        bringUpToDate(*slot, clock_.now(), events);
        answer = slot->timeline;
    }
    notify(events);
    return answer;
}

std::optional<HostedEntry> WidgetHost::entry(WidgetId id) {
    Events events;
    std::optional<HostedEntry> answer;
    {
        std::lock_guard lock(mutex_);
        Slot* slot = find(id);
        if (!slot) return std::nullopt;
        bringUpToDate(*slot, clock_.now(), events);
        if (slot->timeline && slot->shown >= 0)
            answer = slot->timeline->entries[static_cast<std::size_t>(slot->shown)];
    }
    notify(events);
    return answer;
}

WidgetContent WidgetHost::content(WidgetId id, ColorScheme scheme) {
    std::optional<PlacedWidget> placed = widget(id);
    std::optional<HostedEntry> shown = entry(id);
    if (!placed || !shown) return WidgetContent();
    return content(placed->kind, *shown, environment(placed->family, scheme));
}

WidgetContent WidgetHost::content(std::string_view kind, const HostedEntry& entry,
                                  const EnvironmentValues& environment) const {
    const WidgetConfiguration* widget = configuration(kind);
    if (!widget || !widget->content) return WidgetContent();
    return widget->content(entry, environment);
}

// ---- WidgetCenter

void WidgetHost::reloadTimelines(std::string_view kind) {
    Events events;
    {
        std::lock_guard lock(mutex_);
        log({0, clock_.now(), HostRequest::Type::reload, std::string(kind), std::nullopt, false,
             std::nullopt},
            events);
        for (auto& [id, slot] : slots_)
            if (slot.widget.kind == kind) {
                slot.timeline.reset();
                ask(slot, events);
            }
    }
    notify(events);
}

void WidgetHost::reloadAllTimelines() {
    Events events;
    {
        std::lock_guard lock(mutex_);
        log({0, clock_.now(), HostRequest::Type::reloadAll, "", std::nullopt, false, std::nullopt},
            events);
        for (auto& [id, slot] : slots_) {
            slot.timeline.reset();
            ask(slot, events);
        }
    }
    notify(events);
}

// ---- taps

TapOutcome WidgetHost::tap(const TapTarget& target) {
    if (target.intent) {
        // Run without the lock: the intent may ask this host to reload.
        return intents_.run(*target.intent) ? TapOutcome::ranIntent : TapOutcome::unknownIntent;
    }
    if (target.url) {
        UrlOpener opener;
        {
            std::lock_guard lock(mutex_);
            opener = opener_;
        }
        if (opener) opener(*target.url);
        return TapOutcome::openedURL;
    }
    return TapOutcome::nothing;
}

// ---- observing

WidgetHost::ListenerId WidgetHost::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    ListenerId id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void WidgetHost::removeListener(ListenerId id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

std::vector<HostRequest> WidgetHost::requests(std::uint64_t after) const {
    std::lock_guard lock(mutex_);
    std::vector<HostRequest> answer;
    for (const HostRequest& request : log_)
        if (request.sequence > after) answer.push_back(request);
    return answer;
}

// ---- inside the lock

WidgetHost::Slot* WidgetHost::find(WidgetId id) {
    auto found = slots_.find(id);
    return found == slots_.end() ? nullptr : &found->second;
}

const WidgetHost::Slot* WidgetHost::find(WidgetId id) const {
    auto found = slots_.find(id);
    return found == slots_.end() ? nullptr : &found->second;
}

void WidgetHost::ask(Slot& slot, Events& events) {
    const WidgetConfiguration* widget = configuration(slot.widget.kind);
    const Instant now = clock_.now();
    log({0, now, HostRequest::Type::timeline, slot.widget.kind, slot.widget.id, false,
         slot.widget.family},
        events);
    slot.timeline = widget->timeline(slot.widget.configuration,
                                     TimelineProviderContext{false, slot.widget.family});
    slot.askedAt = now;
    slot.shown = slot.timeline ? shownIndex(*slot.timeline, clock_.now()) : -1;
    events.push_back({HostEvent::Type::timeline, slot.widget.id, slot.widget.kind});
}

void WidgetHost::bringUpToDate(Slot& slot, Instant now, Events& events) {
    // Asked again at most once per reading of the clock, so that a timeline whose last date is
    // its first (or one with no entries) is not asked for in a loop.
    const bool askedBefore = now > slot.askedAt;
    const bool ended = !slot.timeline || slot.timeline->entries.empty() ||
                       now > slot.timeline->entries.back().date;
    if (ended && askedBefore) {
        ask(slot, events);
        return;
    }
    if (!slot.timeline) return;
    const std::ptrdiff_t shown = shownIndex(*slot.timeline, now);
    if (shown != slot.shown) {
        slot.shown = shown;
        events.push_back({HostEvent::Type::entry, slot.widget.id, slot.widget.kind});
    }
}

std::ptrdiff_t WidgetHost::shownIndex(const HostedTimeline& timeline, Instant now) {
    std::ptrdiff_t shown = -1;
    for (std::size_t index = 0; index < timeline.entries.size(); ++index)
        if (timeline.entries[index].date <= now) shown = static_cast<std::ptrdiff_t>(index);
    return shown;
}

void WidgetHost::log(HostRequest request, Events& events) {
    request.sequence = nextSequence_++;
    events.push_back({HostEvent::Type::request, request.widget.value_or(0), request.kind});
    log_.push_back(std::move(request));
    while (log_.size() > keptRequests)
        log_.pop_front();
}

void WidgetHost::notify(const Events& events) {
    if (events.empty()) return;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, listener] : listeners_)
            listeners.push_back(listener);
    }
    for (const HostEvent& event : events)
        for (const Listener& listener : listeners)
            listener(event);
}

} // namespace platform
