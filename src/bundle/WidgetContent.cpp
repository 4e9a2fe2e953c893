#include "bundle/WidgetContent.h"

#include "links/WidgetLink.h"
#include "model/Configuration.h"
#include "views/ComingUpView.h"
#include "views/QuickActionsView.h"
#include "views/TodayView.h"

namespace larkspin {

using namespace platform::ui;

namespace {

View inContainer(View content) {
    return std::move(content).containerBackground(ShapeStyle::background());
}

} // namespace

View todayContent(const LarkspinEntry& entry, const Environment& environment) {
    View content = inContainer(TodayView{entry}.body(environment));
    // A tap outside the tick buttons opens the reminders page of the list shown, or of today.
    std::optional<std::string_view> place;
    if (const WidgetPlace* shown = entry.shownPlace()) place = shown->id;
    if (std::optional<std::string> url = widgetLink("reminders", entry.key, std::nullopt, place))
        content = std::move(content).widgetURL(std::move(*url));
    return content;
}

View comingUpContent(const LarkspinEntry& entry, const Environment& environment) {
    return inContainer(ComingUpView{entry}.body(environment));
}

View quickActionsContent(const LarkspinEntry& entry, const Environment& environment) {
    return inContainer(QuickActionsView{entry}.body(environment));
}

View widgetContent(std::string_view kind, const LarkspinEntry& entry,
                   const Environment& environment) {
    if (kind == config::todayKind()) return todayContent(entry, environment);
    if (kind == config::comingUpKind()) return comingUpContent(entry, environment);
    if (kind == config::actionsKind()) return quickActionsContent(entry, environment);
    return View();
}

} // namespace larkspin
