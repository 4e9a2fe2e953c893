#pragma once
#include "output/JsonWriter.h"
#include "platform/host/WidgetHost.h"
#include "platform/ui/render/HitRegion.h"
#include "preview/WidgetTexts.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin {
struct LarkspinEntry;
}

namespace preview {

struct DesktopSetup;

// A link a tap opened, as the page lists it.
struct OpenedLink {
    double at; // ms
    std::string url;
    platform::WidgetId widget;
};

// What the page's state tells beyond what the host holds: the desktop's own bookkeeping.
struct DesktopBookkeeping {
    std::uint64_t version = 0;       // of the change feed
    std::uint64_t folderVersion = 0; // grows whenever the host app rewrote the shared folder
    std::string scenario;
    std::vector<OpenedLink> links;
    std::map<platform::WidgetId, std::uint64_t> generations; // of each widget's timeline
};

// "newMeeting" for "larkspin://widget/newMeeting?key=...": a link is named by its action, never
// by its query, which holds the link key.
std::string linkAction(std::string_view url);

// The page's JSON is compact (CompactJson); a broken byte is replaced rather than thrown on.

// The whole desktop as the page draws it: clock, gallery, widgets with their timelines and
// notes, opened links, the host's request log and the demo scenarios.
std::string stateJson(const DesktopSetup& setup, const DesktopBookkeeping& bookkeeping);

// A widget's tap regions with what each does in words for the page's buttons. Kinds are named
// as `render` names them in index.json.
// With the entry drawn, each region also says what it acts on (RegionWords).
void writeRegions(CompactJson& w, const std::vector<platform::ui::HitRegion>& regions,
                  const platform::WidgetHost& host, const larkspin::LarkspinEntry* entry = nullptr);
void writeTexts(CompactJson& w, const std::vector<WidgetText>& texts);

// The entry shown at `now`: the last whose date has come, or the first when none has.
std::size_t shownIndex(const platform::HostedTimeline& timeline, platform::Instant now);

} // namespace preview
