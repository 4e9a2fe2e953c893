#include "EntryJson.h"

#include <cmath>
#include <set>

using namespace larkspin;

Json timeJson(double milliseconds) {
    double whole = 0;
    if (std::modf(milliseconds, &whole) == 0 && std::abs(whole) < 9e15)
        return static_cast<std::int64_t>(whole);
    return milliseconds;
}

Json timeJson(platform::Instant instant) {
    return timeJson(instant.milliseconds());
}

namespace {

Json str(Text text) {
    return std::string(text);
}

template <class Record, class Id> Json idList(const std::vector<Record>& records, Id id) {
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(str(id(record)));
    return list;
}

Json snapshotJson(const WidgetSnapshot& snapshot) {
    auto reminderId = [](const WidgetReminder& r) { return r.id; };
    Json json;
    json["v"] = snapshot.v;
    json["at"] = timeJson(snapshot.at);
    json["reminders"] = idList(snapshot.reminders, reminderId);
    json["more"] = snapshot.more ? idList(*snapshot.more, reminderId) : Json(nullptr);
    json["places"] = snapshot.places
                         ? idList(*snapshot.places, [](const WidgetPlace& p) { return p.id; })
                         : Json(nullptr);
    json["meetings"] = snapshot.meetings ? idList(*snapshot.meetings,
                                                  [](const WidgetMeeting& m) { return m.event; })
                                         : Json(nullptr);
    Json words = Json::object();
    for (const auto& [key, text] : snapshot.words)
        words[std::string(key)] = str(text);
    json["words"] = std::move(words);
    return json;
}

Json reasonsJson(const std::vector<EntryDate>& dates) {
    Json list = Json::array();
    for (const EntryDate& date : dates) {
        Json why = Json::array();
        for (const Reason& reason : date.reasons) {
            Json item;
            item["cause"] = std::string(name(reason.cause));
            if (!reason.id.empty()) item["id"] = std::string(reason.id);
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
    Json json;
    json["date"] = timeJson(entry.date);
    json["place"] = entry.place;
    json["key"] = entry.key;
    Json done = Json::array();
    if (entry.done) {
        for (const std::string& id : *entry.done)
            done.push_back(id); // a sorted set
    }
    json["done"] = std::move(done);
    Json ticks = Json::object();
    if (entry.ticks) {
        for (const auto& [id, at] : *entry.ticks)
            ticks[id] = timeJson(at);
    }
    json["ticks"] = std::move(ticks);
    json["snapshot"] = entry.snapshot ? snapshotJson(*entry.snapshot) : Json(nullptr);
    const WidgetPlace* shown = entry.shownPlace();
    json["shownPlace"] = shown ? str(shown->id) : Json(nullptr);

    std::vector<const WidgetReminder*> rows = entry.rows();
    Json rowIds = Json::array();
    Json rowDetails = Json::object();
    for (const WidgetReminder* reminder : rows) {
        rowIds.push_back(str(reminder->id));
        Json details;
        details["late"] = entry.late(*reminder);
        details["when"] = entry.when(*reminder);
        details["lingering"] = entry.lingering(reminder->id);
        rowDetails[std::string(reminder->id)] = std::move(details);
    }
    json["rows"] = std::move(rowIds);
    json["count"] = entry.count();
    json["nothing"] = entry.nothing();

    Json comingIds = Json::array();
    Json comingDetails = Json::object();
    for (const WidgetMeeting* meeting : entry.coming()) {
        comingIds.push_back(str(meeting->event));
        Json details;
        details["soon"] = entry.soon(*meeting);
        details["span"] = entry.span(*meeting);
        comingDetails[std::string(meeting->event)] = std::move(details);
    }
    json["coming"] = std::move(comingIds);
    json["rowDetails"] = std::move(rowDetails);
    json["comingDetails"] = std::move(comingDetails);
    return json;
}

namespace {

// A timeline as the program prints it: asked anew once its last entry is shown, and the entries
// listed under `key`, each as `each` writes it.
template <class Each>
Json atEndTimeline(const char* key, const std::vector<LarkspinEntry>& entries, Each each) {
    Json json;
    json["policy"] = "atEnd";
    Json list = Json::array();
    for (const LarkspinEntry& entry : entries)
        list.push_back(each(entry));
    json[key] = std::move(list);
    return json;
}

} // namespace

Json timelineJson(const std::vector<LarkspinEntry>& entries) {
    return atEndTimeline("entries", entries,
                         [](const LarkspinEntry& entry) { return entryJson(entry); });
}

Json timelineDatesJson(const std::vector<LarkspinEntry>& entries) {
    return atEndTimeline("dates", entries,
                         [](const LarkspinEntry& entry) { return timeJson(entry.date); });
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
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}
