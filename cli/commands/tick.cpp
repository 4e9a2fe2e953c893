#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/Suggestion.h"
#include "cli/WriteFailure.h"
#include "output/Output.h"

#include "intents/RegisterIntents.h"
#include "intents/TickReminderIntent.h"
#include "platform/host/WidgetCenter.h"
#include "platform/intents/IntentRunner.h"

#include <algorithm>
#include <iostream>
#include <memory>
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

// Every reminder id the snapshot knows, in its order.
std::vector<std::string> reminderIds(const larkspin::SnapshotRef& snapshot) {
    std::vector<std::string> ids;
    if (!snapshot) return ids;
    for (const larkspin::WidgetReminder& reminder : snapshot->reminders)
        ids.emplace_back(reminder.id);
    if (snapshot->more)
        for (const larkspin::WidgetReminder& reminder : *snapshot->more)
            ids.emplace_back(reminder.id);
    return ids;
}

// An id no reminder has is still recorded (the host app may know reminders this snapshot does
// not), but a slip of the keyboard is likelier: the closest ids are offered.
void warnOfUnknownId(const larkspin::WidgetStore& store, const std::string& id) {
    larkspin::SnapshotRef snapshot = store.snapshot();
    if (!snapshot) return;
    std::vector<std::string> ids = reminderIds(snapshot);
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    std::string text = "no reminder has the id " + inQuotes(id) + " in widgets.json";
    std::vector<std::string> close = closestWords(id, ids, 3);
    for (std::size_t i = 0; i < close.size(); ++i)
        text += (i == 0                  ? "; did you mean "
                 : i + 1 == close.size() ? " or "
                                         : ", ") +
                inQuotes(close[i]) + (i + 1 == close.size() ? "?" : "");
    warning("tick", text + " The tick is recorded all the same.");
}

Exit notRecorded(const std::optional<larkspin::TickOutcome>& outcome) {
    if (outcome && outcome->unwritten)
        return cannotWrite("tick", *outcome->unwritten, outcome->error, "nothing was recorded");
    return failure("tick",
                   "nothing was recorded: " +
                       (outcome ? outcome->why : std::string("the tick intent did not run")),
                   "larkspin-widgets check says what is wrong with the shared folder");
}

} // namespace

// What a tap on a reminder's tick button does: the host rebuilds TickReminderIntent from the
// button's stored form and runs it, which ticks the reminder in ticks.json (or undoes a tick made
// less than 3 seconds ago) and reloads the Today timelines. Says which, once: the reloads only
// when the tick was written.
std::function<Exit(Context&)> setupTick(CLI::App& sub) {
    auto id = std::make_shared<std::string>();
    sub.add_option("ID", *id, "The reminder's id")->required();
    return [id](Context& context) {
        if (id->empty())
            return usageError("tick", "an empty id records nothing",
                              "give a reminder's id, e.g. larkspin-widgets tick r-rent");
        larkspin::WidgetStore& store = *context.store;
        if (!store.folder())
            return failure("tick", "nothing was recorded: no shared folder",
                           "--folder DIR names the shared folder");
        RecordingCenter center;
        platform::IntentRunner runner;
        larkspin::registerIntents(runner, store, center, context.locality);

        warnOfUnknownId(store, *id);
        runner.run(platform::storedIntent(larkspin::TickReminderIntent(*id)));
        std::optional<larkspin::TickOutcome> outcome = store.lastToggle();
        if (outcome && outcome->keptAside)
            warning("tick",
                    "ticks.json could not be read; it was kept as " + outcome->keptAside->string());
        if (!outcome || outcome->result == larkspin::TickOutcome::Result::notWritten)
            return notRecorded(outcome);
        for (const std::string& kind : center.reloads)
            std::cerr << "reloaded the timelines of " << kind << "\n";
        const bool ticked = outcome->result == larkspin::TickOutcome::Result::ticked;
        std::cout << jsonText([&](auto& w) {
            w.object([&] {
                w.member("id", *id);
                w.member("ticked", ticked);
                if (ticked) w.member("at", outcome->at);
            });
        }) << "\n";
        return Exit::Done;
    };
}
