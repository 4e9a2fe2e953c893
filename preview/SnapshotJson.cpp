/*
 * Writes widgets.json text again from a snapshot whose records are held as pointers, so a caller
 * can leave records out before writing. The two pointersTo overloads build those pointer lists.
 * The optional overload keeps an absent list absent. The write helpers emit each record's members
 * in a fixed order and skip optional fields that are unset.
 */
#include "preview/SnapshotJson.h"

#include "output/JsonWriter.h"

#include <map>
#include <string_view>

namespace preview {
namespace {

// Each pointer points into `records`, which must outlive the returned vector.
template <class Records> auto pointersTo(const Records& records) {
    std::vector<const typename Records::value_type*> pointers;
    for (const auto& record : records)
        pointers.push_back(&record);
    return pointers;
}

// An absent list stays nullopt, so snapshotJson leaves its key out entirely. An empty list becomes
// an empty vector and is still written as [].
template <class Records> auto pointersTo(const std::optional<Records>& records) {
    using Pointers = decltype(pointersTo(*records));
    return records ? std::optional<Pointers>(pointersTo(*records)) : std::nullopt;
}

void writeReminders(IndentedJson& w, const std::vector<const larkspin::WidgetReminder*>& list) {
    w.array([&] {
        for (const larkspin::WidgetReminder* reminder : list)
            w.object([&] {
                w.member("id", reminder->id);
                w.member("title", reminder->title);
                // Optional members such as due, marks and repeat are written only when set, so a
                // file read and written again keeps them absent.
                if (reminder->due) w.member("due", *reminder->due);
                w.member("timed", reminder->timed);
                w.member("list", reminder->list);
                w.key("color").values(reminder->color);
                w.member("flagged", reminder->flagged);
                if (reminder->marks) w.member("marks", *reminder->marks);
                if (reminder->repeat) w.member("repeat", *reminder->repeat);
            });
    });
}

void writePlaces(IndentedJson& w, const std::vector<const larkspin::WidgetPlace*>& list) {
    w.array([&] {
        for (const larkspin::WidgetPlace* place : list)
            w.object([&] {
                w.member("id", place->id);
                w.member("name", place->name);
                w.key("color").values(place->color);
                w.key("ids").values(place->ids);
                w.member("count", place->count);
            });
    });
}

void writeMeetings(IndentedJson& w, const std::vector<const larkspin::WidgetMeeting*>& list) {
    w.array([&] {
        for (const larkspin::WidgetMeeting* meeting : list)
            w.object([&] {
                w.member("event", meeting->event);
                w.member("title", meeting->title);
                w.member("start", meeting->start);
                w.member("end", meeting->end);
            });
    });
}

} // namespace

// Every pointer here, and `words`, points into `snapshot`. The snapshot must outlive the parts and
// any snapshotJson call made on them.
SnapshotParts::SnapshotParts(const larkspin::WidgetSnapshot& snapshot)
    : v(snapshot.v), at(snapshot.at), reminders(pointersTo(snapshot.reminders)),
      places(pointersTo(snapshot.places)), more(pointersTo(snapshot.more)),
      meetings(pointersTo(snapshot.meetings)), words(&snapshot.words) {}

std::string snapshotJson(const SnapshotParts& parts) {
    return indentedJson([&](IndentedJson& w) {
        w.object([&] {
            w.member("v", parts.v);
            w.member("at", parts.at);
            // Unlike places, more and meetings, the reminders list is always written, even when it
            // is empty.
            writeReminders(w.key("reminders"), parts.reminders);
            if (parts.places) writePlaces(w.key("places"), *parts.places);
            if (parts.more) writeReminders(w.key("more"), *parts.more);
            if (parts.meetings) writeMeetings(w.key("meetings"), *parts.meetings);
            // A repeated key stands where it first stood, with the value that counts: the last.
            w.object("words", [&] {
                std::vector<std::string_view> keys;
                std::map<std::string_view, std::string_view> last;
                // insert_or_assign reports true only on a key's first insertion, so `keys` records
                // first positions while `last` is overwritten with each later value. For example,
                // the pairs a=1, b=2, a=3 give keys [a, b] and the members "a": "3", "b": "2".
                for (const auto& [key, text] : *parts.words) {
                    if (last.insert_or_assign(std::string_view(key), text).second)
                        keys.push_back(key);
                }
                for (std::string_view key : keys)
                    w.member(key, last[key]);
            });
        });
    });
}

} // namespace preview
