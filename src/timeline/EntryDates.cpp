#include "timeline/EntryDates.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace larkspin {

std::string_view name(Cause cause) {
    switch (cause) {
    case Cause::Now:
        return "now";
    case Cause::TickSettles:
        return "tick";
    case Cause::Due:
        return "due";
    case Cause::MeetingLead:
        return "lead";
    case Cause::MeetingStart:
        return "start";
    case Cause::MeetingEnd:
        return "end";
    case Cause::Midnight:
        return "midnight";
    }
    return "";
}

namespace {

struct Candidate {
    platform::Instant date;
    Reason reason;
};

platform::Instant instant(double milliseconds) {
    return platform::Instant::fromMilliseconds(milliseconds);
}

// The latest of the first `limit` distinct dates of the candidates, when there are more than
// that: no candidate after it can be among the dates kept. One pass with a heap of at most
// `limit` dates, where sorting every candidate would take a pass per halving.
std::optional<platform::Instant> lastKeptDate(const std::vector<Candidate>& candidates,
                                              std::size_t limit) {
    std::vector<platform::Instant> earliest; // a max-heap of distinct dates
    earliest.reserve(limit + 1);
    for (const Candidate& candidate : candidates) {
        if (earliest.size() == limit && !(candidate.date < earliest.front())) continue;
        if (std::find(earliest.begin(), earliest.end(), candidate.date) != earliest.end()) continue;
        earliest.push_back(candidate.date);
        std::push_heap(earliest.begin(), earliest.end());
        if (earliest.size() > limit) {
            std::pop_heap(earliest.begin(), earliest.end());
            earliest.pop_back();
        }
    }
    if (earliest.size() < limit) return std::nullopt;
    return earliest.front();
}

// Sorts by date, keeping the order of collection among equal dates, and merges equal dates
// (exact equality) into one with all their reasons; stops after `limit` dates.
std::vector<EntryDate> merged(std::vector<Candidate>& candidates,
                              std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    if (candidates.size() > limit) {
        if (auto last = lastKeptDate(candidates, limit))
            std::erase_if(candidates, [&](const Candidate& c) { return *last < c.date; });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.date < b.date; });
    std::vector<EntryDate> dates;
    for (const Candidate& candidate : candidates) {
        if (dates.empty() || dates.back().date != candidate.date) {
            if (dates.size() == limit) break;
            dates.push_back(EntryDate{candidate.date, {}});
        }
        dates.back().reasons.push_back(candidate.reason);
    }
    return dates;
}

class Collector {
public:
    Collector(platform::Instant now, PlanDetail detail)
        : now_(now), horizon_(now.adding(EntryDatePlan::horizonSeconds)),
          leftOut_(detail == PlanDetail::LeftOut) {}

    void add(platform::Instant date, Cause cause, std::string_view id = {}) {
        kept_.push_back({date, {cause, id}});
    }

    // A due time or a meeting moment: kept (plus `offset`) when it lies after now and before
    // the horizon.
    void addWithin(platform::Instant moment, double offset, Cause cause, std::string_view id) {
        Candidate candidate{moment.adding(offset), {cause, id}};
        if (moment > now_ && moment < horizon_)
            kept_.push_back(candidate);
        else if (leftOut_)
            (moment <= now_ ? passed_ : beyond_).push_back(candidate);
    }

    void addBeforeHorizon(platform::Instant moment, Cause cause) {
        if (moment < horizon_)
            add(moment, cause);
        else if (leftOut_)
            beyond_.push_back({moment, {cause, {}}});
    }

    EntryDatePlan plan() {
        // A timeline request needs no more than the dates it keeps.
        EntryDatePlan plan{
            now_, horizon_, leftOut_ ? merged(kept_) : merged(kept_, EntryDatePlan::entryCap),
            {},   {},       {}};
        if (plan.dates.size() > EntryDatePlan::entryCap) {
            if (leftOut_) {
                plan.overCap.assign(
                    std::make_move_iterator(plan.dates.begin() + EntryDatePlan::entryCap),
                    std::make_move_iterator(plan.dates.end()));
            }
            plan.dates.resize(EntryDatePlan::entryCap);
        }
        if (leftOut_) {
            plan.beyondHorizon = merged(beyond_);
            plan.passed = merged(passed_);
        }
        return plan;
    }

    platform::Instant now() const { return now_; }

private:
    platform::Instant now_;
    platform::Instant horizon_;
    bool leftOut_;
    std::vector<Candidate> kept_, beyond_, passed_;
};

void collectDueTimes(Collector& dates, const std::vector<WidgetReminder>& reminders) {
    for (const WidgetReminder& reminder : reminders) {
        if (reminder.timed && reminder.due)
            dates.addWithin(instant(*reminder.due), 0, Cause::Due, reminder.id);
    }
}

} // namespace

EntryDatePlan planEntryDates(platform::Instant now, const WidgetSnapshot* snapshot,
                             const TickTable& ticks, const platform::Calendar& calendar,
                             PlanDetail detail) {
    Collector dates(now, detail);
    dates.add(now, Cause::Now);

    // A tick lingers for its window; just after that the reminder leaves the rows. No horizon
    // applies.
    for (const auto& [id, milliseconds] : ticks) {
        if (instant(milliseconds).adding(TickWindow::seconds) > now)
            dates.add(instant(milliseconds).adding(TickWindow::settledSeconds), Cause::TickSettles,
                      id);
    }

    if (snapshot) {
        collectDueTimes(dates, snapshot->reminders);
        if (snapshot->more) collectDueTimes(dates, *snapshot->more);
        if (snapshot->meetings) {
            // One second after each moment, so that the rules comparing with it have flipped.
            constexpr double offset = EntryDatePlan::meetingOffsetSeconds;
            for (const WidgetMeeting& meeting : *snapshot->meetings) {
                platform::Instant start = instant(meeting.start);
                dates.addWithin(meeting.soonFrom(), offset, Cause::MeetingLead, meeting.event);
                dates.addWithin(start, offset, Cause::MeetingStart, meeting.event);
                dates.addWithin(instant(meeting.end), offset, Cause::MeetingEnd, meeting.event);
            }
        }
    }

    // Day arithmetic of the calendar, not 24 hours: days of 23 and 25 hours exist.
    platform::Instant today = calendar.startOfDay(now);
    for (int days : {1, 2}) {
        if (auto midnight = calendar.addingDays(days, today))
            dates.addBeforeHorizon(*midnight, Cause::Midnight);
    }
    return dates.plan();
}

} // namespace larkspin
