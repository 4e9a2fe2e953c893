#include "timeline/TappedEntry.h"

namespace larkspin {

LarkspinEntry everyTickTapped(const LarkspinEntry& entry) {
    TickTable ticks = entry.ticks ? *entry.ticks : TickTable{};
    for (const WidgetReminder* reminder : entry.rows()) {
        if (entry.lingering(reminder->id))
            ticks.erase(ticks.find(reminder->id));
        else
            ticks.insert_or_assign(std::string(reminder->id), entry.date.milliseconds());
    }
    LarkspinEntry tapped = entry;
    tapped.ticks = std::make_shared<const TickTable>(std::move(ticks));
    return tapped;
}

} // namespace larkspin
