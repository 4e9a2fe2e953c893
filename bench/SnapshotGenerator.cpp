#include "SnapshotGenerator.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace bench {

namespace {

constexpr double minute = 60'000, hour = 60 * minute, day = 24 * hour;

const char* const titles[] = {
    "Send the invoice",
    "Book the dentist",
    "Call the landlord",
    "Renew the passport before the trip to Lisbon",
    "Buy oat milk",
    "Pay the rent",
    "Réserver la salle",
    "Prepare the \"quarterly\" review",
    "Water the plants",
    "Read the contract\nand sign page 3",
    "Ask Sam about the budget",
    "Pick up the parcel at the post office",
    "Plan the offsite agenda",
    "Termin beim Zahnarzt",
    "Update the roadmap slides",
    "Reply to María 🙂",
};
const char* const listNames[] = {"Inbox", "Work", "Groceries", "Family", "Errands", "Reading"};
const char* const colours[] = {"#007aff", "#ff9500", "#34c759", "#af52de", "#ff3b30", "#5ac8fa"};
const char* const marks[] = {"!", "!!", "!!!"};
const char* const repeats[] = {"Daily", "Weekly", "Monthly", "Every 2 weeks"};
const char* const meetingTitles[] = {
    "Weekly sync",  "Design review", "1:1 with Sam", "Planning", "Customer call: Acme \"pilot\"",
    "Lunch & learn"};

// JSON string escaping for the few characters the titles use.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

std::string reminderId(int index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "x-apple-reminder://%08d", index);
    return buffer;
}

class Writer {
public:
    Writer(const SnapshotSize& size, double now) : size_(size), now_(now), random_(20261212) {}

    std::string snapshot() {
        out_.reserve(std::size_t(size_.reminders + size_.more) * 260 + size_.meetings * 120);
        out_ += "{\"v\":1,\"at\":" + number(now_) + ",\"reminders\":[";
        for (int i = 0; i < size_.reminders; ++i)
            reminder(i, true);
        closeArray();
        out_ += ",\"places\":[";
        for (int i = 0; i < size_.lists; ++i)
            place(i);
        closeArray();
        out_ += ",\"more\":[";
        for (int i = 0; i < size_.more; ++i)
            reminder(size_.reminders + i, false);
        closeArray();
        out_ += ",\"meetings\":[";
        for (int i = 0; i < size_.meetings; ++i)
            meeting(i);
        closeArray();
        out_ += ",\"words\":{\"today\":\"Today\",\"open\":\"Open Larkspin\",\"noReminders\":\"No "
                "Reminders\",\"nothingDue\":\"Nothing due today\",\"tomorrow\":\"Tomorrow\","
                "\"comingUp\":\"Coming up\",\"takeNotes\":\"Take Notes\",\"connect\":\"Connect a "
                "Calendar\",\"noEvents\":\"No events today\",\"newMeeting\":\"New Meeting\","
                "\"newNote\":\"New Note\",\"ramble\":\"Ramble\"}}";
        return std::move(out_);
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void closeArray() {
        if (out_.back() == ',') out_.pop_back();
        out_ += ']';
    }

    // Today's reminders are due from two days ago to tonight; the others from today to a month
    // ahead, a fifth of them undated.
    void reminder(int index, bool today) {
        int list = index % size_.lists;
        out_ += "{\"id\":" + jsonString(reminderId(index)) +
                ",\"title\":" + jsonString(titles[pick(std::size(titles))]);
        bool timed = chance(0.6);
        if (today || !chance(0.2)) {
            double due = today ? now_ - 2 * day + pick(60 * 24 * 2 + 60 * 14) * minute
                               : now_ + pick(60 * 24 * 30) * minute;
            out_ += ",\"due\":" + number(due);
        }
        out_ += std::string(",\"timed\":") + (timed ? "true" : "false");
        out_ += ",\"list\":" + jsonString(listNames[list % std::size(listNames)]);
        out_ += ",\"color\":[" + jsonString(colours[list % std::size(colours)]) + ",\"#0a84ff\"]";
        out_ += std::string(",\"flagged\":") + (chance(0.1) ? "true" : "false");
        if (chance(0.15)) out_ += ",\"marks\":" + jsonString(marks[pick(3)]);
        if (chance(0.2)) out_ += ",\"repeat\":" + jsonString(repeats[pick(4)]);
        out_ += "},";
    }

    void place(int list) {
        out_ += "{\"id\":\"list:" + std::to_string(list) +
                "\",\"name\":" + jsonString(listNames[list % std::size(listNames)]) +
                ",\"color\":[" + jsonString(colours[list % std::size(colours)]) + "],\"ids\":[";
        int count = 0;
        for (int i = list; i < size_.reminders + size_.more; i += size_.lists, ++count)
            out_ += jsonString(reminderId(i)) + ",";
        closeArray();
        out_ += ",\"count\":" + std::to_string(count) + "},";
    }

    // Meetings from a day ago to three days ahead, 15 to 90 minutes long.
    void meeting(int index) {
        double start = now_ - day + pick(4 * 24 * 4) * 15 * minute;
        double length = (1 + pick(6)) * 15 * minute;
        out_ += "{\"event\":\"event-" + std::to_string(index) +
                "\",\"title\":" + jsonString(meetingTitles[pick(std::size(meetingTitles))]) +
                ",\"start\":" + number(start) + ",\"end\":" + number(start + length) + "},";
    }

    SnapshotSize size_;
    double now_;
    std::mt19937 random_;
    std::string out_;
};

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

std::optional<SnapshotSize> sizeNamed(std::string_view name) {
    for (const SnapshotSize& size : {typical, heavy, huge})
        if (name == size.name) return size;
    return std::nullopt;
}

std::string generateSnapshot(const SnapshotSize& size, double nowMs) {
    return Writer(size, nowMs).snapshot();
}

void writeSharedFolder(const std::filesystem::path& folder, const SnapshotSize& size,
                       double nowMs) {
    std::filesystem::create_directories(folder);
    write(folder / "widgets.json", generateSnapshot(size, nowMs));
    std::string done = "[";
    for (int i = 0; i < size.reminders; i += 7)
        done += "\"" + reminderId(i) + "\",";
    done.back() = ']';
    write(folder / "done.json", done);
    write(folder / "key.txt", "bench-key\n");
    write(folder / "ticks.json", "{\"" + reminderId(1) + "\":" + number(nowMs - 1000) + ",\"" +
                                     reminderId(2) + "\":" + number(nowMs - 86400000) + "}");
}

} // namespace bench
