/*
 * Finds the words a screen reader says for a tap region of a widget's picture, and the text
 * alternative of the whole picture. A button with the tick intent is matched by its id parameter
 * to a reminder in the entry's snapshot, and any other button gets the fallback. A link is read by
 * its path and query and matched to a meeting, a place or a quick action. Whenever the entry or
 * its snapshot lacks what a region points to, the caller's fallback label is used.
 */
#include "preview/RegionWords.h"

#include "intents/TickReminderIntent.h"
#include "platform/foundation/net/UrlComponents.h"
#include "views/QuickAction.h"

namespace preview {
namespace {

using larkspin::LarkspinEntry;

// A region that is no toggle.
RegionWords said(std::string label, std::string subject = {}) {
    // An empty pressed value tells the page this control is no toggle.
    return {std::move(label), std::move(subject), std::nullopt, {}};
}

// Looks in the shown reminders first, then in the optional more list; the first id match wins.
const larkspin::WidgetReminder* reminderWithId(const LarkspinEntry& entry, std::string_view id) {
    if (!entry.snapshot) return nullptr;
    for (const larkspin::WidgetReminder& reminder : entry.snapshot->reminders)
        if (reminder.id == id) return &reminder;
    if (entry.snapshot->more)
        for (const larkspin::WidgetReminder& reminder : *entry.snapshot->more)
            if (reminder.id == id) return &reminder;
    return nullptr;
}

const larkspin::WidgetMeeting* meetingWithEvent(const LarkspinEntry& entry, std::string_view id) {
    if (!entry.snapshot || !entry.snapshot->meetings) return nullptr;
    for (const larkspin::WidgetMeeting& meeting : *entry.snapshot->meetings)
        if (meeting.event == id) return &meeting;
    return nullptr;
}

std::optional<std::string> placeName(const LarkspinEntry& entry, std::string_view id) {
    if (!entry.snapshot || !entry.snapshot->places) return std::nullopt;
    for (const larkspin::WidgetPlace& place : *entry.snapshot->places)
        if (place.id == id) return std::string(place.name);
    return std::nullopt;
}

std::optional<std::string> queryValue(const platform::UrlComponents& url, std::string_view name) {
    if (auto items = url.queryItems())
        for (const platform::QueryItem& item : *items)
            if (item.name == name) return item.value;
    return std::nullopt;
}

RegionWords tickWords(const platform::ui::HitRegion& region, const LarkspinEntry& entry,
                      std::string fallback) {
    const larkspin::WidgetReminder* reminder = reminderWithId(entry, region.intent.parameter("id"));
    if (!reminder) return said(std::move(fallback));
    std::string title(reminder->title);
    std::string complete = "Complete " + title;
    std::string undo = "Undo completing " + title;
    // For a lingering reminder titled Pay the rent, the label is Undo completing Pay the rent,
    // pressed is true and the label after the tap is Complete Pay the rent; otherwise the two
    // labels swap.
    bool lingering = entry.lingering(reminder->id);
    return lingering ? RegionWords{undo, title, true, complete}
                     : RegionWords{complete, title, false, undo};
}

// A link is named by where it leads: "widget/ACTION?event=E&place=P".
RegionWords linkWords(const platform::ui::HitRegion& region, const LarkspinEntry& entry,
                      std::string fallback) {
    std::optional<platform::UrlComponents> url = platform::UrlComponents::parse(region.url);
    if (!url) return said(std::move(fallback));
    std::string_view action = url->path;
    // The leading slash is dropped so that the path compares as a bare action.
    if (action.starts_with('/')) action.remove_prefix(1);
    if (action == "event") {
        std::optional<std::string> event = queryValue(*url, "event");
        // An event link whose meeting is not in the snapshot falls through to the checks below.
        if (const larkspin::WidgetMeeting* meeting =
                event ? meetingWithEvent(entry, *event) : nullptr)
            return said("Open " + std::string(meeting->title), std::string(meeting->title));
    }
    if (action == "meetings") return said("Open meetings");
    if (action == "reminders") {
        std::optional<std::string> place = queryValue(*url, "place");
        std::optional<std::string> name = place ? placeName(entry, *place) : std::nullopt;
        // A missing place, or one not found in the snapshot, says today's reminders with an empty
        // subject.
        return said(name ? "Open the list " + *name : "Open today's reminders", name.value_or(""));
    }
    if (std::optional<larkspin::QuickAction> quick = larkspin::quickActionFromRaw(action))
        return said(larkspin::name(*quick, entry));
    return said(std::move(fallback));
}

} // namespace

RegionWords regionWords(const platform::ui::HitRegion& region, const LarkspinEntry* entry,
                        std::string fallback) {
    // With no entry nothing can be looked up, so every region takes the fallback.
    if (!entry) return said(std::move(fallback));
    if (region.kind == platform::ui::HitRegion::Kind::button) {
        if (region.intent.type == larkspin::TickReminderIntent::typeName)
            return tickWords(region, *entry, std::move(fallback));
        return said(std::move(fallback));
    }
    return linkWords(region, *entry, std::move(fallback));
}

std::string pictureDescription(const std::vector<WidgetText>& texts) {
    // Texts are joined by commas in the given order: Milk and a struck Bread give Milk, Bread
    // (completed).
    std::string said;
    for (const WidgetText& text : texts) {
        if (!said.empty()) said += ", ";
        said += text.text;
        if (text.struck) said += " (completed)";
    }
    return said;
}

} // namespace preview
