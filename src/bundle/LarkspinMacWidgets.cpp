#include "bundle/LarkspinMacWidgets.h"

#include "bundle/WidgetContent.h"
#include "intents/ReminderPlaceQuery.h"
#include "intents/RemindersWidgetIntent.h"
#include "model/Configuration.h"
#include "providers/LarkspinProvider.h"
#include "providers/RemindersProvider.h"

namespace larkspin {

using platform::WidgetFamily;

platform::WidgetConfiguration QuickActionsWidget::body() const {
    return platform::StaticConfiguration(config::actionsKind(), LarkspinProvider(store, region),
                                         quickActionsContent)
        .configurationDisplayName(region.L("Quick Actions"))
        .description(region.L("New Meeting, New Note and Ramble in one tap."))
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium});
}

platform::WidgetConfiguration TodayWidget::body() const {
    ReminderPlaceQuery query(store, region);
    return platform::AppIntentConfiguration(
               config::todayKind(),
               [query](const platform::StoredParameters& stored) {
                   return RemindersWidgetIntent::fromParameters(stored, query);
               },
               RemindersProvider(store, region), todayContent)
        .configurationDisplayName(region.L("Reminders"))
        .description(region.L("Today, or one of your lists. Tick them here."))
        .supportedFamilies(
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

platform::WidgetConfiguration ComingUpWidget::body() const {
    return platform::StaticConfiguration(config::comingUpKind(), LarkspinProvider(store, region),
                                         comingUpContent)
        .configurationDisplayName(region.L("Coming up"))
        .description(region.L("Your next meetings, with Take Notes."))
        .supportedFamilies(
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

std::vector<platform::WidgetConfiguration> LarkspinMacWidgets::body() const {
    std::vector<platform::WidgetConfiguration> widgets;
    widgets.push_back(QuickActionsWidget{store, region}.body());
    widgets.push_back(TodayWidget{store, region}.body());
    widgets.push_back(ComingUpWidget{store, region}.body());
    return widgets;
}

} // namespace larkspin
