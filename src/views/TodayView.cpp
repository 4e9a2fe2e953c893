#include "views/TodayView.h"

#include "platform/foundation/locale/LocaleDigits.h"
#include "views/Heading.h"
#include "views/Nothing.h"
#include "views/ReminderRow.h"

#include <algorithm>

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

std::size_t TodayView::rowsShown(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
    case WidgetFamily::systemMedium:
        return 3;
    default:
        return 8;
    }
}

std::vector<View> TodayView::list(const std::vector<const WidgetReminder*>& rows,
                                  const Environment& environment) const {
    if (rows.empty()) return {Nothing{entry.nothing()}.body()};

    std::size_t shown = std::min(rows.size(), rowsShown(environment.widgetFamily));
    std::vector<std::pair<std::string, View>> items;
    items.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const WidgetReminder& reminder = *rows[i];
        items.emplace_back(std::string(reminder.id),
                           ReminderRow{reminder, entry, environment.colorScheme}.body().transition(
                               transitions::opacity()));
    }
    return {
        VStack(HorizontalAlignment::leading, 3, {ForEach(std::move(items))}),
        Spacer(0),
    };
}

View TodayView::body(const Environment& environment) const {
    const std::vector<const WidgetReminder*> rows = entry.rows();
    const WidgetPlace* shown = entry.shownPlace();
    std::string title =
        shown ? std::string(shown->name) : entry.say("today", entry.locality.L("Today"));

    const std::int64_t count = entry.count();
    std::vector<View> children;
    children.push_back(Heading{std::move(title), count, entry.locality.L("%lld", count),
                               platform::localeInteger(count, entry.locality.formats->locale())}
                           .body()
                           .padding(Edges::only(Edges::bottom), 5));
    for (View& part : list(rows, environment))
        children.push_back(std::move(part));
    return VStack(HorizontalAlignment::leading, 0, std::move(children)).component("TodayView");
}

} // namespace larkspin
