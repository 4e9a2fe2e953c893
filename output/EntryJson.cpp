#include "output/EntryJson.h"

#include "output/EntryWriter.h"
#include "output/Output.h"

#include <algorithm>

using namespace larkspin;

Json timeJson(double milliseconds) {
    if (auto whole = wholeMilliseconds(milliseconds)) return *whole;
    return milliseconds;
}

Json timeJson(platform::Instant instant) {
    return timeJson(instant.milliseconds());
}

namespace {

// The same reminder can be due for two reasons that land on one date (its id in both
// "reminders" and "more"): each cause and id is said once.
Json reasonsJson(const std::vector<EntryDate>& dates) {
    Json list = Json::array();
    for (const EntryDate& date : dates) {
        Json why = Json::array();
        for (const Reason& reason : date.reasons) {
            Json item;
            item["cause"] = std::string(name(reason.cause));
            if (!reason.id.empty()) item["id"] = std::string(reason.id);
            if (std::find(why.begin(), why.end(), item) == why.end())
                why.push_back(std::move(item));
        }
        Json item;
        item["date"] = timeJson(date.date);
        item["why"] = std::move(why);
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace

Json entryJson(const LarkspinEntry& entry) {
    return Json::parse(entryText(entry, false));
}

Json timelineDatesJson(const std::vector<LarkspinEntry>& entries) {
    Json json;
    json["policy"] = "atEnd";
    Json dates = Json::array();
    for (const LarkspinEntry& entry : entries)
        dates.push_back(timeJson(entry.date));
    json["dates"] = std::move(dates);
    return json;
}

Json explanationJson(const EntryDatePlan& plan) {
    Json json;
    json["policy"] = "atEnd";
    json["now"] = timeJson(plan.now);
    json["horizon"] = timeJson(plan.horizon);
    json["dates"] = reasonsJson(plan.dates);
    Json leftOut;
    leftOut["overCap"] = reasonsJson(plan.overCap);
    leftOut["beyondHorizon"] = reasonsJson(plan.beyondHorizon);
    leftOut["passed"] = reasonsJson(plan.passed);
    json["leftOut"] = std::move(leftOut);
    return json;
}

std::string dumped(const Json& json) {
    return jsonText(json);
}
