#include "views/ComingUpView.h"

#include "links/WidgetLink.h"
#include "views/Heading.h"
#include "views/MeetingRow.h"
#include "views/Nothing.h"
#include "views/TakeNotes.h"

#include <algorithm>

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

std::size_t ComingUpView::rowsShown(WidgetFamily family) {
    return family == WidgetFamily::systemMedium ? 3 : 7;
}

std::string ComingUpView::title() const {
    return entry.say("comingUp", entry.locality.L("Coming up"));
}

std::string ComingUpView::nothing() const {
    if (!entry.snapshot) return entry.say("open", entry.locality.L("Open Larkspin"));
    if (!entry.snapshot->meetings)
        return entry.say("connect", entry.locality.L("Connect a Calendar"));
    return entry.say("noEvents", entry.locality.L("No events today"));
}

View ComingUpView::compact() const {
    const std::vector<const WidgetMeeting*> coming = entry.coming();
    std::vector<View> children;
    children.push_back(Heading{title(), std::nullopt}.body());
    std::optional<std::string> link;
    if (!coming.empty()) {
        const WidgetMeeting& first = *coming.front();
        children.push_back(Spacer(0));
        children.push_back(ui::Text(std::string(first.title)).font(Font::headline()).lineLimit(2));
        children.push_back(ui::Text(entry.span(first))
                               .font(Font::caption())
                               .monospacedDigit()
                               .foregroundStyle(ShapeStyle::secondary())
                               .lineLimit(1));
        if (entry.soon(first))
            children.push_back(
                TakeNotes{entry.say("takeNotes", entry.locality.L("Take Notes"))}.body().padding(
                    Edges::only(Edges::top), 2));
        link = widgetLink("event", entry.key, first.event);
    } else {
        children.push_back(Nothing{nothing()}.body());
    }
    if (!link) link = widgetLink("meetings", entry.key);

    View stack = VStack(HorizontalAlignment::leading, 4, std::move(children))
                     .frame(FlexibleFrame::filling(Alignment::topLeading()));
    if (link) stack = std::move(stack).widgetURL(std::move(*link));
    return stack;
}

View ComingUpView::list(WidgetFamily family) const {
    const std::vector<const WidgetMeeting*> coming = entry.coming();
    std::vector<View> children;
    children.push_back(
        Heading{title(), std::nullopt}.body().padding(Edges::only(Edges::bottom), 6));
    if (!coming.empty()) {
        std::size_t shown = std::min(coming.size(), rowsShown(family));
        std::vector<std::pair<std::string, View>> rows;
        rows.reserve(shown);
        for (std::size_t i = 0; i < shown; ++i) {
            const WidgetMeeting& meeting = *coming[i];
            View row = MeetingRow{meeting, entry}.body();
            if (std::optional<std::string> link = widgetLink("event", entry.key, meeting.event))
                row = Link(std::move(*link), std::move(row));
            rows.emplace_back(std::string(meeting.event), std::move(row));
        }
        children.push_back(ForEach(std::move(rows)));
        children.push_back(Spacer(0));
    } else {
        children.push_back(Nothing{nothing()}.body());
    }

    View stack = VStack(HorizontalAlignment::leading, 0, std::move(children));
    if (std::optional<std::string> link = widgetLink("meetings", entry.key))
        stack = std::move(stack).widgetURL(std::move(*link));
    return stack;
}

View ComingUpView::body(const Environment& environment) const {
    View content = environment.widgetFamily == WidgetFamily::systemSmall
                       ? compact()
                       : list(environment.widgetFamily);
    return std::move(content).component("ComingUpView");
}

} // namespace larkspin
