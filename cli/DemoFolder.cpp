#include "cli/DemoFolder.h"

#include "cli/WriteFailure.h"
#include "model/WidgetSnapshot.h"
#include "output/EntryJson.h"
#include "platform/foundation/files/Files.h"

#include <map>
#include <random>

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
    Json color;
};

Json reminder(const char* id, const char* title, std::optional<double> due, bool timed,
              const List& list, bool flagged = false, const char* marks = nullptr,
              const char* repeat = nullptr) {
    Json json;
    json["id"] = id;
    json["title"] = title;
    if (due) json["due"] = timeJson(*due);
    json["timed"] = timed;
    json["list"] = list.name;
    json["color"] = list.color;
    json["flagged"] = flagged;
    if (marks) json["marks"] = marks;
    if (repeat) json["repeat"] = repeat;
    return json;
}

Json meeting(const char* event, const char* title, double start, double end) {
    Json json;
    json["event"] = event;
    json["title"] = title;
    json["start"] = timeJson(start);
    json["end"] = timeJson(end);
    return json;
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
Json hostWords(const platform::Locality& locality) {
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
    Json words = Json::object();
    for (auto [key, text] : english)
        words[key] =
            std::string_view(key) == "tomorrow" ? tomorrowWord(locality) : locality.L(text);
    return words;
}

// What the host app would write: lists (some with the app's "list:" ids), reminders due earlier,
// later and on other days, timed and untimed, flagged, marked and repeating, some late and one
// already completed; meetings under way, starting soon, later and tomorrow; every word.
Json demoSnapshot(const Moments& t, const platform::Locality& locality) {
    const List inbox{"list:inbox", "Inbox", Json::array({"#007aff", "#0a84ff"})};
    const List work{"list:work", "Work", Json::array({"#ff9500", "#ff9f0a"})};
    const List groceries{"list:groceries", "Groceries", Json::array({"#34c759", "#30d158"})};
    const List family{"family", "Family", Json::array({"#af52de"})};

    Json reminders = Json::array({
        reminder("r-rent", "Pay the rent", t.yesterday, false, inbox, false, "!", "Monthly"),
        reminder("r-dentist", "Book the dentist", t.now - 2 * hour, true, inbox),
        reminder("r-plants", "Water the plants", t.now - hour, true, family),
        reminder("r-notes", "Prepare stand-up notes", t.now + 20 * minute, true, work, true),
        reminder("r-invoice", "Send the invoice", t.now + hour, true, work, true, "!!"),
        reminder("r-milk", "Buy oat milk", t.today, false, groceries),
        reminder("r-call", "Call mum", t.now + 4 * hour, true, family, false, nullptr, "Weekly"),
    });
    Json more = Json::array({
        reminder("r-passport", "Renew the passport", t.tomorrow + 10 * hour, true, inbox, false,
                 "!"),
        reminder("r-trip", "Plan the trip", t.inFiveDays, false, family, true),
        reminder("r-contract", "Read the contract", std::nullopt, false, work),
        reminder("r-bread", "Bread", std::nullopt, false, groceries),
        reminder("r-eggs", "Eggs", std::nullopt, false, groceries),
        reminder("r-invoice", "Send the invoice", t.now + hour, true, work, true, "!!"),
    });
    auto place = [](const List& list, Json ids, int count) {
        Json json;
        json["id"] = list.id;
        json["name"] = list.name;
        json["color"] = list.color;
        json["ids"] = std::move(ids);
        json["count"] = count;
        return json;
    };
    Json places = Json::array({
        place(inbox, Json::array({"r-rent", "r-dentist", "r-passport"}), 3),
        place(work, Json::array({"r-notes", "r-invoice", "r-contract"}), 3),
        place(groceries, Json::array({"r-milk", "r-bread", "r-eggs"}), 3),
        place(family, Json::array({"r-plants", "r-call", "r-trip"}), 3),
    });
    Json meetings = Json::array({
        meeting("m-review", "Design review", t.now - 15 * minute, t.now + 30 * minute),
        meeting("m-sync", "Weekly sync", t.now + 8 * minute, t.now + 38 * minute),
        meeting("m-sam", "1:1 with Sam", t.now + 3 * hour, t.now + 3.5 * hour),
        meeting("m-planning", "Planning", t.tomorrow + 9.5 * hour, t.tomorrow + 10.5 * hour),
    });
    Json words = hostWords(locality);

    Json snapshot;
    snapshot["v"] = larkspin::WidgetSnapshot::supportedVersion;
    snapshot["at"] = timeJson(t.now);
    snapshot["reminders"] = std::move(reminders);
    snapshot["places"] = std::move(places);
    snapshot["more"] = std::move(more);
    snapshot["meetings"] = std::move(meetings);
    snapshot["words"] = std::move(words);
    return snapshot;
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
    return write(dir / "widgets.json", demoSnapshot(moments, locality).dump(2), problem) &&
           write(dir / "done.json", Json::array({"r-plants", "r-old"}).dump(), problem) &&
           write(dir / "key.txt", randomKey() + "\n", problem);
}
