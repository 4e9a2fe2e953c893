#include "output/EntryTable.h"

#include "output/PeopleTable.h"

using namespace larkspin;

namespace {

std::string localTime(const platform::Locality& locality, platform::Instant at) {
    return locality.formats->dayAndMonth(at) + " " + locality.formats->shortTime(at);
}

std::string causes(const EntryDate& date) {
    std::string text;
    for (const Reason& reason : date.reasons) {
        std::string one = std::string(name(reason.cause));
        if (!reason.id.empty()) one += " " + std::string(reason.id);
        if (text.find(one) != std::string::npos) continue; // said once
        text += (text.empty() ? "" : ", ") + one;
    }
    return text;
}

const EntryDate* planned(const std::vector<EntryDate>& dates, platform::Instant at) {
    for (const EntryDate& date : dates)
        if (date.date.milliseconds() == at.milliseconds()) return &date;
    return nullptr;
}

std::string caption(const LarkspinEntry& entry) {
    std::int64_t count = entry.count();
    return count == 0 ? entry.nothing() : std::to_string(count) + " due";
}

// Rows and meetings by title, as the widget shows them; the id only where a title is empty.
std::string joinedTitles(const std::vector<std::string_view>& titles, std::size_t most = 4) {
    std::string text;
    for (std::size_t i = 0; i < titles.size() && i < most; ++i)
        text += (i ? ", " : "") + std::string(titles[i]);
    if (titles.size() > most) text += " +" + std::to_string(titles.size() - most);
    return text;
}

template <typename Item> std::string_view titleOf(const Item& item, std::string_view id) {
    return item.title.empty() ? id : std::string_view(item.title);
}

void printLeftOut(std::ostream& out, const platform::Locality& locality, const char* title,
                  const std::vector<EntryDate>& dates) {
    if (dates.empty()) return;
    out << "\n" << title << ":\n";
    PeopleTable table({"from", "why"});
    for (const EntryDate& date : dates)
        table.add({localTime(locality, date.date), causes(date)});
    table.print(out, terminalWidth());
}

} // namespace

void printTimelineTable(std::ostream& out, const std::vector<LarkspinEntry>& entries,
                        const EntryDatePlan& plan, bool leftOut) {
    if (entries.empty()) return;
    const platform::Locality& locality = entries.front().locality;
    out << entries.size() << " entries, times in " << locality.calendar->zone()
        << "; asked again after the last\n";
    PeopleTable table({"#", "from", "why", "rows", "caption", "coming"});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LarkspinEntry& entry = entries[i];
        const EntryDate* date = planned(plan.dates, entry.date);
        std::vector<std::string_view> rows, coming;
        for (const WidgetReminder* reminder : entry.rows())
            rows.push_back(titleOf(*reminder, reminder->id));
        for (const WidgetMeeting* meeting : entry.coming())
            coming.push_back(titleOf(*meeting, meeting->event));
        table.add({std::to_string(i), localTime(locality, entry.date), date ? causes(*date) : "",
                   joinedTitles(rows), caption(entry), joinedTitles(coming)});
    }
    table.print(out, terminalWidth());
    if (!leftOut) return;
    printLeftOut(out, locality, "Left out, over the cap", plan.overCap);
    printLeftOut(out, locality, "Left out, beyond the horizon", plan.beyondHorizon);
    printLeftOut(out, locality, "Left out, passed", plan.passed);
}

void printTimelineDates(std::ostream& out, const std::vector<LarkspinEntry>& entries) {
    if (entries.empty()) return;
    const platform::Locality& locality = entries.front().locality;
    out << entries.size() << " dates, times in " << locality.calendar->zone()
        << "; asked again after the last\n";
    for (const LarkspinEntry& entry : entries)
        out << localTime(locality, entry.date) << "\n";
}

void printEntryTable(std::ostream& out, const LarkspinEntry& entry) {
    const platform::Locality& locality = entry.locality;
    const WidgetPlace* shown = entry.shownPlace();
    out << "entry from " << localTime(locality, entry.date) << " (" << locality.calendar->zone()
        << "), place " << entry.place << (shown ? ", showing " + std::string(shown->name) : "")
        << ": " << caption(entry) << "\n";
    if (!entry.snapshot) out << "no snapshot: the widgets show their empty states\n";
    auto rows = entry.rows();
    if (!rows.empty()) {
        out << "\n";
        PeopleTable table({"reminder", "title", "when", "late", "lingering"});
        for (const WidgetReminder* reminder : rows)
            table.add({std::string(reminder->id), std::string(reminder->title),
                       entry.when(*reminder), entry.late(*reminder) ? "late" : "",
                       entry.lingering(reminder->id) ? "ticked" : ""});
        table.print(out, terminalWidth());
    }
    auto coming = entry.coming();
    if (!coming.empty()) {
        out << "\n";
        PeopleTable table({"meeting", "title", "span", "soon"});
        for (const WidgetMeeting* meeting : coming)
            table.add({std::string(meeting->event), std::string(meeting->title),
                       entry.span(*meeting), entry.soon(*meeting) ? "soon" : ""});
        table.print(out, terminalWidth());
    }
}
