#include "Command.h"
#include "Output.h"
#include "Say.h"

#include "intents/RegisterIntents.h"
#include "intents/TickReminderIntent.h"
#include "platform/host/WidgetCenter.h"
#include "platform/intents/IntentRunner.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The command places no widgets, so a reload has nothing to ask again; it notes what was asked.
class RecordingCenter final : public platform::WidgetCenter {
public:
    void reloadTimelines(std::string_view kind) override { reloads.emplace_back(kind); }
    void reloadAllTimelines() override { reloads.emplace_back("every kind"); }
    std::vector<std::string> reloads;
};

bool reminderIn(const larkspin::SnapshotRef& snapshot, std::string_view id) {
    if (!snapshot) return false;
    auto has = [&](const std::vector<larkspin::WidgetReminder>& reminders) {
        for (const larkspin::WidgetReminder& reminder : reminders)
            if (reminder.id == id) return true;
        return false;
    };
    return has(snapshot->reminders) || (snapshot->more && has(*snapshot->more));
}

} // namespace

// What a tap on a reminder's tick button does: the host rebuilds TickReminderIntent from the
// button's stored form and runs it, which ticks the reminder in ticks.json (or undoes a tick made
// less than 3 seconds ago) and reloads the Today timelines. Says which.
std::function<Exit(Context&)> setupTick(CLI::App& sub) {
    auto id = std::make_shared<std::string>();
    sub.add_option("ID", *id, "The reminder's id")->required();
    return [id](Context& context) {
        const larkspin::WidgetStore& store = *context.store;
        RecordingCenter center;
        platform::IntentRunner runner;
        larkspin::registerIntents(runner, store, center, context.region);

        if (store.folder() && !reminderIn(store.snapshot(), *id))
            warning("tick", "no reminder has the id " + inQuotes(*id) +
                                " in widgets.json; the tick is recorded all the same");
        runner.run(platform::storedIntent(larkspin::TickReminderIntent(*id)));
        for (const std::string& kind : center.reloads)
            std::cerr << "reloaded the timelines of " << kind << "\n";
        std::optional<larkspin::TickOutcome> outcome = store.lastToggle();
        if (outcome && outcome->keptAside)
            std::cerr << "warning: ticks.json could not be read; it was kept as "
                      << outcome->keptAside->string() << "\n";
        if (!store.folder()) {
            std::cerr << "no shared folder: nothing was recorded\n";
            return Exit::Done;
        }
        nlohmann::ordered_json answer = {{"id", *id}};
        if (!outcome || outcome->result == larkspin::TickOutcome::Result::notWritten) {
            std::string why = outcome ? outcome->why : "the tick intent did not run";
            std::cerr << "error: nothing was recorded: " << why << "\n";
            return Exit::No;
        }
        answer["ticked"] = outcome->result == larkspin::TickOutcome::Result::ticked;
        if (outcome->result == larkspin::TickOutcome::Result::ticked) answer["at"] = outcome->at;
        std::cout << jsonText(answer) << "\n";
        return Exit::Done;
    };
}
