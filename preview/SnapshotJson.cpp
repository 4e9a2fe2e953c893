#include "preview/SnapshotJson.h"

namespace preview {
namespace {

using Json = nlohmann::ordered_json;

Json texts(std::span<const larkspin::Text> list) {
    Json array = Json::array();
    for (larkspin::Text text : list)
        array.push_back(std::string(text));
    return array;
}

Json reminderJson(const larkspin::WidgetReminder& reminder) {
    Json json = {{"id", std::string(reminder.id)}, {"title", std::string(reminder.title)}};
    if (reminder.due) json["due"] = *reminder.due;
    json["timed"] = reminder.timed;
    json["list"] = std::string(reminder.list);
    json["color"] = texts(reminder.color);
    json["flagged"] = reminder.flagged;
    if (reminder.marks) json["marks"] = std::string(*reminder.marks);
    if (reminder.repeat) json["repeat"] = std::string(*reminder.repeat);
    return json;
}

Json remindersJson(const std::vector<larkspin::WidgetReminder>& reminders) {
    Json array = Json::array();
    for (const larkspin::WidgetReminder& reminder : reminders)
        array.push_back(reminderJson(reminder));
    return array;
}

} // namespace

Json snapshotJson(const larkspin::WidgetSnapshot& snapshot) {
    Json json = {
        {"v", snapshot.v}, {"at", snapshot.at}, {"reminders", remindersJson(snapshot.reminders)}};
    if (snapshot.places) {
        Json places = Json::array();
        for (const larkspin::WidgetPlace& place : *snapshot.places)
            places.push_back({{"id", std::string(place.id)},
                              {"name", std::string(place.name)},
                              {"color", texts(place.color)},
                              {"ids", texts(place.ids)},
                              {"count", place.count}});
        json["places"] = places;
    }
    if (snapshot.more) json["more"] = remindersJson(*snapshot.more);
    if (snapshot.meetings) {
        Json meetings = Json::array();
        for (const larkspin::WidgetMeeting& meeting : *snapshot.meetings)
            meetings.push_back({{"event", std::string(meeting.event)},
                                {"title", std::string(meeting.title)},
                                {"start", meeting.start},
                                {"end", meeting.end}});
        json["meetings"] = meetings;
    }
    Json words = Json::object();
    for (const auto& [key, text] : snapshot.words)
        words[std::string(key)] = std::string(text);
    json["words"] = words;
    return json;
}

} // namespace preview
