/*
 * Builds the page's JSON. stateJson writes one object holding the clock, the gallery, every placed
 * widget, opened links, the host's recent request log and the demo scenarios, each section written
 * by its own helper into the same CompactJson. writeWidget joins what the host holds
 * (configuration, timeline, screen size) with the desktop's bookkeeping (each widget's timeline
 * generation) and with notes on the shared folder, and describes each timeline entry's causes
 * through tellTimeline. writeRegions and writeTexts write bare arrays, for callers that have
 * already opened the key they go under.
 */
#include "preview/PageJson.h"

#include "intents/ReminderPlaceQuery.h"
#include "output/GalleryJson.h"
#include "preview/ClockPresets.h"
#include "preview/Desktop.h"
#include "preview/RegionWords.h"
#include "preview/SharedFileNotes.h"
#include "preview/TimelineStory.h"
#include "timeline/LarkspinEntry.h"

namespace preview {
namespace {

using platform::WidgetId;

// Only the newest 200 host requests reach the page, however long the host's log grows.
constexpr std::size_t keptRequests = 200;

double milliseconds(platform::Instant at) {
    return at.milliseconds();
}

// One pointer per hosted entry, in timeline order, so indexes here match timeline.entries; a
// pointer may be null, which writeWidget checks before use.
std::vector<const larkspin::LarkspinEntry*> entriesOf(const platform::HostedTimeline& timeline) {
    std::vector<const larkspin::LarkspinEntry*> entries;
    for (const platform::HostedEntry& entry : timeline.entries)
        entries.push_back(entry.as<larkspin::LarkspinEntry>());
    return entries;
}

// What a tap region does, in words for the page's buttons.
std::string regionLabel(const platform::ui::HitRegion& region, const platform::WidgetHost& host) {
    // A button is named by its intent type's title, falling back to the raw type string when the
    // host does not know the type.
    if (region.kind == platform::ui::HitRegion::Kind::button) {
        std::optional<platform::IntentType> type = host.intents().type(region.intent.type);
        return type ? type->title : region.intent.type;
    }
    // Anything that is not a button opens a link, named by its action through linkAction so the
    // link key in its query stays off the page.
    return "Open " + linkAction(region.url);
}

// The name of the Today widget's chosen list; none when the list is gone.
std::optional<std::string> placeName(const DesktopSetup& setup,
                                     const platform::PlacedWidget& widget) {
    // With no "place" in the configuration the widget is on the Today list, so its id is looked up
    // like any other.
    larkspin::ReminderPlaceQuery query(setup.store, setup.locality);
    auto place = widget.configuration.find("place");
    std::string id = place == widget.configuration.end()
                         ? std::string(larkspin::WidgetPlace::todayId)
                         : place->second;
    std::vector<larkspin::ReminderPlaceEntity> found = query.entities({id});
    // No entity for the id means the list was deleted; the caller then shows a note and the words
    // "a deleted list".
    if (found.empty()) return std::nullopt;
    return found.front().name;
}

void writeClock(CompactJson& w, const DesktopSetup& setup) {
    // The setting is read once so that the virtual flag, time and rate all come from the same
    // moment.
    const platform::SettableClock::Setting clock = setup.clock.setting();
    w.object("clock", [&] {
        w.member("virtual", clock.virtualTime);
        w.member("now", milliseconds(clock.at));
        w.member("rate", clock.rate);
        w.member("zone", setup.locality.calendar->zone());
        w.array("presets", [&] {
            // The presets are worked out against the clock's current time, so they move as the
            // clock does.
            for (const ClockPreset& preset : clockPresets(setup.store, setup.locality, clock.at))
                w.object([&] {
                    w.member("name", preset.name);
                    w.member("at", milliseconds(preset.at));
                });
        });
    });
}

void writeGallery(CompactJson& w, const platform::WidgetHost& host) {
    w.array("gallery", [&] {
        for (const platform::WidgetConfiguration& widget : host.gallery()) {
            w.object([&] {
                writeGalleryMembers(w, widget);
                // A gallery kind is configurable exactly when it declares an intent type.
                w.member("configurable", widget.intentType.has_value());
            });
        }
    });
}

void writeWidget(CompactJson& w, const DesktopSetup& setup, const DesktopBookkeeping& bookkeeping,
                 const std::vector<SharedFileNote>& notes, const platform::PlacedWidget& placed,
                 platform::Instant now) {
    platform::WidgetHost& host = setup.host;
    const platform::WidgetConfiguration* configuration = host.configuration(placed.kind);
    std::optional<platform::HostedTimeline> timeline = host.timeline(placed.id);
    platform::ui::Size size = setup.screen.sizeOf(placed.family);
    // A widget with no recorded generation is reported as generation 0.
    auto generation = bookkeeping.generations.find(placed.id);
    const bool configurable = configuration && configuration->intentType;
    w.object([&] {
        w.member("id", std::to_string(placed.id));
        w.member("kind", placed.kind);
        w.member("name", configuration ? configuration->displayName : placed.kind);
        w.member("family", platform::ui::name(placed.family));
        w.member("width", size.width);
        w.member("height", size.height);
        w.member("configurable", configurable);
        w.member("generation",
                 generation == bookkeeping.generations.end() ? 0 : generation->second);
        std::vector<std::string> widgetNotes;
        // Only a configurable widget has a chosen list, so only it gets placeName and the
        // deleted-list note.
        if (configurable) {
            std::optional<std::string> name = placeName(setup, placed);
            w.member("placeName", name.value_or("a deleted list"));
            if (!name)
                widgetNotes.push_back("The list this widget was set to is no longer in "
                                      "widgets.json: it shows today's reminders.");
        }
        bool empty = false;
        // With no timeline, or an empty one, the page still gets current 0 and empty arrays so its
        // shape never changes.
        if (timeline && !timeline->entries.empty()) {
            std::vector<const larkspin::LarkspinEntry*> larkspinEntries = entriesOf(*timeline);
            // story.causes is read by entry index below, one list of causes per entry.
            TimelineStory story = tellTimeline(larkspinEntries, setup.locality);
            w.member("current", shownIndex(*timeline, now));
            w.array("entries", [&] {
                for (std::size_t i = 0; i < timeline->entries.size(); ++i)
                    w.object([&] {
                        w.member("date", milliseconds(timeline->entries[i].date));
                        w.key("causes").values(story.causes[i]);
                    });
            });
            w.key("left").values(story.leftOut);
            // The widget counts as empty when its first entry is one of ours and has no snapshot;
            // notesFor receives this flag.
            empty = larkspinEntries.front() && !larkspinEntries.front()->snapshot;
        } else {
            w.member("current", 0);
            w.array("entries", [] {});
            w.array("left", [] {});
        }
        // Each note is moved out of the list notesFor returned, after any list note written above.
        for (std::string& note : notesFor(notes, placed.kind, empty))
            widgetNotes.push_back(std::move(note));
        w.key("notes").values(widgetNotes);
    });
}

void writeRequests(CompactJson& w, const platform::WidgetHost& host) {
    std::vector<platform::HostRequest> log = host.requests();
    // Example: a log of 250 requests gives first = 50, so entries 50 to 249 are written; 200 or
    // fewer are all written.
    std::size_t first = log.size() > keptRequests ? log.size() - keptRequests : 0;
    w.array("requests", [&] {
        for (std::size_t i = first; i < log.size(); ++i) {
            const platform::HostRequest& request = log[i];
            std::string detail;
            if (request.family) detail = platform::ui::name(*request.family);
            // The family and the preview flag are joined with a comma, e.g. "systemSmall, gallery
            // preview"; with neither, detail stays empty.
            if (request.isPreview)
                detail += detail.empty() ? "gallery preview" : ", gallery preview";
            w.object([&] {
                w.member("at", milliseconds(request.at));
                w.member("request", platform::name(request.type));
                w.member("kind", request.kind.empty() ? "every kind" : request.kind);
                // A request for no particular widget gets an empty string rather than a missing
                // member.
                w.member("widget", request.widget ? std::to_string(*request.widget) : "");
                w.member("detail", detail);
            });
        }
    });
}

} // namespace

std::string linkAction(std::string_view url) {
    std::size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : url.find('/', start + 3);
    if (start == std::string_view::npos) return "the app";
    std::string_view path = url.substr(start + 1);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

// Example: dates 10, 20 and 30 with now 25 give 1; now 5 gives 0, the first; an empty timeline
// also gives 0.
std::size_t shownIndex(const platform::HostedTimeline& timeline, platform::Instant now) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < timeline.entries.size(); ++i)
        if (timeline.entries[i].date <= now) shown = i;
    return shown;
}

std::string stateJson(const DesktopSetup& setup, const DesktopBookkeeping& bookkeeping) {
    // One instant is used for every widget, so all of them report the entry shown at the same
    // moment.
    const platform::Instant now = setup.clock.setting().at;
    std::vector<SharedFileNote> notes =
        setup.files ? setup.files->notes() : sharedFileNotes(setup.store);
    return compactJson([&](CompactJson& w) {
        w.object([&] {
            w.member("version", bookkeeping.version);
            w.member("demo", setup.scenarios.has_value());
            w.member("direction", platform::ui::name(setup.host.layoutDirection()));
            writeClock(w, setup);
            writeGallery(w, setup.host);
            w.array("widgets", [&] {
                for (const platform::PlacedWidget& placed : setup.host.widgets())
                    writeWidget(w, setup, bookkeeping, notes, placed, now);
            });
            w.member("folderVersion", bookkeeping.folderVersion);
            w.array("links", [&] {
                for (const OpenedLink& link : bookkeeping.links)
                    w.object([&] {
                        w.member("at", link.at);
                        w.member("url", link.url);
                        w.member("widget", std::to_string(link.widget));
                    });
            });
            writeRequests(w, setup.host);
            w.array("scenarios", [&] {
                // The array is written even outside a demo, then empty, so the page can always
                // read it.
                if (setup.scenarios)
                    for (const DemoScenarios::Scenario& s : DemoScenarios::all())
                        w.object([&] {
                            w.member("id", s.id);
                            w.member("name", s.name);
                        });
            });
            w.member("scenario", bookkeeping.scenario);
        });
    });
}

void writeRegions(CompactJson& w, const std::vector<platform::ui::HitRegion>& regions,
                  const platform::WidgetHost& host, const larkspin::LarkspinEntry* entry) {
    w.array([&] {
        for (const platform::ui::HitRegion& region : regions) {
            // The label is worked out first; regionWords may refine it with what the region acts
            // on in the given entry.
            RegionWords words = regionWords(region, entry, regionLabel(region, host));
            w.object([&] {
                w.member("x", region.rect.x);
                w.member("y", region.rect.y);
                w.member("width", region.rect.width);
                w.member("height", region.rect.height);
                w.member("kind", platform::ui::name(region.kind));
                w.member("label", words.label);
                w.member("subject", words.subject);
                // pressed and labelAfterTap are written only for regions with a pressed state,
                // such as ticks.
                if (words.pressed) {
                    w.member("pressed", *words.pressed);
                    w.member("labelAfterTap", words.labelAfterTap);
                }
                // The raw intent type goes with buttons only; link regions carry none.
                if (region.kind == platform::ui::HitRegion::Kind::button)
                    w.member("intent", region.intent.type);
            });
        }
    });
}

void writeTexts(CompactJson& w, const std::vector<WidgetText>& texts) {
    w.array([&] {
        for (const WidgetText& text : texts)
            w.object([&] {
                w.member("text", text.text);
                // struck tells the page which texts to draw crossed out.
                w.member("struck", text.struck);
            });
    });
}

} // namespace preview
