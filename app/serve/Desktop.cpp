/*
 * Ties a widget host to the page's HTTP API: it places and persists widgets, answers the page's
 * state, view, image, tap, clock and scenario requests as JSON or PNG replies, and runs a
 * scheduler thread that wakes the host when the next entry's date comes. start() registers a host
 * listener, restores placements, watches the shared folder and then launches followClock; stop()
 * undoes these in order and may be called twice. mutex_ guards the generations, picture cache,
 * opened links, scenario and folder version, while scheduleMutex_ guards only stopping_ and
 * poked_. Each new timeline from the host gets a fresh generation, which keys cached pictures and
 * image URLs, and every change is published on feed_.
 */
#include "serve/Desktop.h"

#include "EntryJson.h"
#include "intents/ReminderPlaceQuery.h"
#include "platform/foundation/DesktopOpener.h"
#include "serve/ClockPresets.h"
#include "serve/RegionWords.h"
#include "serve/SharedFileNotes.h"
#include "serve/TimelineStory.h"
#include "timeline/LarkspinEntry.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

namespace serve {
namespace {

using Json = nlohmann::ordered_json;
using platform::WidgetId;

// Cap on the opened-link log: tap() drops the oldest once there are more than 100.
constexpr std::size_t keptLinks = 100;
// state() reports only the newest 200 host requests, however long the host's log grows.
constexpr std::size_t keptRequests = 200;
// Cap on cached pictures: picture() evicts the entry with the lowest generation before adding the
// 96th.
constexpr std::size_t keptPictures = 96;
// The scheduler looks at the clock at least this often, so that a clock set by hand is noticed.
constexpr double longestSleepSeconds = 1;

// Compact one-line output (indent -1); ensure_ascii is off, and invalid UTF-8 in a string is
// replaced by U+FFFD instead of making dump throw.
std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The page gets every instant as a JSON number of milliseconds.
double milliseconds(platform::Instant at) {
    return at.milliseconds();
}

std::optional<platform::WidgetFamily> familyNamed(std::string_view name) {
    return platform::ui::widgetFamilyNamed(name);
}

// The entry shown at `now`: the last whose date has come, or the first when none has.
std::size_t shownIndex(const platform::HostedTimeline& timeline, platform::Instant now) {
    // Keeps the last index, in vector order, whose date is not after now. Example: dates 9:00,
    // 10:00, 11:00 and now 10:30 give 1; now 8:00 leaves 0. An empty timeline also yields 0, so
    // callers check for entries first.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < timeline.entries.size(); ++i)
        if (timeline.entries[i].date <= now) shown = i;
    return shown;
}

// One pointer per entry, in the same order, so index i here matches entry i and the story's
// causes[i].
std::vector<const larkspin::LarkspinEntry*> entriesOf(const platform::HostedTimeline& timeline) {
    std::vector<const larkspin::LarkspinEntry*> entries;
    for (const platform::HostedEntry& entry : timeline.entries)
        entries.push_back(entry.as<larkspin::LarkspinEntry>());
    return entries;
}

// Maps a hit region's kind to the word the page uses; buttons run intents, hence "intent".
const char* regionKind(platform::ui::HitRegion::Kind kind) {
    switch (kind) {
    case platform::ui::HitRegion::Kind::button:
        return "intent";
    case platform::ui::HitRegion::Kind::link:
        return "link";
    case platform::ui::HitRegion::Kind::widgetURL:
        return "widget";
    }
    // Reached only for a value outside the enumerators; such a region is treated as a link.
    return "link";
}

// "newMeeting" for "larkspin://widget/newMeeting?key=...": the page names a link by its action,
// never by its query.
std::string linkAction(std::string_view url) {
    std::size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : url.find('/', start + 3);
    if (start == std::string_view::npos) return "the app";
    std::string_view path = url.substr(start + 1);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

// ticks.json is the extension's own file: the tick intent writes it and reloads the Today widgets
// itself, so its writes (and their temporary files) are no news from the host app.
bool onlyOurOwnWrites(const std::set<std::string>& names) {
    // Names starting with ".ticks.json" cover the temporary files of that write; an empty set also
    // counts as our own, so it triggers no reload.
    for (const std::string& name : names)
        if (name != "ticks.json" && !name.starts_with(".ticks.json")) return false;
    return true;
}

} // namespace

// A button is labelled with the title of its intent type as registered with the host, or the raw
// type name when the host does not know it; links and widget URLs become "Open <action>".
std::string Desktop::regionLabel(const platform::ui::HitRegion& region) const {
    if (region.kind == platform::ui::HitRegion::Kind::button) {
        std::optional<platform::IntentType> type = parts_.host.intents().type(region.intent.type);
        return type ? type->title : region.intent.type;
    }
    return "Open " + linkAction(region.url);
}

// Every error body has the form {"error": reason}.
Reply Reply::error(int status, std::string_view reason) {
    return {status, dump(Json{{"error", reason}})};
}

Desktop::Desktop(DesktopParts parts) : parts_(std::move(parts)) {
    // Demo mode starts on the first scenario, so DemoScenarios::all() must not be empty.
    if (parts_.scenarios) scenario_ = DemoScenarios::all().front().id;
}

Desktop::~Desktop() {
    // Joining the scheduler here matters: destroying a joinable std::thread calls std::terminate.
    stop();
}

// ---- running

void Desktop::start() {
    // The host may call this on its own threads; onHostEvent locks before touching shared maps.
    listener_ =
        parts_.host.addListener([this](const platform::HostEvent& event) { onHostEvent(event); });
    // With openLinks off, nothing is launched, though tap() still logs the opened URL for the
    // page.
    parts_.host.setUrlOpener([open = parts_.openLinks](const std::string& url) {
        if (open && !platform::openOnDesktop(url))
            std::cerr << "warning: could not start xdg-open for an opened link\n";
    });
    // Placements are restored before the watcher and the scheduler start, so their first reload
    // and update already see the widgets.
    restore();
    if (parts_.folder) {
        watcher_ = std::make_unique<platform::FolderWatcher>(
            *parts_.folder, [this](const std::set<std::string>& names) {
                // A change made only by the extension's own tick writes is ignored; any other file
                // name in the batch reloads everything.
                if (!onlyOurOwnWrites(names)) folderChanged();
            });
        if (!watcher_->watching())
            std::cerr << "warning: cannot watch the shared folder; the widgets reload only on "
                         "their own schedule\n";
    }
    // Started last, so followClock runs against a fully set-up desktop.
    scheduler_ = std::thread([this] { followClock(); });
}

void Desktop::stop() {
    {
        std::lock_guard lock(scheduleMutex_);
        // Setting the flag under the lock lets followClock's wait predicate see it; a second call,
        // e.g. from the destructor after an explicit stop(), returns here.
        if (stopping_) return;
        stopping_ = true;
    }
    // Notified after the lock is released, so the woken scheduler can take it at once.
    schedule_.notify_all();
    // Joinable is false if start() never ran, so stop() before start() is harmless.
    if (scheduler_.joinable()) scheduler_.join();
    // The watcher and listener go only after the scheduler has exited, and before the feed closes.
    watcher_.reset();
    if (listener_) parts_.host.removeListener(listener_);
    feed_.close();
}

// Wakes the scheduler early so it updates the host and recomputes its sleep after a clock or
// timeline change.
void Desktop::poke() {
    {
        std::lock_guard lock(scheduleMutex_);
        poked_ = true;
    }
    schedule_.notify_all();
}

// Brings the host up to the clock whenever the next entry's date comes, sleeping in between. The
// host itself decides which entry shows and when to ask again (atEnd); this only wakes it.
void Desktop::followClock() {
    // The lock is held only around the flags; it is released while the host updates so poke() and
    // stop() never wait on an update.
    std::unique_lock lock(scheduleMutex_);
    while (!stopping_) {
        // Cleared before the update, so a poke arriving during update() makes the wait return at
        // once and causes another pass.
        poked_ = false;
        lock.unlock();
        parts_.host.update();
        // Sleep is the shorter of one second and the real time until the next entry's date.
        // Example: next change 0.3 real seconds away gives 0.3; none gives 1; a date already
        // passed gives a negative value raised to 0.002, which keeps the loop from spinning.
        double sleep = longestSleepSeconds;
        if (std::optional<platform::Instant> next = parts_.host.nextChange())
            sleep = std::min(sleep, parts_.clock.realSecondsUntil(*next));
        sleep = std::max(sleep, 0.002);
        lock.lock();
        // The predicate wakes the loop early on stop or poke and guards against spurious wakeups.
        schedule_.wait_for(lock, std::chrono::duration<double>(sleep),
                           [this] { return stopping_ || poked_; });
    }
}

// The host app rewrote the shared folder: the host's own schedule reloads every timeline.
void Desktop::folderChanged() {
    {
        std::lock_guard lock(mutex_);
        // The page sees this count in state() as folderVersion.
        ++folderVersion_;
    }
    // The reloaded timelines come back as host timeline events, which bump the generations there.
    parts_.host.reloadAllTimelines();
    feed_.publish();
}

void Desktop::onHostEvent(const platform::HostEvent& event) {
    if (event.type == platform::HostEvent::Type::timeline) {
        std::lock_guard lock(mutex_);
        // One counter serves all widgets, so a generation value is never handed out twice and
        // cached pictures of an older timeline are no longer looked up.
        generations_[event.widget] = nextGeneration_++;
    }
    if (event.type == platform::HostEvent::Type::removed) {
        std::lock_guard lock(mutex_);
        // A removed widget's generation is forgotten, so generationOf gives 0 for it.
        generations_.erase(event.widget);
    }
    // Every event type is published; the poke makes the scheduler take the new timeline's next
    // date into account.
    feed_.publish();
    poke();
}

// ---- placements

void Desktop::placeDefaults() {
    // One widget of every kind at every size it supports.
    for (const platform::WidgetConfiguration& widget : parts_.host.gallery())
        for (platform::WidgetFamily family : widget.families)
            parts_.host.place(widget.kind, family);
}

void Desktop::restore() {
    if (parts_.placements) {
        std::string fault;
        // A failed load reports in fault; no placements with an empty fault falls back to the
        // defaults without a warning.
        if (auto placements = parts_.placements->load(fault)) {
            for (const Placement& placement : *placements) {
                auto family = familyNamed(placement.family);
                platform::StoredParameters configuration(placement.configuration.begin(),
                                                         placement.configuration.end());
                // A stored family this build does not name, or a placement the host refuses, is
                // skipped with a warning while the rest are still placed.
                if (!family || !parts_.host.place(placement.kind, *family, configuration))
                    std::cerr << "warning: " << parts_.placements->path().string()
                              << ": left out a widget this build does not offer (" << placement.kind
                              << ", " << placement.family << ")\n";
            }
            // Once a file was loaded, defaults are not added, even if every placement in it was
            // skipped.
            return;
        }
        if (!fault.empty())
            std::cerr << "warning: " << parts_.placements->path().string() << " is not used ("
                      << fault << "); starting with every widget once at each size\n";
    }
    placeDefaults();
}

void Desktop::save() {
    // Without a placements store nothing is persisted.
    if (!parts_.placements) return;
    std::vector<Placement> placements;
    // The family is stored by its name, the same name familyNamed reads back in restore().
    for (const platform::PlacedWidget& widget : parts_.host.widgets())
        placements.push_back({widget.kind,
                              platform::ui::name(widget.family),
                              {widget.configuration.begin(), widget.configuration.end()}});
    if (!parts_.placements->save(placements))
        std::cerr << "warning: could not write " << parts_.placements->path().string() << "\n";
}

// ---- looking things up

std::optional<WidgetId> Desktop::parseId(std::string_view id) const {
    WidgetId value = 0;
    // from_chars rejects an empty id, a leading sign or space, and overflow; the end check rejects
    // trailing text such as "12x".
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (error != std::errc() || end != id.data() + id.size()) return std::nullopt;
    // A well-formed number must also be a placed widget.
    if (!parts_.host.widget(value)) return std::nullopt;
    return value;
}

std::uint64_t Desktop::generationOf(WidgetId widget) const {
    std::lock_guard lock(mutex_);
    auto found = generations_.find(widget);
    // 0 for a widget that has had no timeline event yet.
    return found == generations_.end() ? 0 : found->second;
}

std::optional<Desktop::Shown> Desktop::resolve(std::string_view id, std::optional<long> entry) {
    std::optional<WidgetId> widget = parseId(id);
    if (!widget) return std::nullopt;
    std::optional<platform::PlacedWidget> placed = parts_.host.widget(*widget);
    std::optional<platform::HostedTimeline> timeline = parts_.host.timeline(*widget);
    if (!placed || !timeline || timeline->entries.empty()) return std::nullopt;
    // The entry showing at the clock's now, unless the caller names one, which must lie in 0 to
    // size-1.
    std::size_t index = shownIndex(*timeline, parts_.clock.now());
    if (entry) {
        if (*entry < 0 || std::size_t(*entry) >= timeline->entries.size()) return std::nullopt;
        index = std::size_t(*entry);
    }
    return Shown{*placed, std::move(*timeline), index, generationOf(*widget)};
}

std::shared_ptr<const DrawnWidget> Desktop::picture(const Shown& shown,
                                                    platform::ColorScheme scheme) {
    // The generation in the key makes a new timeline miss the cache even for the same entry index.
    PictureKey key{shown.widget.id, shown.generation, shown.entry, scheme};
    {
        std::lock_guard lock(mutex_);
        auto found = pictures_.find(key);
        // A hit returns the shared picture; drawing on a miss happens outside the lock so a slow
        // draw does not block other requests.
        if (found != pictures_.end()) return found->second;
    }
    platform::WidgetContent content = parts_.host.content(
        shown.widget.kind, shown.timeline.entries[shown.entry], {shown.widget.family, scheme});
    // Empty content is not cached; callers turn the null into a 500.
    if (content.isEmpty()) return nullptr;
    std::shared_ptr<const DrawnWidget> drawn =
        drawWidget(content.node(), shown.widget.family, scheme);
    std::lock_guard lock(mutex_);
    // Pictures of older timelines are of no further use; drop the oldest first.
    while (pictures_.size() >= keptPictures) {
        auto oldest = pictures_.begin();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->first.generation < oldest->first.generation) oldest = it;
        pictures_.erase(oldest);
    }
    // If another request drew the same key meanwhile, emplace keeps that one and this call still
    // returns its own drawing.
    pictures_.emplace(key, drawn);
    return drawn;
}

std::optional<std::string> Desktop::placeName(const platform::PlacedWidget& widget) const {
    larkspin::ReminderPlaceQuery query(parts_.store, parts_.region);
    auto place = widget.configuration.find("place");
    // An unconfigured widget counts as set to "today".
    std::string id = place == widget.configuration.end() ? "today" : place->second;
    std::vector<larkspin::ReminderPlaceEntity> found = query.entities({id});
    // No entity for the stored id, e.g. a list deleted from the shared file, gives nullopt.
    if (found.empty()) return std::nullopt;
    return found.front().name;
}

// ---- the page's API

Reply Desktop::state() {
    // The setting is read once so the clock fields, presets and each widget's current index all
    // refer to the same instant.
    const platform::SettableClock::Setting clock = parts_.clock.setting();
    Json presets = Json::array();
    for (const ClockPreset& preset : clockPresets(parts_.store, parts_.region, clock.at))
        presets.push_back({{"name", preset.name}, {"at", milliseconds(preset.at)}});
    // The feed's version lets the page tell whether this state is still the latest.
    Json state = {
        {"version", feed_.version()},
        {"demo", parts_.scenarios.has_value()},
        {"clock",
         {{"virtual", clock.virtualTime},
          {"now", milliseconds(clock.at)},
          {"rate", clock.rate},
          {"zone", parts_.region.calendar->zone()},
          {"presets", presets}}},
    };

    Json gallery = Json::array();
    for (const platform::WidgetConfiguration& widget : parts_.host.gallery()) {
        Json families = Json::array();
        for (platform::WidgetFamily family : widget.families)
            families.push_back(platform::ui::name(family));
        gallery.push_back({{"kind", widget.kind},
                           {"name", widget.displayName},
                           {"description", widget.descriptionText},
                           {"families", families},
                           {"configurable", widget.intentType.has_value()}});
    }
    state["gallery"] = gallery;

    std::vector<SharedFileNote> notes = sharedFileNotes(parts_.store);
    Json widgets = Json::array();
    for (const platform::PlacedWidget& placed : parts_.host.widgets()) {
        const platform::WidgetConfiguration* configuration = parts_.host.configuration(placed.kind);
        std::optional<platform::HostedTimeline> timeline = parts_.host.timeline(placed.id);
        platform::ui::Size size = familySize(placed.family);
        Json widget = {{"id", std::to_string(placed.id)},
                       {"kind", placed.kind},
                       {"name", configuration ? configuration->displayName : placed.kind},
                       {"family", platform::ui::name(placed.family)},
                       {"width", size.width},
                       {"height", size.height},
                       {"configurable", configuration && configuration->intentType},
                       {"generation", generationOf(placed.id)}};
        std::vector<std::string> widgetNotes;
        // Only configurable kinds have a place; a vanished list is named "a deleted list" and
        // explained in a note.
        if (configuration && configuration->intentType) {
            std::optional<std::string> name = placeName(placed);
            widget["placeName"] = name.value_or("a deleted list");
            if (!name)
                widgetNotes.push_back("The list this widget was set to is no longer in "
                                      "widgets.json: it shows today's reminders.");
        }
        Json entries = Json::array();
        Json leftOut = Json::array();
        bool empty = false;
        if (timeline && !timeline->entries.empty()) {
            std::vector<const larkspin::LarkspinEntry*> larkspinEntries = entriesOf(*timeline);
            // story.causes is indexed by entry, so it must hold one element per timeline entry.
            TimelineStory story = tellTimeline(larkspinEntries, parts_.region);
            for (std::size_t i = 0; i < timeline->entries.size(); ++i)
                entries.push_back({{"date", milliseconds(timeline->entries[i].date)},
                                   {"causes", story.causes[i]}});
            leftOut = story.leftOut;
            widget["current"] = shownIndex(*timeline, clock.at);
            // empty is true only when the first entry is a Larkspin entry without a snapshot;
            // notesFor uses it to pick notes.
            empty = larkspinEntries.front() && !larkspinEntries.front()->snapshot;
        } else {
            widget["current"] = 0;
        }
        widget["entries"] = entries;
        widget["left"] = leftOut;
        for (std::string& note : notesFor(notes, placed.kind, empty))
            widgetNotes.push_back(std::move(note));
        widget["notes"] = widgetNotes;
        widgets.push_back(widget);
    }
    state["widgets"] = widgets;

    Json links = Json::array();
    Json scenario;
    {
        // Links, scenario and folder version are copied under one lock so they are consistent with
        // each other.
        std::lock_guard lock(mutex_);
        for (const OpenedLink& link : links_)
            links.push_back(
                {{"at", link.at}, {"url", link.url}, {"widget", std::to_string(link.widget)}});
        scenario = scenario_;
        state["folderVersion"] = folderVersion_;
    }
    state["links"] = links;

    Json requests = Json::array();
    std::vector<platform::HostRequest> log = parts_.host.requests();
    // Example: 250 logged requests give first = 50, so indices 50 to 249 are sent.
    std::size_t first = log.size() > keptRequests ? log.size() - keptRequests : 0;
    for (std::size_t i = first; i < log.size(); ++i) {
        const platform::HostRequest& request = log[i];
        std::string detail;
        if (request.family) detail = platform::ui::name(*request.family);
        // Detail reads e.g. "small, gallery preview", or just "gallery preview" when no family was
        // given.
        if (request.isPreview) detail += detail.empty() ? "gallery preview" : ", gallery preview";
        requests.push_back({{"at", milliseconds(request.at)},
                            {"request", platform::name(request.type)},
                            {"kind", request.kind.empty() ? "every kind" : request.kind},
                            {"widget", request.widget ? std::to_string(*request.widget) : ""},
                            {"detail", detail}});
    }
    state["requests"] = requests;

    Json scenarios = Json::array();
    if (parts_.scenarios)
        for (const DemoScenarios::Scenario& s : DemoScenarios::all())
            scenarios.push_back({{"id", s.id}, {"name", s.name}});
    state["scenarios"] = scenarios;
    state["scenario"] = scenario;
    return Reply::json(200, dump(state));
}

std::variant<Desktop::ShownPicture, Reply>
Desktop::shownPicture(std::string_view id, std::optional<long> entry, std::string_view scheme) {
    // The scheme is checked first, so a bad scheme answers 400 even for an unknown widget.
    auto colorScheme = platform::ui::colorSchemeNamed(scheme);
    if (!colorScheme) return Reply::error(400, "scheme must be light or dark");
    std::optional<Shown> shown = resolve(id, entry);
    if (!shown) return Reply::error(404, "no such widget or entry");
    std::shared_ptr<const DrawnWidget> drawn = picture(*shown, *colorScheme);
    if (!drawn) return Reply::error(500, "the widget drew nothing");
    return ShownPicture{std::move(*shown), std::move(drawn)};
}

Reply Desktop::view(std::string_view id, std::optional<long> entry, std::string_view scheme) {
    std::variant<ShownPicture, Reply> found = shownPicture(id, entry, scheme);
    if (const Reply* refused = std::get_if<Reply>(&found)) return *refused;
    const auto& [shown, drawn] = std::get<ShownPicture>(found);
    // Null when the entry is not a Larkspin entry; entryJson is added only when it is.
    const auto* larkspinEntry = shown.timeline.entries[shown.entry].as<larkspin::LarkspinEntry>();
    Json regions = Json::array();
    for (const platform::ui::HitRegion& region : drawn->regions) {
        RegionWords words = regionWords(region, larkspinEntry, regionLabel(region));
        Json item = {{"x", region.rect.x},
                     {"y", region.rect.y},
                     {"width", region.rect.width},
                     {"height", region.rect.height},
                     {"kind", regionKind(region.kind)},
                     {"label", words.label},
                     {"subject", words.subject}};
        if (words.pressed) {
            item["pressed"] = *words.pressed;
            item["labelAfterTap"] = words.labelAfterTap;
        }
        if (region.kind == platform::ui::HitRegion::Kind::button)
            item["intent"] = region.intent.type;
        regions.push_back(item);
    }
    Json texts = Json::array();
    for (const WidgetText& text : drawn->texts)
        texts.push_back({{"text", text.text}, {"struck", text.struck}});
    // The image URL carries the entry, scheme and generation, so it changes whenever the widget
    // gets a new timeline.
    std::string image = "/api/widgets/" + std::string(id) +
                        "/image?entry=" + std::to_string(shown.entry) +
                        "&scheme=" + std::string(scheme) + "&g=" + std::to_string(shown.generation);
    Json answer = {{"entry", shown.entry},
                   {"generation", shown.generation},
                   {"date", milliseconds(shown.timeline.entries[shown.entry].date)},
                   {"image", image},
                   {"regions", regions},
                   {"texts", texts},
                   {"description", pictureDescription(drawn->texts)}};
    if (larkspinEntry) answer["entryJson"] = entryJson(*larkspinEntry);
    return Reply::json(200, dump(answer));
}

Reply Desktop::image(std::string_view id, std::optional<long> entry, std::string_view scheme) {
    std::variant<ShownPicture, Reply> found = shownPicture(id, entry, scheme);
    if (const Reply* refused = std::get_if<Reply>(&found)) return *refused;
    // Same checks and cached picture as view(); only the PNG bytes are sent.
    return Reply{200, std::get<ShownPicture>(found).drawn->png, "image/png"};
}

Reply Desktop::galleryImage(std::string_view kind, std::string_view family, std::string_view scheme,
                            bool placeholder) {
    const platform::WidgetConfiguration* configuration = parts_.host.configuration(kind);
    if (!configuration) return Reply::error(404, "no widget of that kind");
    auto size = familyNamed(family);
    if (!size || !configuration->supports(*size))
        return Reply::error(422, "the widget is not offered at that size");
    auto colorScheme = platform::ui::colorSchemeNamed(scheme);
    if (!colorScheme) return Reply::error(400, "scheme must be light or dark");
    // A gallery image comes from the placeholder or a preview snapshot with no stored parameters;
    // it is drawn on every request and never cached.
    std::optional<platform::HostedEntry> entry =
        placeholder ? parts_.host.placeholder(kind, *size)
                    : parts_.host.snapshot(kind, *size, {}, /*isPreview=*/true);
    if (!entry) return Reply::error(500, "the provider gave no entry");
    platform::WidgetContent content = parts_.host.content(kind, *entry, {*size, *colorScheme});
    if (content.isEmpty()) return Reply::error(500, "the widget drew nothing");
    return Reply{200, drawWidget(content.node(), *size, *colorScheme)->png, "image/png"};
}

Reply Desktop::add(std::string_view kind, std::string_view family) {
    const platform::WidgetConfiguration* configuration = parts_.host.configuration(kind);
    if (!configuration) return Reply::error(404, "no widget of that kind");
    auto size = familyNamed(family);
    if (!size || !configuration->supports(*size))
        return Reply::error(422, "the widget is not offered at that size");
    // The placement is saved only when the host accepted it.
    std::optional<WidgetId> id = parts_.host.place(kind, *size);
    if (!id) return Reply::error(422, "the widget could not be placed");
    save();
    return Reply::json(201, dump(Json{{"id", std::to_string(*id)}}));
}

Reply Desktop::remove(std::string_view id) {
    std::optional<WidgetId> widget = parseId(id);
    // Unparseable, unknown and refused ids all answer 404.
    if (!widget || !parts_.host.remove(*widget)) return Reply::error(404, "no such widget");
    save();
    return Reply::json(200, "{}");
}

// 404 for an unknown id, 409 when the widget's kind has no intent type to configure.
std::variant<platform::PlacedWidget, Reply> Desktop::configurable(std::string_view id) {
    std::optional<WidgetId> widget = parseId(id);
    if (!widget) return Reply::error(404, "no such widget");
    std::optional<platform::PlacedWidget> placed = parts_.host.widget(*widget);
    const platform::WidgetConfiguration* configuration =
        placed ? parts_.host.configuration(placed->kind) : nullptr;
    if (!configuration || !configuration->intentType)
        return Reply::error(409, "this widget has nothing to configure");
    return *placed;
}

Reply Desktop::choices(std::string_view id) {
    auto found = configurable(id);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const platform::PlacedWidget* placed = &std::get<platform::PlacedWidget>(found);
    larkspin::ReminderPlaceQuery query(parts_.store, parts_.region);
    Json choices = Json::array();
    for (const larkspin::ReminderPlaceEntity& entity : query.suggestedEntities())
        choices.push_back({{"id", entity.id}, {"name", entity.displayRepresentation().title}});
    auto chosen = placed->configuration.find("place");
    // The stored place wins; otherwise the query's default, or the id of a default-constructed
    // entity when there is none.
    std::string current = chosen != placed->configuration.end()
                              ? chosen->second
                              : query.defaultResult().value_or(larkspin::ReminderPlaceEntity{}).id;
    return Reply::json(200, dump(Json{{"choices", choices}, {"chosen", current}}));
}

Reply Desktop::configure(std::string_view id, std::string_view place) {
    auto found = configurable(id);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const platform::PlacedWidget* placed = &std::get<platform::PlacedWidget>(found);
    // Only a choice the picker offers now can be stored, as in the configuration sheet.
    larkspin::ReminderPlaceQuery query(parts_.store, parts_.region);
    // The id must resolve now, so a list removed from the shared file is refused.
    if (query.entities({std::string(place)}).empty())
        return Reply::error(422, "not one of the list picker's choices");
    // The widget's other stored parameters are kept; only "place" changes.
    platform::StoredParameters parameters = placed->configuration;
    parameters["place"] = std::string(place);
    if (!parts_.host.configure(placed->id, std::move(parameters)))
        return Reply::error(404, "no such widget");
    save();
    return Reply::json(200, "{}");
}

Reply Desktop::tap(std::string_view id, std::optional<long> entry, double x, double y) {
    std::optional<Shown> shown = resolve(id, entry);
    if (!shown) return Reply::error(404, "no such widget or entry");
    platform::ui::Size size = familySize(shown->widget.family);
    // Bounds are inclusive; a NaN coordinate fails every comparison and is refused too.
    if (!(x >= 0 && y >= 0 && x <= size.width && y <= size.height))
        return Reply::error(422, "the tap lies outside the widget");
    // The page taps what it shows, which is always drawn in the light or the dark scheme; tap
    // targets do not depend on the scheme.
    std::shared_ptr<const DrawnWidget> drawn = picture(*shown, platform::ColorScheme::light);
    if (!drawn) return Reply::error(500, "the widget drew nothing");
    platform::TapTarget target = drawn->targetAt({x, y});
    platform::TapOutcome outcome = parts_.host.tap(target);
    Json answer = {{"outcome", platform::name(outcome)}};
    // Only a tap that opened a URL is logged, stamped with the clock's now, which may be virtual.
    if (outcome == platform::TapOutcome::openedURL && target.url) {
        std::lock_guard lock(mutex_);
        links_.push_back({milliseconds(parts_.clock.now()), *target.url, shown->widget.id});
        while (links_.size() > keptLinks)
            links_.pop_front();
    }
    // The intent type is reported whatever the outcome.
    if (target.intent) answer["intent"] = target.intent->type;
    feed_.publish();
    return Reply::json(200, dump(answer));
}

Reply Desktop::followRealClock() {
    parts_.clock.followReal();
    // Returning to real time is a jump in the moment, so every timeline is asked again.
    parts_.host.reloadAllTimelines();
    poke();
    feed_.publish();
    return Reply::json(200, "{}");
}

Reply Desktop::setClock(std::optional<double> at, std::optional<double> rate) {
    // The negated range check also refuses NaN for both rate and at; at must be finite and under
    // 1e15 ms in size.
    if (rate && !(*rate >= 0 && *rate <= 3600)) return Reply::error(422, "rate must be 0 to 3600");
    if (at && !(std::isfinite(*at) && std::abs(*at) < 1e15))
        return Reply::error(422, "at must be milliseconds since 1970");
    if (at) {
        // Setting only the moment also resets the rate to 1.
        parts_.clock.set(platform::Instant::fromMilliseconds(*at), rate.value_or(1));
        // The moment jumped: every timeline is asked again from there.
        parts_.host.reloadAllTimelines();
    } else if (rate) {
        // A rate change alone keeps the moment, so timelines are not reloaded; the poke lets the
        // scheduler recompute its sleep.
        parts_.clock.setRate(*rate);
    } else {
        return Reply::error(422, "give at, rate or both");
    }
    poke();
    feed_.publish();
    return Reply::json(200, "{}");
}

Reply Desktop::scenario(std::string_view name) {
    if (!parts_.scenarios) return Reply::error(409, "scenarios need --demo");
    // The lists that placed widgets are set to, other than "today", are handed to the scenario.
    std::vector<std::string> lists;
    for (const platform::PlacedWidget& widget : parts_.host.widgets()) {
        auto place = widget.configuration.find("place");
        if (place != widget.configuration.end() && place->second != "today")
            lists.push_back(place->second);
    }
    // An unknown name is refused before the demo folder is touched.
    if (!DemoScenarios::knows(name)) return Reply::error(404, "no such scenario");
    if (!parts_.scenarios->apply(name, lists))
        return Reply::error(500, "could not rewrite the demo folder");
    {
        std::lock_guard lock(mutex_);
        scenario_ = name;
    }
    // The folder watcher reloads the timelines; without one, reload here.
    if (!watcher_ || !watcher_->watching()) folderChanged();
    feed_.publish();
    return Reply::json(200, "{}");
}

} // namespace serve
