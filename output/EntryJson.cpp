#include "output/EntryJson.h"

#include "output/Output.h"

#include <algorithm>

using namespace larkspin;

namespace {

// The same reminder can be due for two reasons that land on one date (its id in both
// "reminders" and "more"): each cause and id is said once.
template <class Writer> void writeReasons(Writer& w, const std::vector<EntryDate>& dates) {
    w.array([&] {
        for (const EntryDate& date : dates) {
            w.object([&] {
                timeMember(w, "date", date.date.milliseconds());
                w.array("why", [&] {
                    std::vector<const Reason*> said;
                    for (const Reason& reason : date.reasons) {
                        auto same = [&](const Reason* other) {
                            return other->cause == reason.cause && other->id == reason.id;
                        };
                        if (std::any_of(said.begin(), said.end(), same)) continue;
                        said.push_back(&reason);
                        w.object([&] {
                            w.member("cause", name(reason.cause));
                            if (!reason.id.empty()) w.member("id", reason.id);
                        });
                    }
                });
            });
        }
    });
}

} // namespace

std::string timelineDatesJson(const std::vector<LarkspinEntry>& entries) {
    return jsonText([&](auto& w) {
        w.object([&] {
            w.member("policy", "atEnd");
            w.array("dates", [&] {
                for (const LarkspinEntry& entry : entries)
                    writeTime(w, entry.date.milliseconds());
            });
        });
    });
}

std::string explanationJson(const EntryDatePlan& plan) {
    return jsonText([&](auto& w) {
        w.object([&] {
            w.member("policy", "atEnd");
            timeMember(w, "now", plan.now.milliseconds());
            timeMember(w, "horizon", plan.horizon.milliseconds());
            writeReasons(w.key("dates"), plan.dates);
            w.object("leftOut", [&] {
                writeReasons(w.key("overCap"), plan.overCap);
                writeReasons(w.key("beyondHorizon"), plan.beyondHorizon);
                writeReasons(w.key("passed"), plan.passed);
            });
        });
    });
}
