#include "cli/DemoFolder.h"

#include "cli/WriteFailure.h"
#include "model/WidgetSnapshot.h"
#include "output/EntryJson.h"
#include "output/JsonWriter.h"
#include "platform/foundation/files/Files.h"

#include <map>
#include <random>
#include <vector>

namespace {

constexpr double minute = 60'000, hour = 60 * minute;

// The times the demo is written around, in ms: now, and the starts of yesterday, today,
// tomorrow and the day after in the calendar's zone (untimed reminders are due at a day's start).
struct Moments {
    double now, yesterday, today, tomorrow, inFiveDays;
};

Moments momentsAround(platform::Instant now, const platform::Calendar& calendar) {
    platform::Instant today = calendar.startOfDay(now);
    auto day = [&](int offset) {
        return calendar.addingDays(offset, today)
            .value_or(today.adding(offset * 86400))
            .milliseconds();
    };
    return {now.milliseconds(), day(-1), today.milliseconds(), day(1), day(5)};
}

struct List {
    const char* id;
    const char* name;
    std::vector<const char*> color;
};

struct Reminder {
    const char* id;
    const char* title;
    std::optional<double> due;
    bool timed;
    const List& list;
    bool flagged = false;
    const char* marks = nullptr;
    const char* repeat = nullptr;
};

void write(IndentedJson& w, const Reminder& r) {
    w.object([&] {
        w.member("id", r.id);
        w.member("title", r.title);
        if (r.due) timeMember(w, "due", *r.due);
        w.member("timed", r.timed);
        w.member("list", r.list.name);
        w.key("color").values(r.list.color);
        w.member("flagged", r.flagged);
        if (r.marks) w.member("marks", r.marks);
        if (r.repeat) w.member("repeat", r.repeat);
    });
}

struct Meeting {
    const char* event;
    const char* title;
    double start, end;
};

void write(IndentedJson& w, const Meeting& m) {
    w.object([&] {
        w.member("event", m.event);
        w.member("title", m.title);
        timeMember(w, "start", m.start);
        timeMember(w, "end", m.end);
    });
}

struct Place {
    const List& list;
    std::vector<const char*> ids;
};

void write(IndentedJson& w, const Place& p) {
    w.object([&] {
        w.member("id", p.list.id);
        w.member("name", p.list.name);
        w.key("color").values(p.list.color);
        w.key("ids").values(p.ids);
        w.member("count", p.ids.size());
    });
}

template <class Items> void writeAll(IndentedJson& w, const Items& items) {
    w.array([&] {
        for (const auto& item : items)
            write(w, item);
    });
}

// The host app's word for tomorrow, by language: the extension's own table has none, as its
// fallback is meant to stay English.
std::string tomorrowWord(const platform::Locality& locality) {
    static const std::map<std::string, std::string, std::less<>> byLanguage = {
        {"ar", "غدًا"},    {"de", "Morgen"}, {"es", "Mañana"},   {"fr", "Demain"},
        {"he", "מחר"},    {"it", "Domani"}, {"ja", "明日"},     {"ko", "내일"},
        {"nl", "Morgen"}, {"pt", "Amanhã"}, {"sv", "I morgon"}, {"zh", "明天"},
    };
    // A pseudolocale makes up every text, this one too.
    std::string made = locality.L("Tomorrow");
    if (made != "Tomorrow") return made;
    const std::string locale = locality.formats->locale();
    auto found = byLanguage.find(std::string_view(locale).substr(0, locale.find_first_of("_-")));
    return found == byLanguage.end() ? made : found->second;
}

// Every word key in the user's language, as the host app writes them. The demo takes the
// extension's own translations of the English texts, which the host app shares.
void writeHostWords(IndentedJson& w, const platform::Locality& locality) {
    static const std::pair<const char*, const char*> english[] = {
        {"today", "Today"},
        {"open", "Open Larkspin"},
        {"noReminders", "No Reminders"},
        {"nothingDue", "Nothing due today"},
        {"tomorrow", "Tomorrow"},
        {"comingUp", "Coming up"},
        {"takeNotes", "Take Notes"},
        {"connect", "Connect a Calendar"},
        {"noEvents", "No events today"},
        {"newMeeting", "New Meeting"},
        {"newNote", "New Note"},
        {"ramble", "Ramble"},
    };
    w.object([&] {
        for (auto [key, text] : english)
            w.member(key, std::string_view(key) == "tomorrow" ? tomorrowWord(locality)
                                                              : locality.L(text));
    });
}

// What the host app would write: lists (some with the app's "list:" ids), reminders due earlier,
// later and on other days, timed and untimed, flagged, marked and repeating, some late and one
// already completed; meetings under way, starting soon, later and tomorrow; every word.
std::string demoSnapshot(const Moments& t, const platform::Locality& locality) {
    const List inbox{"list:inbox", "Inbox", {"#007aff", "#0a84ff"}};
    const List work{"list:work", "Work", {"#ff9500", "#ff9f0a"}};
    const List groceries{"list:groceries", "Groceries", {"#34c759", "#30d158"}};
    const List family{"family", "Family", {"#af52de"}};

    const Reminder reminders[] = {
        {"r-rent", "Pay the rent", t.yesterday, false, inbox, false, "!", "Monthly"},
        {"r-dentist", "Book the dentist", t.now - 2 * hour, true, inbox},
        {"r-plants", "Water the plants", t.now - hour, true, family},
        {"r-notes", "Prepare stand-up notes", t.now + 20 * minute, true, work, true},
        {"r-invoice", "Send the invoice", t.now + hour, true, work, true, "!!"},
        {"r-milk", "Buy oat milk", t.today, false, groceries},
        {"r-call", "Call mum", t.now + 4 * hour, true, family, false, nullptr, "Weekly"},
    };
    const Reminder more[] = {
        {"r-passport", "Renew the passport", t.tomorrow + 10 * hour, true, inbox, false, "!"},
        {"r-trip", "Plan the trip", t.inFiveDays, false, family, true},
        {"r-contract", "Read the contract", std::nullopt, false, work},
        {"r-bread", "Bread", std::nullopt, false, groceries},
        {"r-eggs", "Eggs", std::nullopt, false, groceries},
        {"r-invoice", "Send the invoice", t.now + hour, true, work, true, "!!"},
    };
    const Place places[] = {
        {inbox, {"r-rent", "r-dentist", "r-passport"}},
        {work, {"r-notes", "r-invoice", "r-contract"}},
        {groceries, {"r-milk", "r-bread", "r-eggs"}},
        {family, {"r-plants", "r-call", "r-trip"}},
    };
    const Meeting meetings[] = {
        {"m-review", "Design review", t.now - 15 * minute, t.now + 30 * minute},
        {"m-sync", "Weekly sync", t.now + 8 * minute, t.now + 38 * minute},
        {"m-sam", "1:1 with Sam", t.now + 3 * hour, t.now + 3.5 * hour},
        {"m-planning", "Planning", t.tomorrow + 9.5 * hour, t.tomorrow + 10.5 * hour},
    };
    return indentedJson([&](IndentedJson& w) {
        w.object([&] {
            w.member("v", larkspin::WidgetSnapshot::supportedVersion);
            timeMember(w, "at", t.now);
            writeAll(w.key("reminders"), reminders);
            writeAll(w.key("places"), places);
            writeAll(w.key("more"), more);
            writeAll(w.key("meetings"), meetings);
            writeHostWords(w.key("words"), locality);
        });
    });
}

std::string randomKey() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string key = "demo-";
    for (int i = 0; i < 16; ++i)
        key += "0123456789abcdef"[digit(random)];
    return key;
}

// Each file is replaced whole: a full disk leaves the old file as it was, never a truncated one.
bool write(const std::filesystem::path& file, const std::string& text, std::string* problem) {
    std::error_code reason;
    if (platform::replaceAll(file, text, &reason)) return true;
    if (problem)
        *problem = unwrittenText(file, reason) + "\nhint: " + writeFailureHint(file, reason);
    return false;
}

} // namespace

bool writeDemoFolder(const std::filesystem::path& dir, platform::Instant now,
                     const platform::Locality& locality, std::string* problem) {
    std::error_code made, error;
    std::filesystem::create_directories(dir, made);
    if (!std::filesystem::is_directory(dir, error)) {
        if (problem)
            *problem = "cannot make the folder " + dir.string() +
                       (made ? ": " + made.message() : std::string()) +
                       "\nhint: give a folder you can write to";
        return false;
    }
    Moments moments = momentsAround(now, *locality.calendar);
    const char* done[] = {"r-plants", "r-old"};
    return write(dir / "widgets.json", demoSnapshot(moments, locality), problem) &&
           write(dir / "done.json", compactJson([&](CompactJson& w) { w.values(done); }),
                 problem) &&
           write(dir / "key.txt", randomKey() + "\n", problem);
}
