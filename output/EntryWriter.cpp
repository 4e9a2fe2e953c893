#include "output/EntryWriter.h"

#include "output/JsonPieces.h"
#include "output/OutputSink.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <span>
#include <unordered_map>
#include <unordered_set>

using namespace larkspin;

namespace {

template <class Writer> void key(Writer& w, std::string_view name) {
    w.Key(name.data(), rapidjson::SizeType(name.size()));
}

template <class Writer, class Records, class Id>
void idList(Writer& w, const Records* records, Id id) {
    if constexpr (std::is_same_v<Writer, SinkWriter>) {
        if (records) {
            w.Strings(*records, id);
            return;
        }
    }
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
    writeTime(w, snapshot->at);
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

// The calendar's answers for an entry's day, asked again only when an entry falls on another.
class Days {
public:
    struct Day {
        platform::DateInterval today;
        platform::Instant endOfToday;
        platform::Instant endOfTomorrow;
    };

    const Day& of(const LarkspinEntry& e) {
        // All three follow from the start of the entry's day (and the calendar), so any date
        // within the day gives the same.
        if (!day_ || !day_->today.contains(e.date))
            day_ = Day{e.today(), e.endOfToday(), e.endOfTomorrow()};
        return *day_;
    }

private:
    std::optional<Day> day_;
};

// What one entry shows, worked out once for all the lists that name its rows and meetings.
struct EntryParts {
    const LarkspinEntry& entry;
    const EntryRows& candidates;
    platform::DateInterval today;
    platform::Instant endOfToday;
    platform::Instant endOfTomorrow;

    EntryParts(const LarkspinEntry& e, const EntryRows& candidates, const Days::Day& day)
        : entry(e), candidates(candidates), today(day.today), endOfToday(day.endOfToday),
          endOfTomorrow(day.endOfTomorrow) {}

    // Worked out when first asked (copied lists keep their own account of rows and meetings).
    const EntryRows::Shown& shown() const {
        if (!shown_) shown_ = candidates.shown(entry.date, endOfToday);
        return *shown_;
    }
    const std::vector<const WidgetMeeting*>& coming() const {
        if (!coming_) coming_ = entry.coming(endOfTomorrow);
        return *coming_;
    }
    const WidgetReminder& reminder(std::uint32_t row) const { return *candidates[row].reminder; }

private:
    mutable std::optional<EntryRows::Shown> shown_;
    mutable std::optional<std::vector<const WidgetMeeting*>> coming_;
};

// The entry's long lists, each value through the Writer: the reference form of every list.
struct WrittenLists {
    template <class Writer> void done(Writer& w, const EntryParts& p) {
        w.StartArray();
        if (p.entry.done)
            for (const std::string& id : *p.entry.done) // a sorted set
                text(w, id);
        w.EndArray();
    }

    template <class Writer> void ticks(Writer& w, const EntryParts& p) {
        w.StartObject();
        if (p.entry.ticks) {
            for (const auto& [id, at] : *p.entry.ticks) {
                text(w, id);
                writeTime(w, at);
            }
        }
        w.EndObject();
    }

    std::int64_t count(const EntryParts& p) { return p.shown().count; }

    template <class Writer> void rows(Writer& w, const EntryParts& p) {
        w.StartArray();
        for (std::uint32_t row : p.shown().rows)
            text(w, p.reminder(row).id);
        w.EndArray();
    }

    template <class Writer> void coming(Writer& w, const EntryParts& p) {
        w.StartArray();
        for (const WidgetMeeting* meeting : p.coming())
            text(w, meeting->event);
        w.EndArray();
    }

    template <class Writer> void rowDetails(Writer& w, const EntryParts& p) {
        w.StartObject();
        for (std::uint32_t row : p.shown().rows) {
            const WidgetReminder& reminder = p.reminder(row);
            text(w, reminder.id);
            w.StartObject();
            key(w, "late");
            w.Bool(p.entry.late(reminder, p.today));
            key(w, "when");
            text(w, p.entry.when(reminder, p.today));
            key(w, "lingering");
            w.Bool(p.candidates[row].lingering(p.entry.date));
            w.EndObject();
        }
        w.EndObject();
    }

    template <class Writer> void comingDetails(Writer& w, const EntryParts& p) {
        w.StartObject();
        for (const WidgetMeeting* meeting : p.coming()) {
            text(w, meeting->event);
            w.StartObject();
            key(w, "soon");
            w.Bool(p.entry.soon(*meeting));
            key(w, "span");
            text(w, p.entry.span(*meeting, p.today));
            w.EndObject();
        }
        w.EndObject();
    }
};

template <class Writer, class Lists>
void entry(Writer& w, const EntryParts& p, bool withSnapshot, Lists& lists) {
    const LarkspinEntry& e = p.entry;
    w.StartObject();
    key(w, "date");
    writeTime(w, e.date.milliseconds());
    key(w, "place");
    text(w, e.place);
    key(w, "key");
    text(w, e.key);
    key(w, "done");
    lists.done(w, p);
    key(w, "ticks");
    lists.ticks(w, p);
    if (withSnapshot) {
        key(w, "snapshot");
        snapshotSummary(w, e.snapshot);
    }
    key(w, "shownPlace");
    if (const WidgetPlace* shown = p.candidates.list()) {
        text(w, std::string_view(shown->id));
    } else {
        w.Null();
    }
    key(w, "rows");
    lists.rows(w, p);
    key(w, "count");
    w.Int64(lists.count(p));
    key(w, "nothing");
    text(w, e.nothing());
    key(w, "coming");
    lists.coming(w, p);
    key(w, "rowDetails");
    lists.rowDetails(w, p);
    key(w, "comingDetails");
    lists.comingDetails(w, p);
    w.EndObject();
}

// A time as the Writer writes it (see `time`), appended to `to`.
void appendTime(std::string& to, double milliseconds) {
    if (auto whole = wholeMilliseconds(milliseconds)) {
        char digits[24];
        to.append(digits, std::to_chars(digits, digits + sizeof digits, *whole).ptr);
    } else {
        to.append(written([&](auto& w) { writeTime(w, milliseconds); }));
    }
}

// Whole entries, byte for byte what `entry` writes through the Writer with WrittenLists, copied
// from pieces instead. A timeline repeats each row and meeting in every entry (48 times over,
// 40 MB from a heavy snapshot), and RapidJSON's Writer, a character at a time, takes several times
// the whole `--dates` answer for that alone. So each id is made JSON once per timeline, each row's
// details once for each thing they come to say (late or not, due today or not, lingering or not),
// and the long lists are kept by blocks of rows: between one entry and the next only a few rows
// change, only their blocks are copied again, and the output refers to the others where they are.
// Texts that need escaping are escaped by the Writer; others stand between quotes as they are,
// just as the Writer writes them. The test of this file holds the two ways to the same bytes.
class CopiedEntries {
public:
    // For entries dated from `first` to `last`.
    CopiedEntries(OutputSink& sink, const EntryRows& candidates, const WidgetSnapshot* snapshot,
                  platform::Instant first, platform::Instant last)
        : sink_(sink),
          ids_(jsonTexts(candidates.size(),
                         [&](std::size_t i) { return candidates[std::uint32_t(i)].id; })),
          rows_(candidates.size()), whens_(candidates.size(), unmadePair),
          snapshotMeetings_(snapshot && snapshot->meetings
                                ? std::span<const WidgetMeeting>(*snapshot->meetings)
                                : std::span<const WidgetMeeting>()),
          meetings_(snapshotMeetings_.size()),
          eventIds_(jsonTexts(
              snapshotMeetings_.size(),
              [&](std::size_t i) { return std::string_view(snapshotMeetings_[i].event); })),
          spans_(snapshotMeetings_.size(), unmadePair),
          rowIds_(candidates.size(), ids_.averageBytes()),
          rowDetails_(candidates.size(), ids_.averageBytes() + rowDetailsBytes),
          events_(snapshotMeetings_.size(), eventIds_.averageBytes()),
          meetingDetails_(snapshotMeetings_.size(),
                          eventIds_.averageBytes() + meetingDetailsBytes) {
        rowMoments_.reserve(2 * candidates.size());
        meetingMoments_.reserve(2 * snapshotMeetings_.size());
        for (std::uint32_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i].hasDue && candidates[i].timed)
                rowMoments_.push_back({candidates[i].due, i});
            if (candidates[i].ticked) rowMoments_.push_back({candidates[i].lingersUntil, i});
        }
        for (std::uint32_t i = 0; i < snapshotMeetings_.size(); ++i) {
            const WidgetMeeting& meeting = snapshotMeetings_[i];
            meetingMoments_.push_back({meeting.soonFrom(), i});
            meetingMoments_.push_back({platform::Instant::fromMilliseconds(meeting.end), i});
        }
        // A moment before the first entry or after the last is never between two of them.
        for (std::vector<Moment>* moments : {&rowMoments_, &meetingMoments_}) {
            std::erase_if(*moments, [&](const Moment& m) { return m.at < first || m.at > last; });
            std::sort(moments->begin(), moments->end());
        }
    }

    // The entry, without "snapshot", as the Writer's next value.
    void write(SinkWriter& w, const EntryParts& p) {
        catchUp(p);
        w.RawValue("", 0, rapidjson::kObjectType); // the Writer writes what goes before it
        scratch_.assign("{\"date\":");
        appendTime(scratch_, p.entry.date.milliseconds());
        sink_.append(scratch_);
        sink_.refer(head(p));
        rowIds_.write(sink_);
        scratch_.assign("],\"count\":");
        char digits[24];
        scratch_.append(digits, std::to_chars(digits, digits + sizeof digits,
                                              p.candidates.count(shownRows_, hiddenRows_))
                                    .ptr);
        sink_.append(scratch_);
        sink_.refer(middle(p));
        events_.write(sink_);
        sink_.append("],\"rowDetails\":{");
        rowDetails_.write(sink_);
        sink_.append("},\"comingDetails\":{");
        meetingDetails_.write(sink_);
        sink_.append("}}");
    }

private:
    static constexpr std::uint32_t unmade = UINT32_MAX;
    using Pair = std::array<std::uint32_t, 2>;
    static constexpr Pair unmadePair{unmade, unmade};

    // About what a row's or a meeting's details add to its id: `:{"late":false,"when":"10:30 AM",
    // "lingering":false}` and `:{"soon":false,"span":"10:00 AM – 11:00 AM"}`.
    static constexpr std::size_t rowDetailsBytes = 55, meetingDetailsBytes = 45;

    // The texts `text(i)` gives for each i below `count`, as JSON, with room made at once: each
    // candidate's id, and each meeting's.
    template <class Text> static JsonTexts jsonTexts(std::size_t count, Text text) {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < count; ++i)
            bytes += text(i).size();
        JsonTexts texts;
        texts.reserve(count, bytes);
        for (std::size_t i = 0; i < count; ++i)
            texts.add(text(i));
        return texts;
    }

    // A candidate as the entry being written sees it.
    struct Row {
        bool shown = false;
        bool hidden = false;
    };
    // A moment at which a row or meeting may change.
    struct Moment {
        platform::Instant at;
        std::uint32_t item;
        bool operator<(const Moment& other) const { return at < other.at; }
    };

    // From after "date" to the rows: the same for all entries of one place and key.
    const std::string& head(const EntryParts& p) {
        if (head_.empty() || p.entry.key != headKey_) {
            if (!head_.empty()) { // the output may not have written the old one yet
                sink_.keep(std::move(head_));
                head_ = sink_.spare();
            }
            headKey_ = p.entry.key;
            head_.assign(",\"place\":");
            appendQuoted(head_, p.entry.place);
            head_.append(",\"key\":");
            appendQuoted(head_, p.entry.key);
            head_.append(",\"done\":");
            head_.append(written([&](auto& w) { WrittenLists().done(w, p); }));
            head_.append(",\"ticks\":");
            head_.append(written([&](auto& w) { WrittenLists().ticks(w, p); }));
            head_.append(",\"shownPlace\":");
            if (const WidgetPlace* shown = p.candidates.list())
                appendQuoted(head_, shown->id);
            else
                head_.append("null");
            head_.append(",\"rows\":[");
        }
        return head_;
    }

    // From after the count to the meetings: the same for all entries that share their files.
    const std::string& middle(const EntryParts& p) {
        if (middle_.empty()) {
            middle_.assign(",\"nothing\":");
            appendQuoted(middle_, p.entry.nothing());
            middle_.append(",\"coming\":[");
        }
        return middle_;
    }

    // Brings the rows and meetings to the entry's date. Within one calendar day only a few
    // things change them: a timed reminder's time passing (it turns late), a tick's window ending
    // (the row stops lingering, or hides), a meeting's ten minutes before and its end (soon, then
    // over). Entries come in order of date, so from one entry to the next only what has such a
    // moment in between is looked at again; a new day (or anything out of order) looks at all.
    void catchUp(const EntryParts& p) {
        const platform::Instant date = p.entry.date;
        const bool sameDay = caughtUp_ && date >= lastDate_ && p.today.start == lastDay_.start &&
                             p.today.end == lastDay_.end && p.endOfToday == lastEndOfToday_ &&
                             p.endOfTomorrow == lastEndOfTomorrow_;
        if (!sameDay) {
            for (std::uint32_t row = 0; row < rows_.size(); ++row)
                recheckRow(p, row);
            rowIds_.assign(sink_, [&](std::size_t row, std::string& to) { rowId(row, to); });
            rowDetails_.assign(sink_,
                               [&](std::size_t row, std::string& to) { rowDetails(p, row, to); });
            for (std::uint32_t item = 0; item < meetings_.size(); ++item)
                meetings_[item] = p.entry.isComing(snapshotMeetings_[item], p.endOfTomorrow);
            events_.assign(sink_, [&](std::size_t item, std::string& to) { eventId(item, to); });
            meetingDetails_.assign(
                sink_, [&](std::size_t item, std::string& to) { meetingDetails(p, item, to); });
        } else {
            for (const Moment& moment : between(rowMoments_, lastDate_, date)) {
                recheckRow(p, moment.item);
                rowIds_.set(sink_, moment.item,
                            piece([&](std::string& to) { rowId(moment.item, to); }));
                rowDetails_.set(sink_, moment.item,
                                piece([&](std::string& to) { rowDetails(p, moment.item, to); }));
            }
            for (const Moment& moment : between(meetingMoments_, lastDate_, date)) {
                const std::uint32_t item = moment.item;
                meetings_[item] = p.entry.isComing(snapshotMeetings_[item], p.endOfTomorrow);
                events_.set(sink_, item, piece([&](std::string& to) { eventId(item, to); }));
                meetingDetails_.set(sink_, item,
                                    piece([&](std::string& to) { meetingDetails(p, item, to); }));
            }
        }
        caughtUp_ = true;
        lastDate_ = date;
        lastDay_ = p.today;
        lastEndOfToday_ = p.endOfToday;
        lastEndOfTomorrow_ = p.endOfTomorrow;
    }

    // The moments from `from` to `to`, both included (looking again at what did not change is
    // harmless; missing a change is not).
    static std::span<const Moment> between(const std::vector<Moment>& moments,
                                           platform::Instant from, platform::Instant to) {
        auto first = std::lower_bound(moments.begin(), moments.end(), Moment{from, 0});
        auto last = std::upper_bound(first, moments.end(), Moment{to, 0});
        return {first, last};
    }

    // Whether the row is shown (or hidden) at the entry's date.
    void recheckRow(const EntryParts& p, std::uint32_t index) {
        const EntryRows::Candidate& candidate = p.candidates[index];
        Row& row = rows_[index];
        const bool hidden = candidate.hidden(p.entry.date);
        const bool shown = p.candidates.shows(candidate, p.entry.date, p.endOfToday);
        hiddenRows_ += std::int64_t(hidden) - std::int64_t(row.hidden);
        shownRows_ += std::int64_t(shown) - std::int64_t(row.shown);
        row.hidden = hidden;
        row.shown = shown;
    }

    // What `write` appends, as a piece for one item.
    template <class Write> std::string_view piece(Write write) {
        scratch_.clear();
        write(scratch_);
        return scratch_;
    }

    void rowId(std::size_t row, std::string& to) const {
        if (rows_[row].shown) to.append(ids_[std::uint32_t(row)]);
    }

    void eventId(std::size_t item, std::string& to) const {
        if (meetings_[item]) to.append(eventIds_[std::uint32_t(item)]);
    }

    // A shown row's details, as JSON with a comma after, appended to `to`.
    void rowDetails(const EntryParts& p, std::size_t index, std::string& to) {
        if (!rows_[index].shown) return;
        const auto row = std::uint32_t(index);
        const EntryRows::Candidate& candidate = p.candidates[row];
        const bool late = candidate.late(p.entry.date, p.today);
        const bool dueToday = candidate.dueOn(p.today);
        const bool lingering = candidate.lingering(p.entry.date);
        static constexpr std::string_view lateIs[] = {R"(:{"late":false,"when":)",
                                                      R"(:{"late":true,"when":)"};
        static constexpr std::string_view lingeringIs[] = {R"(,"lingering":false},)",
                                                           R"(,"lingering":true},)"};
        appendAll(to, {ids_.text(row), lateIs[late], texts_.text(when(p, row, dueToday)),
                       lingeringIs[lingering]});
    }

    // The slot of a row's time text (`LarkspinEntry::when`). Thousands of rows fall on a few days
    // and share due times, so each text is made once for all the rows it can stand for: a day's
    // date for every row due on that day when it is not the entry's, a time for every row due at
    // that instant, nothing for one due today without a time.
    std::uint32_t when(const EntryParts& p, std::uint32_t row, bool dueToday) {
        std::uint32_t& slot = whens_[row][dueToday];
        if (slot != unmade) return slot;
        const EntryRows::Candidate& candidate = p.candidates[row];
        auto make = [&] { return texts_.add(p.entry.when(*candidate.reminder, p.today)); };
        if (!candidate.hasDue || (dueToday && !candidate.timed)) {
            if (untimedWhen_ == unmade) untimedWhen_ = make();
            return slot = untimedWhen_;
        }
        if (dueToday) {
            auto [made, fresh] = timeWhens_.try_emplace(candidate.due.milliseconds(), unmade);
            if (fresh) made->second = make();
            return slot = made->second;
        }
        // Rows come mostly in order of due date: the day of the last one usually holds this one.
        if (lastDayWhen_.day.contains(candidate.due)) return slot = lastDayWhen_.text;
        auto after = dayWhens_.upper_bound(candidate.due); // the days by their first instant
        if (after != dayWhens_.begin() && candidate.due < std::prev(after)->second.day.end) {
            lastDayWhen_ = std::prev(after)->second;
            return slot = lastDayWhen_.text;
        }
        slot = make();
        if (auto day = p.entry.locality.calendar->dayInterval(candidate.due)) {
            lastDayWhen_ = DayText{*day, slot};
            dayWhens_.emplace(day->start, lastDayWhen_);
        }
        return slot;
    }

    // A coming meeting's details, as JSON with a comma after, appended to `to`.
    void meetingDetails(const EntryParts& p, std::size_t index, std::string& to) {
        if (!meetings_[index]) return;
        const auto item = std::uint32_t(index);
        const WidgetMeeting& meeting = snapshotMeetings_[item];
        const bool soon = p.entry.soon(meeting);
        const bool startsToday =
            p.today.contains(platform::Instant::fromMilliseconds(meeting.start));
        static constexpr std::string_view soonIs[] = {R"(:{"soon":false,"span":)",
                                                      R"(:{"soon":true,"span":)"};
        appendAll(to,
                  {eventIds_.text(item), soonIs[soon],
                   kept(spans_[item][startsToday], [&] { return p.entry.span(meeting, p.today); }),
                   "},"});
    }

    // A text made once for the slot and kept, as JSON.
    template <class Make> std::string_view kept(std::uint32_t& slot, Make make) {
        if (slot == unmade) slot = texts_.add(make());
        return texts_.text(slot);
    }

    OutputSink& sink_;
    JsonTexts ids_;         // by candidate
    std::vector<Row> rows_; // by candidate
    bool caughtUp_ = false;
    platform::Instant lastDate_, lastEndOfToday_, lastEndOfTomorrow_;
    platform::DateInterval lastDay_;
    std::int64_t shownRows_ = 0, hiddenRows_ = 0;
    std::vector<Moment> rowMoments_;     // due times of timed reminders, ends of tick windows
    std::vector<Moment> meetingMoments_; // ten minutes before each meeting, and its end
    std::vector<Pair> whens_; // by candidate: the time text when not due today, when due today
    std::uint32_t untimedWhen_ = unmade; // no due date, or no time today
    std::unordered_map<double, std::uint32_t, platform::TimeHash> timeWhens_; // by due time
    struct DayText {
        platform::DateInterval day;
        std::uint32_t text = unmade;
    };
    std::map<platform::Instant, DayText> dayWhens_; // by the first instant of the day due
    DayText lastDayWhen_;                           // the one found last
    std::span<const WidgetMeeting> snapshotMeetings_;
    std::vector<char> meetings_; // by meeting: whether it is coming
    JsonTexts eventIds_;         // by meeting
    std::vector<Pair> spans_; // by meeting: the span when not starting today, when starting today
    JsonTexts texts_;         // time texts and spans
    std::string head_, headKey_, middle_, scratch_;
    ListBlocks rowIds_, rowDetails_, events_, meetingDetails_;
};

template <class Writer, class WriteEntry>
void timeline(Writer& w, const std::vector<LarkspinEntry>& entries, WriteEntry writeEntry) {
    w.StartObject();
    key(w, "policy");
    text(w, "atEnd");
    key(w, "snapshot");
    snapshotSummary(w, entries.empty() ? SnapshotRef() : entries.front().snapshot);
    key(w, "entries");
    w.StartArray();
    for (const LarkspinEntry& e : entries)
        writeEntry(w, e);
    w.EndArray();
    w.EndObject();
}

// Whether the entries read the same files for the same place in the same locality: they have the
// same candidates, and the same texts for them.
bool shareFiles(const std::vector<LarkspinEntry>& entries) {
    const LarkspinEntry& first = entries.front();
    for (const LarkspinEntry& e : entries)
        if (e.snapshot != first.snapshot || e.done != first.done || e.ticks != first.ticks ||
            e.place != first.place || e.locality.calendar != first.locality.calendar ||
            e.locality.formats != first.locality.formats ||
            e.locality.strings != first.locality.strings)
            return false;
    return true;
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

// How many bytes the sink wrote, or none (with errno saying why) when it could not write them.
static std::optional<std::uint64_t> bytesWritten(const OutputSink& sink) {
    if (sink.error()) {
        errno = sink.error();
        return std::nullopt;
    }
    return sink.size();
}

std::optional<std::int64_t> wholeMilliseconds(double milliseconds) {
    double whole = 0;
    if (std::modf(milliseconds, &whole) == 0 && std::abs(whole) < 9e15)
        return static_cast<std::int64_t>(whole);
    return std::nullopt;
}

namespace {

// One entry alone, its snapshot summary with it.
template <class Writer> void wholeEntry(Writer& w, const LarkspinEntry& e) {
    EntryRows candidates = e.candidates();
    WrittenLists lists;
    Days days;
    entry(w, EntryParts(e, candidates, days.of(e)), true, lists);
}

} // namespace

std::string entryText(const LarkspinEntry& e, bool pretty) {
    rapidjson::StringBuffer buffer;
    withWriter(buffer, pretty, [&](auto& w) { wholeEntry(w, e); });
    return std::string(buffer.GetString(), buffer.GetSize());
}

void writeEntry(CompactJson& w, const LarkspinEntry& e) {
    wholeEntry(w, e);
}

std::optional<std::uint64_t>
streamTimeline(std::FILE* out, const std::vector<LarkspinEntry>& entries, bool pretty) {
    OutputSink sink(out);
    Days days;
    if (entries.empty() || !shareFiles(entries)) {
        WrittenLists lists;
        withWriter(sink, pretty, [&](auto& w) {
            timeline(w, entries, [&](auto& w, const LarkspinEntry& e) {
                entry(w, EntryParts(e, e.candidates(), Days().of(e)), false, lists);
            });
        });
    } else if (pretty) {
        EntryRows candidates = entries.front().candidates();
        WrittenLists lists;
        withWriter(sink, true, [&](auto& w) {
            timeline(w, entries, [&](auto& w, const LarkspinEntry& e) {
                entry(w, EntryParts(e, candidates, days.of(e)), false, lists);
            });
        });
    } else {
        EntryRows candidates = entries.front().candidates();
        auto [first, last] = std::minmax_element(
            entries.begin(), entries.end(),
            [](const LarkspinEntry& a, const LarkspinEntry& b) { return a.date < b.date; });
        CopiedEntries copied(sink, candidates, entries.front().snapshot.get(), first->date,
                             last->date);
        SinkWriter w(sink);
        timeline(w, entries, [&](SinkWriter& w, const LarkspinEntry& e) {
            copied.write(w, EntryParts(e, candidates, days.of(e)));
        });
        sink.Put('\n');
        sink.Flush(); // while the pieces it refers to are still there
        return bytesWritten(sink);
    }
    sink.Put('\n');
    sink.Flush();
    return bytesWritten(sink);
}
