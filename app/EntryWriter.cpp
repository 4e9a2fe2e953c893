#include "EntryWriter.h"

#include "platform/foundation/UnicodeText.h"

#include <cmath>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unordered_map>
#include <unordered_set>

using namespace larkspin;

namespace {

// Texts from the command line (a --place) may be any bytes; JSON holds UTF-8 only.
std::string replacingBrokenBytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (i + length <= text.size() && platform::isUtf8(text.substr(i, length))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

template <class Writer> void text(Writer& w, std::string_view value) {
    if (platform::isUtf8(value)) {
        w.String(value.data(), rapidjson::SizeType(value.size()));
    } else {
        std::string valid = replacingBrokenBytes(value);
        w.String(valid.data(), rapidjson::SizeType(valid.size()));
    }
}

template <class Writer> void key(Writer& w, std::string_view name) {
    w.Key(name.data(), rapidjson::SizeType(name.size()));
}

// A time in ms since 1970: a whole number when it is one, else the exact double.
template <class Writer> void time(Writer& w, double milliseconds) {
    if (auto whole = wholeMilliseconds(milliseconds)) {
        w.Int64(*whole);
    } else {
        w.Double(milliseconds);
    }
}

template <class Writer, class Records, class Id>
void idList(Writer& w, const Records* records, Id id) {
    if (!records) {
        w.Null();
        return;
    }
    w.StartArray();
    for (const auto& record : *records)
        text(w, id(record));
    w.EndArray();
}

template <class Writer> void snapshotSummary(Writer& w, const SnapshotRef& snapshot) {
    if (!snapshot) {
        w.Null();
        return;
    }
    auto reminderId = [](const WidgetReminder& r) -> std::string_view { return r.id; };
    w.StartObject();
    key(w, "v");
    w.Int64(snapshot->v);
    key(w, "at");
    time(w, snapshot->at);
    key(w, "reminders");
    idList(w, &snapshot->reminders, reminderId);
    key(w, "more");
    idList(w, snapshot->more ? &*snapshot->more : nullptr, reminderId);
    key(w, "places");
    idList(w, snapshot->places ? &*snapshot->places : nullptr,
           [](const WidgetPlace& p) -> std::string_view { return p.id; });
    key(w, "meetings");
    idList(w, snapshot->meetings ? &*snapshot->meetings : nullptr,
           [](const WidgetMeeting& m) -> std::string_view { return m.event; });
    key(w, "words");
    w.StartObject();
    // A repeated key stands where it first stood, with the value that counts: the last one.
    std::unordered_map<std::string_view, std::size_t> last;
    for (std::size_t i = 0; i < snapshot->words.size(); ++i)
        last[snapshot->words[i].first] = i;
    std::unordered_set<std::string_view> written;
    for (const auto& [word, value] : snapshot->words) {
        if (!written.insert(word).second) continue;
        text(w, std::string_view(word));
        text(w, std::string_view(snapshot->words[last[word]].second));
    }
    w.EndObject();
    w.EndObject();
}

template <class Writer> void entry(Writer& w, const LarkspinEntry& e, bool withSnapshot) {
    w.StartObject();
    key(w, "date");
    time(w, e.date.milliseconds());
    key(w, "place");
    text(w, e.place);
    key(w, "key");
    text(w, e.key);
    key(w, "done");
    w.StartArray();
    if (e.done)
        for (const std::string& id : *e.done) // a sorted set
            text(w, id);
    w.EndArray();
    key(w, "ticks");
    w.StartObject();
    if (e.ticks) {
        for (const auto& [id, at] : *e.ticks) {
            text(w, id);
            time(w, at);
        }
    }
    w.EndObject();
    if (withSnapshot) {
        key(w, "snapshot");
        snapshotSummary(w, e.snapshot);
    }
    key(w, "shownPlace");
    if (const WidgetPlace* shown = e.shownPlace()) {
        text(w, std::string_view(shown->id));
    } else {
        w.Null();
    }
    std::vector<const WidgetReminder*> rows = e.rows();
    key(w, "rows");
    w.StartArray();
    for (const WidgetReminder* reminder : rows)
        text(w, std::string_view(reminder->id));
    w.EndArray();
    key(w, "count");
    w.Int64(e.count());
    key(w, "nothing");
    text(w, e.nothing());
    std::vector<const WidgetMeeting*> coming = e.coming();
    key(w, "coming");
    w.StartArray();
    for (const WidgetMeeting* meeting : coming)
        text(w, std::string_view(meeting->event));
    w.EndArray();
    key(w, "rowDetails");
    w.StartObject();
    for (const WidgetReminder* reminder : rows) {
        text(w, std::string_view(reminder->id));
        w.StartObject();
        key(w, "late");
        w.Bool(e.late(*reminder));
        key(w, "when");
        text(w, e.when(*reminder));
        key(w, "lingering");
        w.Bool(e.lingering(reminder->id));
        w.EndObject();
    }
    w.EndObject();
    key(w, "comingDetails");
    w.StartObject();
    for (const WidgetMeeting* meeting : coming) {
        text(w, std::string_view(meeting->event));
        w.StartObject();
        key(w, "soon");
        w.Bool(e.soon(*meeting));
        key(w, "span");
        text(w, e.span(*meeting));
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
}

template <class Writer> void timeline(Writer& w, const std::vector<LarkspinEntry>& entries) {
    w.StartObject();
    key(w, "policy");
    text(w, "atEnd");
    key(w, "snapshot");
    snapshotSummary(w, entries.empty() ? SnapshotRef() : entries.front().snapshot);
    key(w, "entries");
    w.StartArray();
    for (const LarkspinEntry& e : entries)
        entry(w, e, false);
    w.EndArray();
    w.EndObject();
}

template <class Stream, class Write> void withWriter(Stream& stream, bool pretty, Write write) {
    if (pretty) {
        rapidjson::PrettyWriter<Stream> w(stream);
        w.SetIndent(' ', 2);
        write(w);
    } else {
        rapidjson::Writer<Stream> w(stream);
        write(w);
    }
}

} // namespace

std::optional<std::int64_t> wholeMilliseconds(double milliseconds) {
    double whole = 0;
    if (std::modf(milliseconds, &whole) == 0 && std::abs(whole) < 9e15)
        return static_cast<std::int64_t>(whole);
    return std::nullopt;
}

std::string entryText(const LarkspinEntry& e, bool pretty) {
    rapidjson::StringBuffer buffer;
    withWriter(buffer, pretty, [&](auto& w) { entry(w, e, true); });
    return std::string(buffer.GetString(), buffer.GetSize());
}

void streamTimeline(std::FILE* out, const std::vector<LarkspinEntry>& entries, bool pretty) {
    char buffer[64 * 1024];
    rapidjson::FileWriteStream stream(out, buffer, sizeof buffer);
    withWriter(stream, pretty, [&](auto& w) { timeline(w, entries); });
    stream.Put('\n');
    stream.Flush();
}
