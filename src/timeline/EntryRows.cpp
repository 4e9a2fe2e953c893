#include "timeline/EntryRows.h"

#include <unordered_map>
#include <unordered_set>

namespace larkspin {

namespace {

platform::Instant instant(double milliseconds) {
    return platform::Instant::fromMilliseconds(milliseconds);
}

// The done set and tick table, asked of every candidate. The done set (thousands of ids, after a
// while) is asked through a hash table made once, rather than down its ordered tree each time.
class Marks {
public:
    Marks(const DoneSet* done, const TickTable* ticks) : done_(done), ticks_(ticks) {
        if (done_ && done_->size() > 32) doneIds_.insert(done_->begin(), done_->end());
    }

    bool done(Text id) const {
        if (!doneIds_.empty()) return doneIds_.contains(id);
        return done_ && done_->contains(id);
    }
    const TickTable* ticks() const { return ticks_; }

private:
    const DoneSet* done_;
    const TickTable* ticks_;
    std::unordered_set<Text> doneIds_;
};

EntryRows::Candidate marked(Text id, const WidgetReminder* reminder, const Marks& marks) {
    const TickTable* ticks = marks.ticks();
    EntryRows::Candidate candidate;
    candidate.reminder = reminder;
    if (reminder) {
        candidate.id = reminder->id;
        candidate.hasDue = reminder->due.has_value();
        candidate.due = instant(reminder->due.value_or(0));
        candidate.timed = reminder->timed;
    }
    candidate.done = marks.done(id);
    if (ticks) {
        if (auto tick = ticks->find(id); tick != ticks->end()) {
            candidate.ticked = true;
            candidate.lingersUntil = lingersUntil(tick->second);
        }
    }
    return candidate;
}

} // namespace

platform::Instant lingersUntil(double tickedAt) {
    return instant(tickedAt).adding(TickWindow::seconds);
}

EntryRows::EntryRows(const WidgetSnapshot* snapshot, const DoneSet* done, const TickTable* ticks,
                     const WidgetPlace* list)
    : list_(list) {
    if (!snapshot) return;
    const Marks marks(done, ticks);
    if (!list) {
        candidates_.reserve(snapshot->reminders.size());
        for (const WidgetReminder& reminder : snapshot->reminders)
            if (reminder.due) candidates_.push_back(marked(reminder.id, &reminder, marks));
        return;
    }
    // Only the list's own ids are looked up, so the table stays as small as the list however
    // many reminders the snapshot holds; a later record (of `more`) replaces an earlier one.
    std::unordered_map<Text, const WidgetReminder*> byId;
    byId.reserve(list->ids.size());
    for (Text id : list->ids)
        byId.emplace(id, nullptr);
    auto collect = [&](const std::vector<WidgetReminder>& reminders) {
        for (const WidgetReminder& reminder : reminders)
            if (auto slot = byId.find(reminder.id); slot != byId.end()) slot->second = &reminder;
    };
    collect(snapshot->reminders);
    if (snapshot->more) collect(*snapshot->more);
    candidates_.reserve(list->ids.size());
    for (Text id : list->ids)
        candidates_.push_back(marked(id, byId[id], marks));
}

EntryRows::Shown EntryRows::shown(platform::Instant date, platform::Instant endOfToday) const {
    Shown answer;
    std::int64_t hidden = 0;
    for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& candidate = candidates_[i];
        hidden += candidate.hidden(date);
        if (shows(candidate, date, endOfToday)) answer.rows.push_back(i);
    }
    answer.count = count(std::int64_t(answer.rows.size()), hidden);
    return answer;
}

std::int64_t EntryRows::count(std::int64_t rows, std::int64_t hidden) const {
    if (!list_) return rows;
    // Both come from the host app and may be anything a 64-bit integer holds: keep clear of
    // overflow (a count that small cannot have a positive difference anyway).
    return list_->count > hidden ? list_->count - hidden : 0;
}

} // namespace larkspin
