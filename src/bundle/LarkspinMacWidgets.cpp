/*
 * Builds the three widget configurations of the bundle from one store and locality. Quick Actions
 * and Coming up are static configurations fed by LarkspinProvider. Reminders is an app-intent
 * configuration fed by RemindersProvider. Its intent is rebuilt from stored parameters through a
 * place query.
 */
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
    return platform::StaticConfiguration(config::actionsKind(), LarkspinProvider(store, locality),
                                         quickActionsContent)
        .configurationDisplayName(locality.L("Quick Actions"))
        .description(locality.L("New Meeting, New Note and Ramble in one tap."))
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium});
}

platform::WidgetConfiguration TodayWidget::body() const {
    // The lambda captures `query` by value, so its copy lives as long as the configuration that
    // holds the lambda.
    ReminderPlaceQuery query(store, locality);
    return platform::AppIntentConfiguration(
               config::todayKind(),
               [query](const platform::StoredParameters& stored) {
                   // Each call builds the intent again from the stored parameters, resolving
                   // places through that query.
                   return RemindersWidgetIntent::fromParameters(stored, query);
               },
               RemindersProvider(store, locality), todayContent)
        .configurationDisplayName(locality.L("Reminders"))
        .description(locality.L("Today, or one of your lists. Tick them here."))
        .supportedFamilies(
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

platform::WidgetConfiguration ComingUpWidget::body() const {
    return platform::StaticConfiguration(config::comingUpKind(), LarkspinProvider(store, locality),
                                         comingUpContent)
        .configurationDisplayName(locality.L("Coming up"))
        .description(locality.L("Your next meetings, with Take Notes."))
        .supportedFamilies(
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

std::vector<platform::WidgetConfiguration> LarkspinMacWidgets::body() const {
    std::vector<platform::WidgetConfiguration> widgets;
    // The widgets are listed in this order: Quick Actions, Today, then Coming up.
    widgets.push_back(QuickActionsWidget{store, locality}.body());
    widgets.push_back(TodayWidget{store, locality}.body());
    widgets.push_back(ComingUpWidget{store, locality}.body());
    return widgets;
}

} // namespace larkspin
