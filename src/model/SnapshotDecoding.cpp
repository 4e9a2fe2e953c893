#include "model/Decoding.h"

#include "platform/foundation/json/Json.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace larkspin {

namespace {

using platform::JsonValue;

constexpr const char* aString = "a string";
constexpr const char* aNumber = "a number";
constexpr const char* aBoolean = "true or false";
constexpr const char* anArrayOfStrings = "an array of strings";
constexpr const char* anArray = "an array";
constexpr const char* anObject = "an object";

// The fewest bytes a record can take in the file, its comma included: every required key with the
// shortest value ({"id":"","title":"","timed":true,"list":"","color":[],"flagged":true},).
constexpr std::size_t smallestReminder = 70;
constexpr std::size_t smallestPlace = 50;   // {"id":"","name":"","color":[],"ids":[],"count":0},
constexpr std::size_t smallestMeeting = 42; // {"event":"","title":"","start":0,"end":0},

// A key against a literal: with the length known, the compiler compares a few words in place of
// calling memcmp.
template <std::size_t N> bool is(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Which required keys an object has shown so far: one bit per key.
class Seen {
public:
    void mark(unsigned bit) { bits_ |= 1u << bit; }
    bool has(unsigned bit) const { return bits_ & (1u << bit); }

private:
    unsigned bits_ = 0;
};

// Reads widgets.json into one snapshot. The snapshot holds the file's bytes, and a text without
// escapes (nearly all of them) is a view into those bytes; the texts that were unescaped stay where
// the document unescaped them, and the snapshot's arena takes that storage over. Only the lists of
// texts are made here.
class SnapshotReader {
public:
    explicit SnapshotReader(WidgetSnapshot& snapshot) : snapshot_(snapshot) {}

    bool readSnapshot(JsonValue& value) {
        enum : unsigned { v, at, reminders, words };
        Seen seen;
        bool read = value.readObject([&](std::string_view key, JsonValue& member) {
            if (is(key, "v")) return seen.mark(v), member.readInteger(snapshot_.v);
            if (is(key, "at")) return seen.mark(at), member.readNumber(snapshot_.at);
            if (is(key, "reminders"))
                return seen.mark(reminders), readReminders(member, snapshot_.reminders);
            if (is(key, "places"))
                return readOptional(member, snapshot_.places, &SnapshotReader::readPlaces);
            if (is(key, "more"))
                return readOptional(member, snapshot_.more, &SnapshotReader::readReminders);
            if (is(key, "meetings"))
                return readOptional(member, snapshot_.meetings, &SnapshotReader::readMeetings);
            if (is(key, "words")) return seen.mark(words), readWords(member);
            return member.skip();
        });
        if (!read) return false;
        if (!seen.has(v)) return value.missing("v", "a whole number fitting 64 bits");
        if (!seen.has(at)) return value.missing("at", aNumber);
        if (!seen.has(reminders)) return value.missing("reminders", anArray);
        if (!seen.has(words)) return value.missing("words", anObject);
        return true;
    }

private:
    // An optional list: null or no key leaves it absent; anything else must read as the list.
    template <class List>
    bool readOptional(JsonValue& value, std::optional<List>& list,
                      bool (SnapshotReader::*read)(JsonValue&, List&)) {
        if (value.isNull()) {
            list.reset();
            return true;
        }
        list.emplace();
        return (this->*read)(value, *list);
    }

    bool readText(JsonValue& value, Text& text) { return value.readString(text); }

    bool readOptionalText(JsonValue& value, std::optional<Text>& text) {
        if (value.isNull()) {
            text.reset();
            return true;
        }
        return readText(value, text.emplace());
    }

    // A list of texts; their views are gathered in `scratch_` and then kept.
    bool readTexts(JsonValue& value, std::span<const Text>& texts) {
        scratch_.clear();
        bool read = value.readArray([&](JsonValue& element) {
            std::string_view text;
            if (!element.readString(text)) return false;
            scratch_.push_back(text);
            return true;
        });
        if (!read) return false;
        texts = keepTexts(scratch_);
        return true;
    }

    // Lists of texts repeat: every reminder of a list has the list's colours. A list equal to one
    // kept recently is shared rather than kept again, which spares the arena most of its pages.
    // Recent lists are remembered two to a hash bucket, the last used first, so that two lists
    // whose hashes meet do not keep pushing each other out.
    std::span<const Text> keepTexts(std::span<const Text> texts) {
        if (texts.empty()) return {};
        // The first and last texts and the count pick the bucket (Fibonacci hashing): lists
        // that differ only elsewhere share one, and its two places hold them.
        Text first = texts.front(), last = texts.back();
        std::uint64_t key = head(first) ^ std::rotl(head(last), 29) ^
                            (std::uint64_t(first.size() ^ last.size() << 8) << 40) ^ texts.size();
        auto& bucket = recentTexts_[(key * 0x9e3779b97f4a7c15) >> 59];
        if (sameTexts(bucket[0], texts)) return bucket[0];
        if (!sameTexts(bucket[1], texts)) bucket[1] = snapshot_.arena.keep(texts);
        std::swap(bucket[0], bucket[1]);
        return bucket[0];
    }

    // The first eight bytes of a text read from the document, zero past its end. The input and
    // the unescaped texts are followed by the parser's padding, so eight bytes can be loaded.
    static std::uint64_t head(Text text) {
        std::uint64_t word;
        std::memcpy(&word, text.data(), sizeof word);
        if (text.size() >= sizeof word) return word;
        return word & ((std::uint64_t(1) << (8 * text.size())) - 1);
    }

    static bool sameTexts(std::span<const Text> kept, std::span<const Text> texts) {
        if (kept.size() != texts.size()) return false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (kept[i].size() != texts[i].size() || head(kept[i]) != head(texts[i])) return false;
            if (texts[i].size() > 8 && kept[i] != texts[i]) return false;
        }
        return true;
    }

    // Room for as many records as the file could hold, so that a list never grows (moving every
    // record it has) while it is read: pages of the room that are never written cost nothing.
    template <class Record> void makeRoom(std::vector<Record>& list, std::size_t smallest) {
        list.clear();
        list.reserve(snapshot_.input.size() / smallest + 1);
    }

    bool readReminders(JsonValue& value, std::vector<WidgetReminder>& list) {
        makeRoom(list, smallestReminder);
        return value.readArray(
            [&](JsonValue& element) { return readReminder(element, list.emplace_back()); });
    }

    bool readReminder(JsonValue& value, WidgetReminder& reminder) {
        enum : unsigned { id, title, timed, list, color, flagged };
        Seen seen;
        bool read = value.readObject([&](std::string_view key, JsonValue& member) {
            switch (key.size() ? key[0] : 0) {
            case 'i':
                if (is(key, "id")) return seen.mark(id), readText(member, reminder.id);
                break;
            case 't':
                if (is(key, "title")) return seen.mark(title), readText(member, reminder.title);
                if (is(key, "timed")) return seen.mark(timed), member.readBoolean(reminder.timed);
                break;
            case 'd':
                if (is(key, "due")) {
                    if (member.isNull()) return reminder.due.reset(), true;
                    return member.readNumber(reminder.due.emplace());
                }
                break;
            case 'l':
                if (is(key, "list")) return seen.mark(list), readText(member, reminder.list);
                break;
            case 'c':
                if (is(key, "color")) return seen.mark(color), readTexts(member, reminder.color);
                break;
            case 'f':
                if (is(key, "flagged"))
                    return seen.mark(flagged), member.readBoolean(reminder.flagged);
                break;
            case 'm':
                if (is(key, "marks")) return readOptionalText(member, reminder.marks);
                break;
            case 'r':
                if (is(key, "repeat")) return readOptionalText(member, reminder.repeat);
                break;
            }
            return member.skip();
        });
        if (!read) return false;
        if (!seen.has(id)) return value.missing("id", aString);
        if (!seen.has(title)) return value.missing("title", aString);
        if (!seen.has(timed)) return value.missing("timed", aBoolean);
        if (!seen.has(list)) return value.missing("list", aString);
        if (!seen.has(color)) return value.missing("color", anArrayOfStrings);
        if (!seen.has(flagged)) return value.missing("flagged", aBoolean);
        return true;
    }

    bool readPlaces(JsonValue& value, std::vector<WidgetPlace>& list) {
        makeRoom(list, smallestPlace);
        return value.readArray(
            [&](JsonValue& element) { return readPlace(element, list.emplace_back()); });
    }

    bool readPlace(JsonValue& value, WidgetPlace& place) {
        enum : unsigned { id, name, color, ids, count };
        Seen seen;
        bool read = value.readObject([&](std::string_view key, JsonValue& member) {
            if (is(key, "id")) return seen.mark(id), readText(member, place.id);
            if (is(key, "name")) return seen.mark(name), readText(member, place.name);
            if (is(key, "color")) return seen.mark(color), readTexts(member, place.color);
            if (is(key, "ids")) return seen.mark(ids), readTexts(member, place.ids);
            if (is(key, "count")) return seen.mark(count), member.readInteger(place.count);
            return member.skip();
        });
        if (!read) return false;
        if (!seen.has(id)) return value.missing("id", aString);
        if (!seen.has(name)) return value.missing("name", aString);
        if (!seen.has(color)) return value.missing("color", anArrayOfStrings);
        if (!seen.has(ids)) return value.missing("ids", anArrayOfStrings);
        if (!seen.has(count)) return value.missing("count", "a whole number fitting 64 bits");
        return true;
    }

    bool readMeetings(JsonValue& value, std::vector<WidgetMeeting>& list) {
        makeRoom(list, smallestMeeting);
        return value.readArray(
            [&](JsonValue& element) { return readMeeting(element, list.emplace_back()); });
    }

    bool readMeeting(JsonValue& value, WidgetMeeting& meeting) {
        enum : unsigned { event, title, start, end };
        Seen seen;
        bool read = value.readObject([&](std::string_view key, JsonValue& member) {
            if (is(key, "event")) return seen.mark(event), readText(member, meeting.event);
            if (is(key, "title")) return seen.mark(title), readText(member, meeting.title);
            if (is(key, "start")) return seen.mark(start), member.readNumber(meeting.start);
            if (is(key, "end")) return seen.mark(end), member.readNumber(meeting.end);
            return member.skip();
        });
        if (!read) return false;
        if (!seen.has(event)) return value.missing("event", aString);
        if (!seen.has(title)) return value.missing("title", aString);
        if (!seen.has(start)) return value.missing("start", aNumber);
        if (!seen.has(end)) return value.missing("end", aNumber);
        return true;
    }

    bool readWords(JsonValue& value) {
        snapshot_.words.clear();
        return value.readObject([&](std::string_view key, JsonValue& member) {
            std::string_view text;
            if (!member.readString(text)) return false;
            snapshot_.words.emplace_back(key, text);
            return true;
        });
    }

    WidgetSnapshot& snapshot_;
    std::vector<Text> scratch_;
    std::array<std::array<std::span<const Text>, 2>, 32> recentTexts_{}; // by a hash's top bits
};

DecodeFault faultOf(const platform::JsonFault& fault) {
    return DecodeFault{fault.path, fault.expected, fault.found};
}

Decoded<SnapshotRef> decode(platform::Bytes&& bytes) {
    Decoded<SnapshotRef> result;
    try {
        auto snapshot = std::make_shared<WidgetSnapshot>();
        snapshot->input = std::move(bytes);
        // The lists of texts (colours, list ids): far less than the file, and pages never written
        // cost nothing.
        snapshot->arena.reserve(snapshot->input.size() / 4);
        platform::JsonDocument document(snapshot->input);
        SnapshotReader reader(*snapshot);
        if (document.read(anObject, [&](JsonValue& root) { return reader.readSnapshot(root); })) {
            snapshot->arena.adopt(document.releaseUnescaped());
            result.value = std::move(snapshot);
        } else {
            result.fault = faultOf(document.fault());
            result.input = std::move(snapshot->input);
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.fault = DecodeFault{"", "a file that fits in memory", "too little memory"};
    }
    return result;
}

} // namespace

std::string DecodeFault::text() const {
    return platform::JsonFault{path, expected, found}.text();
}

SnapshotRef decodeSnapshot(platform::Bytes&& bytes) {
    auto decoded = decode(std::move(bytes));
    return decoded.value ? *decoded.value : nullptr;
}

SnapshotRef decodeSnapshot(const platform::Bytes& bytes) {
    return decodeSnapshot(bytes.view());
}

SnapshotRef decodeSnapshot(std::string_view bytes) {
    try {
        return decodeSnapshot(platform::Bytes(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Decoded<SnapshotRef> diagnoseSnapshot(platform::Bytes&& bytes) {
    return decode(std::move(bytes));
}

Decoded<SnapshotRef> diagnoseSnapshot(const platform::Bytes& bytes) {
    try {
        return decode(platform::Bytes(bytes.view()));
    } catch (const std::bad_alloc&) {
        return {std::nullopt, DecodeFault{"", "a file that fits in memory", "too little memory"},
                std::nullopt};
    }
}

} // namespace larkspin
