#include "preview/PageJson.h"

#include "intents/ReminderPlaceQuery.h"
#include "preview/ClockPresets.h"
#include "preview/Desktop.h"
#include "preview/RegionWords.h"
#include "preview/SharedFileNotes.h"
#include "preview/TimelineStory.h"
#include "timeline/LarkspinEntry.h"

namespace preview {
namespace {

using platform::WidgetId;

constexpr std::size_t keptRequests = 200;

double milliseconds(platform::Instant at) {
    return at.milliseconds();
}

std::vector<const larkspin::LarkspinEntry*> entriesOf(const platform::HostedTimeline& timeline) {
    std::vector<const larkspin::LarkspinEntry*> entries;
    for (const platform::HostedEntry& entry : timeline.entries)
        entries.push_back(entry.as<larkspin::LarkspinEntry>());
    return entries;
}

// What a tap region does, in words for the page's buttons.
std::string regionLabel(const platform::ui::HitRegion& region, const platform::WidgetHost& host) {
    if (region.kind == platform::ui::HitRegion::Kind::button) {
        std::optional<platform::IntentType> type = host.intents().type(region.intent.type);
        return type ? type->title : region.intent.type;
    }
    return "Open " + linkAction(region.url);
}

// The name of the Today widget's chosen list; none when the list is gone.
std::optional<std::string> placeName(const DesktopSetup& setup,
                                     const platform::PlacedWidget& widget) {
    larkspin::ReminderPlaceQuery query(setup.store, setup.locality);
    auto place = widget.configuration.find("place");
    std::string id = place == widget.configuration.end()
                         ? std::string(larkspin::WidgetPlace::todayId)
                         : place->second;
    std::vector<larkspin::ReminderPlaceEntity> found = query.entities({id});
    if (found.empty()) return std::nullopt;
    return found.front().name;
}

PageJson clockJson(const DesktopSetup& setup) {
    const platform::SettableClock::Setting clock = setup.clock.setting();
    PageJson presets = PageJson::array();
    for (const ClockPreset& preset : clockPresets(setup.store, setup.locality, clock.at))
        presets.push_back({{"name", preset.name}, {"at", milliseconds(preset.at)}});
    return {{"virtual", clock.virtualTime},
            {"now", milliseconds(clock.at)},
            {"rate", clock.rate},
            {"zone", setup.locality.calendar->zone()},
            {"presets", presets}};
}

PageJson galleryJson(const platform::WidgetHost& host) {
    PageJson gallery = PageJson::array();
    for (const platform::WidgetConfiguration& widget : host.gallery()) {
        PageJson families = PageJson::array();
        for (platform::WidgetFamily family : widget.families)
            families.push_back(platform::ui::name(family));
        gallery.push_back({{"kind", widget.kind},
                           {"name", widget.displayName},
                           {"description", widget.descriptionText},
                           {"families", families},
                           {"configurable", widget.intentType.has_value()}});
    }
    return gallery;
}

PageJson widgetJson(const DesktopSetup& setup, const DesktopBookkeeping& bookkeeping,
                    const std::vector<SharedFileNote>& notes, const platform::PlacedWidget& placed,
                    platform::Instant now) {
    platform::WidgetHost& host = setup.host;
    const platform::WidgetConfiguration* configuration = host.configuration(placed.kind);
    std::optional<platform::HostedTimeline> timeline = host.timeline(placed.id);
    platform::ui::Size size = setup.screen.sizeOf(placed.family);
    auto generation = bookkeeping.generations.find(placed.id);
    PageJson widget = {
        {"id", std::to_string(placed.id)},
        {"kind", placed.kind},
        {"name", configuration ? configuration->displayName : placed.kind},
        {"family", platform::ui::name(placed.family)},
        {"width", size.width},
        {"height", size.height},
        {"configurable", configuration && configuration->intentType},
        {"generation", generation == bookkeeping.generations.end() ? 0 : generation->second}};
    std::vector<std::string> widgetNotes;
    if (configuration && configuration->intentType) {
        std::optional<std::string> name = placeName(setup, placed);
        widget["placeName"] = name.value_or("a deleted list");
        if (!name)
            widgetNotes.push_back("The list this widget was set to is no longer in "
                                  "widgets.json: it shows today's reminders.");
    }
    PageJson entries = PageJson::array();
    PageJson leftOut = PageJson::array();
    bool empty = false;
    if (timeline && !timeline->entries.empty()) {
        std::vector<const larkspin::LarkspinEntry*> larkspinEntries = entriesOf(*timeline);
        TimelineStory story = tellTimeline(larkspinEntries, setup.locality);
        for (std::size_t i = 0; i < timeline->entries.size(); ++i)
            entries.push_back(
                {{"date", milliseconds(timeline->entries[i].date)}, {"causes", story.causes[i]}});
        leftOut = story.leftOut;
        widget["current"] = shownIndex(*timeline, now);
        empty = larkspinEntries.front() && !larkspinEntries.front()->snapshot;
    } else {
        widget["current"] = 0;
    }
    widget["entries"] = entries;
    widget["left"] = leftOut;
    for (std::string& note : notesFor(notes, placed.kind, empty))
        widgetNotes.push_back(std::move(note));
    widget["notes"] = widgetNotes;
    return widget;
}

PageJson requestsJson(const platform::WidgetHost& host) {
    PageJson requests = PageJson::array();
    std::vector<platform::HostRequest> log = host.requests();
    std::size_t first = log.size() > keptRequests ? log.size() - keptRequests : 0;
    for (std::size_t i = first; i < log.size(); ++i) {
        const platform::HostRequest& request = log[i];
        std::string detail;
        if (request.family) detail = platform::ui::name(*request.family);
        if (request.isPreview) detail += detail.empty() ? "gallery preview" : ", gallery preview";
        requests.push_back({{"at", milliseconds(request.at)},
                            {"request", platform::name(request.type)},
                            {"kind", request.kind.empty() ? "every kind" : request.kind},
                            {"widget", request.widget ? std::to_string(*request.widget) : ""},
                            {"detail", detail}});
    }
    return requests;
}

} // namespace

std::string linkAction(std::string_view url) {
    std::size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : url.find('/', start + 3);
    if (start == std::string_view::npos) return "the app";
    std::string_view path = url.substr(start + 1);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

std::string dump(const PageJson& json) {
    return json.dump(-1, ' ', false, PageJson::error_handler_t::replace);
}

std::size_t shownIndex(const platform::HostedTimeline& timeline, platform::Instant now) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < timeline.entries.size(); ++i)
        if (timeline.entries[i].date <= now) shown = i;
    return shown;
}

PageJson stateJson(const DesktopSetup& setup, const DesktopBookkeeping& bookkeeping) {
    PageJson state = {{"version", bookkeeping.version},
                      {"demo", setup.scenarios.has_value()},
                      {"direction", platform::ui::name(setup.host.layoutDirection())},
                      {"clock", clockJson(setup)}};
    state["gallery"] = galleryJson(setup.host);

    const platform::Instant now = setup.clock.setting().at;
    std::vector<SharedFileNote> notes =
        setup.files ? setup.files->notes() : sharedFileNotes(setup.store);
    PageJson widgets = PageJson::array();
    for (const platform::PlacedWidget& placed : setup.host.widgets())
        widgets.push_back(widgetJson(setup, bookkeeping, notes, placed, now));
    state["widgets"] = widgets;

    PageJson links = PageJson::array();
    for (const OpenedLink& link : bookkeeping.links)
        links.push_back(
            {{"at", link.at}, {"url", link.url}, {"widget", std::to_string(link.widget)}});
    state["folderVersion"] = bookkeeping.folderVersion;
    state["links"] = links;
    state["requests"] = requestsJson(setup.host);

    PageJson scenarios = PageJson::array();
    if (setup.scenarios)
        for (const DemoScenarios::Scenario& s : DemoScenarios::all())
            scenarios.push_back({{"id", s.id}, {"name", s.name}});
    state["scenarios"] = scenarios;
    state["scenario"] = bookkeeping.scenario;
    return state;
}

PageJson regionsJson(const std::vector<platform::ui::HitRegion>& regions,
                     const platform::WidgetHost& host, const larkspin::LarkspinEntry* entry) {
    PageJson list = PageJson::array();
    for (const platform::ui::HitRegion& region : regions) {
        RegionWords words = regionWords(region, entry, regionLabel(region, host));
        PageJson item = {{"x", region.rect.x},
                         {"y", region.rect.y},
                         {"width", region.rect.width},
                         {"height", region.rect.height},
                         {"kind", platform::ui::name(region.kind)},
                         {"label", words.label},
                         {"subject", words.subject}};
        if (words.pressed) {
            item["pressed"] = *words.pressed;
            item["labelAfterTap"] = words.labelAfterTap;
        }
        if (region.kind == platform::ui::HitRegion::Kind::button)
            item["intent"] = region.intent.type;
        list.push_back(item);
    }
    return list;
}

PageJson textsJson(const std::vector<WidgetText>& texts) {
    PageJson list = PageJson::array();
    for (const WidgetText& text : texts)
        list.push_back({{"text", text.text}, {"struck", text.struck}});
    return list;
}

} // namespace preview
