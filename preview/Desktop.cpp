/*
 * Serves the preview page's API over the host's placed widgets. A request that may draw first
 * passes overBudget, which notes when it was asked and may refuse with 503; it then resolves a
 * widget id and entry against the host and draws or describes it through a cache keyed by widget,
 * generation, entry and scheme. Placement changes are saved before the host is changed, under
 * saveMutex_. Host events, shared-file changes, taps, clock moves and scenarios end in
 * feed_.publish, waking the page's event streams, while the schedule calls settleMemory to let
 * caches go after a quiet spell.
 */
#include "preview/Desktop.h"

#include "intents/ReminderPlaceQuery.h"
#include "intents/TickReminderIntent.h"
#include "model/Configuration.h"
#include "output/EntryJson.h"
#include "platform/foundation/files/Files.h"
#include "platform/foundation/system/DesktopOpener.h"
#include "preview/RegionWords.h"
#include "timeline/LarkspinEntry.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>

namespace preview {
namespace {

using platform::WidgetId;

// Opened links kept for the page's state; tap drops the oldest beyond this count.
constexpr std::size_t keptLinks = 100;
// Given to pictureCache with keptPictureBytes as the picture cache's count and byte sizes.
constexpr std::size_t keptPictures = 96;
// Far more than the pictures of a full desktop at both schemes (each is some tens of kB).
constexpr std::size_t keptPictureBytes = 24u << 20;
// A page asks again for the strip of a move it missed; a few of the last are enough.
constexpr std::size_t keptStrips = 16;
// Given with keptStrips and stripsDrawnAtOnce to the strips cache in the constructor.
constexpr std::size_t keptStripBytes = 16u << 20;
// Each strip drawn takes its frames' pixels at once (tens of MB for a large widget).
constexpr int stripsDrawnAtOnce = 2;
// A page that shows the desktop asks for something every few seconds at most; this long without
// a request, the drawn pictures and strips are let go (they are drawn again when asked for).
constexpr std::chrono::seconds quietBeforeRelease{10};

// Times go to the page as milliseconds since 1970, the unit setClock takes back.
double milliseconds(platform::Instant at) {
    return at.milliseconds();
}

std::optional<platform::WidgetFamily> familyNamed(std::string_view name) {
    return platform::ui::widgetFamilyNamed(name);
}

// A writer's temporary file (".widgets.json.tmp-..."): its rename is reported on its own.
bool temporaryFile(std::string_view name) {
    // Example: ".widgets.json.tmp-42" starts with a dot and holds ".tmp-", so it matches;
    // "widgets.json" and "ticks.json" do not.
    return name.starts_with('.') && name.find(".tmp-") != std::string_view::npos;
}

} // namespace

// Every error reply is a JSON object with the single member "error" holding the reason.
Reply Reply::error(int status, std::string_view reason) {
    return {status,
            compactJson([&](CompactJson& w) { w.object([&] { w.member("error", reason); }); })};
}

// The cause picks the status: a busy device gives 503 with retryAfter 2 and the bare reason; a
// full disk 507 and anything else 500, each with the cause's message appended when there is a
// cause. A default error_code adds nothing and gives 500.
Reply Reply::notStored(std::string_view reason, std::error_code cause) {
    if (cause == std::errc::device_or_resource_busy) {
        Reply busy = error(503, reason);
        busy.retryAfter = 2;
        return busy;
    }
    std::string said(reason);
    if (cause) said += " (" + cause.message() + ")";
    return error(cause == std::errc::no_space_on_device ? 507 : 500, said);
}

// setup_ is moved in first and then read by the other initializers, so it must stay declared
// before them in the class.
Desktop::Desktop(DesktopSetup setup)
    : setup_(std::move(setup)), drawer_(setup_.renderers), schedule_(setup_.clock, setup_.host),
      pictures_(pictureCache(keptPictures, keptPictureBytes)), motion_(setup_.renderers),
      strips_(keptStrips, keptStripBytes, stripsDrawnAtOnce), budget_(setup_.memoryBudget) {
    // With scenarios, the page starts out naming the first one, the one --demo writes.
    if (setup_.scenarios) scenario_ = DemoScenarios::all().front().id;
}

// Safe to follow an explicit stop: the stopped_ flag makes a second call return at once.
Desktop::~Desktop() {
    stop();
}

// ---- running

void Desktop::start() {
    // The listener is added before restore places anything, so events from the restored widgets
    // can reach onHostEvent.
    listener_ =
        setup_.host.addListener([this](const platform::HostEvent& event) { onHostEvent(event); });
    // The lambda holds its own copy of openLinks; when that is empty, tapped links are only
    // recorded, never opened.
    setup_.host.setUrlOpener([open = setup_.openLinks](const std::string& url) {
        if (!open) return;
        // The opener's own words may repeat the URL and its key: only the action is told.
        std::string action = linkAction(url);
        // The callback runs when the opener ends and reports its exit status; a false return means
        // it never started.
        bool started = platform::openOnDesktop(url, [action](const platform::OpenerOutcome& end) {
            if (end.status == 0)
                std::cerr << "opened the " << action << " link on the desktop\n";
            else
                std::cerr << "warning: xdg-open could not open the " << action
                          << " link (exit status " << end.status << ")\n";
        });
        if (!started)
            std::cerr << "warning: could not start xdg-open for the " << action << " link\n";
    });
    // Placement comes before schedule_.start, so the widgets are there before its callbacks can
    // first run.
    restore();
    schedule_.start(
        setup_.folder, [this](const std::set<std::string>& names) { sharedFilesChanged(names); },
        [this] { settleMemory(); });
}

// The flag is tested and set under the lock, so only the first caller stops the schedule and
// removes the listener; closing the feed last wakes every event stream.
void Desktop::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
    }
    schedule_.stop();
    if (listener_) setup_.host.removeListener(listener_);
    feed_.close();
}

// Only another hand's change is news. The server's own tick leaves ticks.json holding just what it
// wrote, and its intent has reloaded the Today widgets already; another process's tick (the
// host app's, or `tick` on the command line) reloads them, and any other file everything.
void Desktop::sharedFilesChanged(const std::set<std::string>& names) {
    bool ticks = false;
    for (const std::string& name : names) {
        if (temporaryFile(name)) continue;
        // Any other name, temporary files aside, hands the whole batch to folderChanged, which
        // reloads every timeline anyway.
        if (name != "ticks.json") return folderChanged();
        std::optional<platform::Bytes> bytes = platform::readAll(*setup_.folder / name);
        // A ticks.json that cannot be read counts as another hand's, as do bytes the store did not
        // write itself. Example: {".ticks.json.tmp-1", "ticks.json"} holding the server's own
        // bytes reloads and publishes nothing.
        ticks = ticks || !bytes || !setup_.store.wroteTicks(bytes->view());
    }
    if (!ticks) return;
    setup_.host.reloadTimelines(larkspin::config::todayKind());
    feed_.publish();
}

// The host app rewrote the shared folder: the host's own schedule reloads every timeline.
void Desktop::folderChanged() {
    {
        std::lock_guard lock(mutex_);
        // Bumped under mutex_ because bookkeeping reads it there for the page's state.
        ++folderVersion_;
    }
    setup_.host.reloadAllTimelines();
    feed_.publish();
}

void Desktop::onHostEvent(const platform::HostEvent& event) {
    // Each new timeline takes a fresh number, so picture keys and the "&g=" of image URLs change
    // and pictures drawn for the old timeline are no longer found.
    if (event.type == platform::HostEvent::Type::timeline) {
        std::lock_guard lock(mutex_);
        generations_[event.widget] = nextGeneration_++;
    }
    if (event.type == platform::HostEvent::Type::removed) {
        std::lock_guard lock(mutex_);
        // Once erased, generationOf gives 0 for that id.
        generations_.erase(event.widget);
    }
    // Every event type, not only the two above, is news to the page and pokes the schedule.
    feed_.publish();
    schedule_.poke();
}

// ---- placements

void Desktop::placeDefaults() {
    // Each gallery widget is placed once in each family it lists.
    for (const platform::WidgetConfiguration& widget : setup_.host.gallery())
        for (platform::WidgetFamily family : widget.families)
            setup_.host.place(widget.kind, family);
}

void Desktop::restore() {
    // Stored placements that load replace the defaults entirely, even when some are left out; only
    // a failed load falls back to placeDefaults, warning only when it named a fault.
    if (setup_.placements) {
        std::string fault;
        if (auto placements = setup_.placements->load(fault)) {
            for (const Placement& placement : *placements) {
                auto family = familyNamed(placement.family);
                platform::StoredParameters configuration(placement.configuration.begin(),
                                                         placement.configuration.end());
                // An unknown family name, or a placement the host refuses, is skipped with a
                // warning instead of failing the restore.
                if (!family || !setup_.host.place(placement.kind, *family, configuration))
                    std::cerr << "warning: " << setup_.placements->path().string()
                              << ": left out a widget this build does not offer (" << placement.kind
                              << ", " << placement.family << ")\n";
            }
            return;
        }
        if (!fault.empty())
            std::cerr << "warning: " << setup_.placements->path().string() << " is not used ("
                      << fault << "); starting with every widget once at each size\n";
    }
    placeDefaults();
}

std::optional<Reply> Desktop::keep(const std::vector<platform::PlacedWidget>& widgets) {
    // Nothing comes back when the list was saved, or there is no placements store at all, and the
    // caller goes on to change the host; otherwise the reply from notStored, and the host stays as
    // it was.
    if (!setup_.placements) return std::nullopt;
    std::vector<Placement> placements;
    // Ids are not saved, only kind, family name and configuration, so the id 0 that add gives its
    // new widget does no harm.
    for (const platform::PlacedWidget& widget : widgets)
        placements.push_back({widget.kind,
                              platform::ui::name(widget.family),
                              {widget.configuration.begin(), widget.configuration.end()}});
    std::error_code error;
    if (setup_.placements->save(placements, &error)) return std::nullopt;
    std::cerr << "warning: could not write " << setup_.placements->path().string() << " ("
              << error.message() << ")\n";
    return Reply::notStored(
        "the desktop was not changed: " + setup_.placements->path().filename().string() +
            " could not be written",
        error);
}

// ---- looking things up

std::optional<WidgetId> Desktop::parseId(std::string_view id) const {
    // The whole text must be a decimal number: "12x" and "" are refused, and so is any number the
    // host has no widget for.
    WidgetId value = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (error != std::errc() || end != id.data() + id.size()) return std::nullopt;
    if (!setup_.host.widget(value)) return std::nullopt;
    return value;
}

// 0 for a widget with no timeline event yet, or one removed.
std::uint64_t Desktop::generationOf(WidgetId widget) const {
    std::lock_guard lock(mutex_);
    auto found = generations_.find(widget);
    return found == generations_.end() ? 0 : found->second;
}

// Without `entry`, shownIndex picks the entry shown at the clock's now; with one, it must index
// the timeline, so entry 3 of a three-entry timeline is refused. An empty timeline shows nothing.
std::optional<Desktop::Shown> Desktop::resolve(std::string_view id, std::optional<long> entry) {
    std::optional<WidgetId> widget = parseId(id);
    if (!widget) return std::nullopt;
    std::optional<platform::PlacedWidget> placed = setup_.host.widget(*widget);
    std::optional<platform::HostedTimeline> timeline = setup_.host.timeline(*widget);
    if (!placed || !timeline || timeline->entries.empty()) return std::nullopt;
    std::size_t index = shownIndex(*timeline, setup_.clock.now());
    if (entry) {
        if (*entry < 0 || std::size_t(*entry) >= timeline->entries.size()) return std::nullopt;
        index = std::size_t(*entry);
    }
    return Shown{*placed, std::move(*timeline), index, generationOf(*widget)};
}

// Descriptions and drawings share a key: a kept picture serves a description request as it is, but
// a drawing request only when its png is not empty; otherwise it is made again.
std::shared_ptr<const DrawnWidget> Desktop::picture(const Shown& shown,
                                                    platform::ColorScheme scheme, bool drawn) {
    PictureKey key{shown.widget.id, shown.generation, shown.entry, scheme};
    std::shared_ptr<const DrawnWidget> kept = pictures_.find(key).value_or(nullptr);
    if (kept && (!drawn || !kept->png.empty())) return kept;
    const platform::EnvironmentValues environment =
        setup_.host.environment(shown.widget.family, scheme);
    platform::WidgetContent content =
        setup_.host.content(shown.widget.kind, shown.timeline.entries[shown.entry], environment);
    // Empty content gives nullptr, which callers answer with "the widget drew nothing".
    if (content.isEmpty()) return nullptr;
    std::shared_ptr<const DrawnWidget> made = drawn ? drawer_.draw(content.node(), environment)
                                                    : drawer_.describe(content.node(), environment);
    // Only a result that was made is kept.
    if (made) pictures_.keep(key, made);
    return made;
}

// The links deque is copied under the lock, so these fields go out as one consistent set.
DesktopBookkeeping Desktop::bookkeeping() const {
    std::lock_guard lock(mutex_);
    return {
        feed_.version(), folderVersion_, scenario_, {links_.begin(), links_.end()}, generations_};
}

// ---- the page's API

std::optional<Reply> Desktop::overBudget() {
    // Each drawing request stores when it came, as steady-clock ticks, and clears released_, so
    // settleMemory measures quiet from the latest request and may release once more after the next
    // quiet spell.
    lastAsked_ = std::chrono::steady_clock::now().time_since_epoch().count();
    released_ = false;
    // While the budget is exceeded, requests are refused with retryAfter 2 instead of drawing
    // more.
    if (!budget_.exceeded()) return std::nullopt;
    Reply busy = Reply::error(503, "the preview is at its memory limit; try again in a moment");
    busy.retryAfter = 2;
    return busy;
}

// Called from the schedule. The caches go at most once per quiet spell: with the last request 10 s
// or more ago, exchange(true) lets only the first call through until overBudget clears the flag.
// Example: a request at t=0 and calls at t=12 and t=15 release once, at t=12.
void Desktop::settleMemory() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Both counts come from steady_clock, so their difference is rebuilt as its duration.
    auto quiet = std::chrono::steady_clock::duration(now.count() - lastAsked_.load());
    if (quiet >= quietBeforeRelease && !released_.exchange(true)) {
        strips_.clear();
        pictures_.clear();
        motion_.keepOnlyLatest();
        budget_.release();
    }
    budget_.settle();
}

Reply Desktop::state() {
    if (auto refused = overBudget()) return *refused;
    return Reply::json(200, stateJson(setup_, bookkeeping()));
}

// Checks go budget, scheme (400), widget and entry (404), picture (500), so a bad scheme is
// reported even for an unknown widget.
std::variant<Desktop::ShownPicture, Reply> Desktop::shownPicture(std::string_view id,
                                                                 std::optional<long> entry,
                                                                 std::string_view scheme,
                                                                 bool drawn) {
    if (auto refused = overBudget()) return *refused;
    auto colorScheme = platform::ui::colorSchemeNamed(scheme);
    if (!colorScheme) return Reply::error(400, "scheme must be light or dark");
    std::optional<Shown> shown = resolve(id, entry);
    if (!shown) return Reply::error(404, "no such widget or entry");
    std::shared_ptr<const DrawnWidget> made = picture(*shown, *colorScheme, drawn);
    if (!made) return Reply::error(500, "the widget drew nothing");
    return ShownPicture{std::move(*shown), std::move(made)};
}

// Asks only for a description (drawn=false); the image URL it hands back carries entry, scheme and
// generation, so a new timeline gives a new URL.
Reply Desktop::view(std::string_view id, std::optional<long> entry, std::string_view scheme) {
    std::variant<ShownPicture, Reply> found = shownPicture(id, entry, scheme, /*drawn=*/false);
    if (const Reply* refused = std::get_if<Reply>(&found)) return *refused;
    // Named references rather than a structured binding: the writers below capture them.
    const ShownPicture& picture = std::get<ShownPicture>(found);
    const Shown& shown = picture.shown;
    const std::shared_ptr<const DrawnWidget>& drawn = picture.drawn;
    // Null for an entry of another type; the regions then get null and entryJson is left out.
    const auto* larkspinEntry = shown.timeline.entries[shown.entry].as<larkspin::LarkspinEntry>();
    std::string image = "/api/widgets/" + std::string(id) +
                        "/image?entry=" + std::to_string(shown.entry) +
                        "&scheme=" + std::string(scheme) + "&g=" + std::to_string(shown.generation);
    return Reply::json(
        200, compactJson([&](CompactJson& w) {
            w.object([&] {
                w.member("entry", shown.entry);
                w.member("generation", shown.generation);
                w.member("date", milliseconds(shown.timeline.entries[shown.entry].date));
                w.member("image", image);
                writeRegions(w.key("regions"), drawn->regions, setup_.host, larkspinEntry);
                writeTexts(w.key("texts"), drawn->texts);
                w.member("description", pictureDescription(drawn->texts));
                if (larkspinEntry) writeEntry(w.key("entryJson"), *larkspinEntry);
            });
        }));
}

// Resolves as view does but asks for pixels, so a picture kept by view without a png is drawn
// here.
Reply Desktop::image(std::string_view id, std::optional<long> entry, std::string_view scheme) {
    std::variant<ShownPicture, Reply> found = shownPicture(id, entry, scheme, /*drawn=*/true);
    if (const Reply* refused = std::get_if<Reply>(&found)) return *refused;
    return Reply{200, std::get<ShownPicture>(found).drawn->png, "image/png"};
}

// Draws a gallery preview of a widget not on the desktop, from its placeholder or a preview
// snapshot with no parameters, without the picture cache. Checks go kind (404), size (422), scheme
// (400).
Reply Desktop::galleryImage(std::string_view kind, std::string_view family, std::string_view scheme,
                            bool placeholder) {
    if (auto refused = overBudget()) return *refused;
    const platform::WidgetConfiguration* configuration = setup_.host.configuration(kind);
    if (!configuration) return Reply::error(404, "no widget of that kind");
    auto size = familyNamed(family);
    if (!size || !configuration->supports(*size))
        return Reply::error(422, "the widget is not offered at that size");
    auto colorScheme = platform::ui::colorSchemeNamed(scheme);
    if (!colorScheme) return Reply::error(400, "scheme must be light or dark");
    std::optional<platform::HostedEntry> entry =
        placeholder ? setup_.host.placeholder(kind, *size)
                    : setup_.host.snapshot(kind, *size, {}, /*isPreview=*/true);
    if (!entry) return Reply::error(500, "the provider gave no entry");
    const platform::EnvironmentValues environment = setup_.host.environment(*size, *colorScheme);
    platform::WidgetContent content = setup_.host.content(kind, *entry, environment);
    if (content.isEmpty()) return Reply::error(500, "the widget drew nothing");
    return Reply{200, drawer_.draw(content.node(), environment)->png, "image/png"};
}

Reply Desktop::add(std::string_view kind, std::string_view family) {
    const platform::WidgetConfiguration* configuration = setup_.host.configuration(kind);
    if (!configuration) return Reply::error(404, "no widget of that kind");
    auto size = familyNamed(family);
    if (!size || !configuration->supports(*size))
        return Reply::error(422, "the widget is not offered at that size");
    // Taking the widgets, writing them and changing the host are one step: a change that took an
    // older desktop must not write it over a newer one. The host places a widget last.
    std::lock_guard lock(saveMutex_);
    std::vector<platform::PlacedWidget> widgets = setup_.host.widgets();
    // Id 0 stands for the widget about to be placed; it goes last in the saved list.
    widgets.push_back({0, configuration->kind, *size, {}});
    // When saving fails, nothing is placed and the reply tells why.
    if (auto refused = keep(widgets)) return *refused;
    std::optional<WidgetId> id = setup_.host.place(kind, *size);
    if (!id) return Reply::error(422, "the widget could not be placed");
    return Reply::json(201, compactJson([&](CompactJson& w) {
                           w.object([&] { w.member("id", std::to_string(*id)); });
                       }));
}

// The id is parsed under saveMutex_, then the host's list without that widget is saved before the
// host removes it.
Reply Desktop::remove(std::string_view id) {
    std::lock_guard lock(saveMutex_);
    std::optional<WidgetId> widget = parseId(id);
    if (!widget) return Reply::error(404, "no such widget");
    std::vector<platform::PlacedWidget> widgets = setup_.host.widgets();
    std::erase_if(widgets,
                  [&](const platform::PlacedWidget& placed) { return placed.id == *widget; });
    if (auto refused = keep(widgets)) return *refused;
    if (!setup_.host.remove(*widget)) return Reply::error(404, "no such widget");
    return Reply::json(200, "{}");
}

// 404 when the id names no widget; 409 when its kind has no intent type to configure.
std::variant<platform::PlacedWidget, Reply> Desktop::configurable(std::string_view id) {
    std::optional<WidgetId> widget = parseId(id);
    if (!widget) return Reply::error(404, "no such widget");
    std::optional<platform::PlacedWidget> placed = setup_.host.widget(*widget);
    const platform::WidgetConfiguration* configuration =
        placed ? setup_.host.configuration(placed->kind) : nullptr;
    if (!configuration || !configuration->intentType)
        return Reply::error(409, "this widget has nothing to configure");
    return *placed;
}

Reply Desktop::choices(std::string_view id) {
    if (auto refused = overBudget()) return *refused;
    auto found = configurable(id);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const platform::PlacedWidget* placed = &std::get<platform::PlacedWidget>(found);
    larkspin::ReminderPlaceQuery query(setup_.store, setup_.locality);
    auto chosen = placed->configuration.find("place");
    // The current choice is the widget's stored "place", else the query's default, else the id of
    // a default-made entity.
    std::string current = chosen != placed->configuration.end()
                              ? chosen->second
                              : query.defaultResult().value_or(larkspin::ReminderPlaceEntity{}).id;
    return Reply::json(200, compactJson([&](CompactJson& w) {
                           w.object([&] {
                               w.array("choices", [&] {
                                   for (const larkspin::ReminderPlaceEntity& entity :
                                        query.suggestedEntities())
                                       w.object([&] {
                                           w.member("id", entity.id);
                                           w.member("name", entity.displayRepresentation().title);
                                       });
                               });
                               w.member("chosen", current);
                           });
                       }));
}

Reply Desktop::configure(std::string_view id, std::string_view place) {
    auto found = configurable(id);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const platform::PlacedWidget* placed = &std::get<platform::PlacedWidget>(found);
    // Only a choice the picker offers now can be stored, as in the configuration sheet.
    larkspin::ReminderPlaceQuery query(setup_.store, setup_.locality);
    // The place is checked before saveMutex_ is taken; only the host's list read under the lock is
    // saved.
    if (query.entities({std::string(place)}).empty())
        return Reply::error(422, "not one of the list picker's choices");
    platform::StoredParameters parameters = placed->configuration;
    parameters["place"] = std::string(place);
    std::lock_guard lock(saveMutex_);
    std::vector<platform::PlacedWidget> widgets = setup_.host.widgets();
    // Only the widget with that id changes; if it was removed in between, the saved list simply
    // lacks it and host.configure answers 404.
    for (platform::PlacedWidget& widget : widgets)
        if (widget.id == placed->id) widget.configuration = parameters;
    if (auto refused = keep(widgets)) return *refused;
    if (!setup_.host.configure(placed->id, std::move(parameters)))
        return Reply::error(404, "no such widget");
    return Reply::json(200, "{}");
}

Reply Desktop::tap(std::string_view id, std::optional<long> entry, double x, double y) {
    std::optional<Shown> shown = resolve(id, entry);
    if (!shown) return Reply::error(404, "no such widget or entry");
    using Tap = platform::Screen::Tap;
    Tap tap;
    {
        // One tap at a time, so that the store's last toggle is this tap's.
        std::lock_guard serial(tapMutex_);
        tap = setup_.screen.tap(shown->widget, shown->timeline.entries[shown->entry], {x, y});
        // Only a routed tap can have run the tick intent; a tick that was not written refuses the
        // whole tap before any link is recorded or the feed is published.
        if (tap.result == Tap::Result::routed)
            if (std::optional<Reply> refused = unrecordedTick(tap.target, tap.outcome))
                return *refused;
    }
    // outside gives 422 and nothingDrawn 500; any other result is reported with its outcome.
    if (tap.result == Tap::Result::outside)
        return Reply::error(422, "the tap lies outside the widget");
    if (tap.result == Tap::Result::nothingDrawn)
        return Reply::error(500, "the widget drew nothing");
    // Newest last: a 101st link drops the oldest, leaving 100.
    if (tap.outcome == platform::TapOutcome::openedURL && tap.target.url) {
        std::lock_guard lock(mutex_);
        links_.push_back({milliseconds(setup_.clock.now()), *tap.target.url, shown->widget.id});
        while (links_.size() > keptLinks)
            links_.pop_front();
    }
    feed_.publish();
    return Reply::json(200, compactJson([&](CompactJson& w) {
                           w.object([&] {
                               w.member("outcome", platform::name(tap.outcome));
                               if (tap.target.intent) w.member("intent", tap.target.intent->type);
                           });
                       }));
}

std::optional<Reply> Desktop::unrecordedTick(const platform::TapTarget& target,
                                             platform::TapOutcome outcome) const {
    // Only a run of the tick intent counts, and only when the store's last toggle says notWritten.
    if (outcome != platform::TapOutcome::ranIntent || !target.intent ||
        target.intent->type != larkspin::TickReminderIntent::typeName)
        return std::nullopt;
    std::optional<larkspin::TickOutcome> toggled = setup_.store.lastToggle();
    if (!toggled || toggled->result != larkspin::TickOutcome::Result::notWritten)
        return std::nullopt;
    // A busy store's reason goes out as it is (503, retry after 2); any other cause is prefixed
    // with "nothing was recorded".
    if (toggled->error == std::errc::device_or_resource_busy)
        return Reply::notStored(toggled->why, toggled->error);
    return Reply::notStored("nothing was recorded: " + toggled->why, toggled->error);
}

// Reloads every timeline, as setClock does when given `at`, then pokes the schedule and tells the
// page.
Reply Desktop::followRealClock() {
    setup_.clock.followReal();
    setup_.host.reloadAllTimelines();
    schedule_.poke();
    feed_.publish();
    return Reply::json(200, "{}");
}

Reply Desktop::setClock(std::optional<double> at, std::optional<double> rate) {
    // The checks are negated so that NaN fails too: NaN >= 0 is false, so !(...) is true and the
    // request is refused. rate may be 0 to 3600 inclusive.
    if (rate && !(*rate >= 0 && *rate <= 3600)) return Reply::error(422, "rate must be 0 to 3600");
    // at must be finite and under 1e15 in size; 1e15 itself is refused.
    if (at && !(std::isfinite(*at) && std::abs(*at) < 1e15))
        return Reply::error(422, "at must be milliseconds since 1970");
    if (at) {
        // Given `at` without a rate, the clock runs at rate 1.
        setup_.clock.set(platform::Instant::fromMilliseconds(*at), rate.value_or(1));
        // The moment jumped: every timeline is asked again from there.
        setup_.host.reloadAllTimelines();
    } else if (rate) {
        // A rate alone does not move the moment, and the timelines are not reloaded.
        setup_.clock.setRate(*rate);
    } else {
        return Reply::error(422, "give at, rate or both");
    }
    schedule_.poke();
    feed_.publish();
    return Reply::json(200, "{}");
}

Reply Desktop::scenario(std::string_view name) {
    if (!setup_.scenarios) return Reply::error(409, "scenarios need --demo");
    // The lists are the widgets' "place" settings other than todayId, in the host's widget order;
    // apply deletes the first of them for "listDeleted".
    std::vector<std::string> lists;
    for (const platform::PlacedWidget& widget : setup_.host.widgets()) {
        auto place = widget.configuration.find("place");
        if (place != widget.configuration.end() && place->second != larkspin::WidgetPlace::todayId)
            lists.push_back(place->second);
    }
    if (!DemoScenarios::knows(name)) return Reply::error(404, "no such scenario");
    {
        // Scenarios share one staging folder, and the one named must be the one the folder holds.
        std::lock_guard serial(scenarioMutex_);
        // scenario_ changes only after apply succeeds, so the page's state never names a scenario
        // the folder does not hold.
        if (!setup_.scenarios->apply(name, lists))
            return Reply::error(500, "could not rewrite the demo folder");
        std::lock_guard lock(mutex_);
        scenario_ = name;
    }
    // The folder watcher reloads the timelines; without one, reload here.
    if (!schedule_.watching()) folderChanged();
    // With a watcher the reload comes later from it; this publish lets the page see the new
    // scenario name at once.
    feed_.publish();
    return Reply::json(200, "{}");
}

} // namespace preview
