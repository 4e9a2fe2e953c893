/*
 * Makes widget timelines for one place. build reads the clock and each shared file once, plans the
 * entry dates, then makes one entry per planned date, all sharing those reads. timeline keeps only
 * the entries, while explain also returns the plan with its left-out candidates. now, placeholder
 * and previewEntry each make a single entry: from the current files, from a sample snapshot with
 * nothing done or ticked, or from a blend of the two.
 */
#include "timeline/LarkspinTimeline.h"

namespace larkspin {

namespace {

ExplainedTimeline build(const WidgetStore& store, const platform::Locality& locality,
                        std::string_view place, PlanDetail detail) {
    // The clock once, then each file once: every entry shares what was read.
    const platform::Instant now = store.clock().now();
    // All entries hold these same references, so every entry of a request sees one read of the
    // files.
    SnapshotRef snapshot = store.snapshot();
    DoneRef done = store.done();
    std::string key = store.key();
    TicksRef ticks = store.ticks();

    ExplainedTimeline answer;
    // Both `ticks` and the calendar are dereferenced here, so the store must supply a tick table
    // and the locality a calendar.
    answer.plan = planEntryDates(now, snapshot.get(), *ticks, *locality.calendar, detail);
    answer.entries.reserve(answer.plan.dates.size());
    for (const EntryDate& date : answer.plan.dates)
        answer.entries.push_back(
            LarkspinEntry{date.date, snapshot, done, key, ticks, std::string(place), locality});
    return answer;
}

} // namespace

std::vector<LarkspinEntry> LarkspinTimeline::timeline(std::string_view place) const {
    // The entries follow the plan's dates: at most EntryDatePlan::entryCap of them, the first at
    // `now`.
    return build(store_, locality_, place, PlanDetail::Dates).entries;
}

ExplainedTimeline LarkspinTimeline::explain(std::string_view place) const {
    return build(store_, locality_, place, PlanDetail::LeftOut);
}

LarkspinEntry LarkspinTimeline::now(bool preview, std::string_view place) const {
    if (preview) return previewEntry(place);
    SnapshotRef snapshot = store_.snapshot();
    DoneRef done = store_.done();
    platform::Instant date = store_.clock().now();
    std::string key = store_.key();
    return LarkspinEntry{date,           std::move(snapshot), std::move(done), std::move(key),
                         store_.ticks(), std::string(place),  locality_};
}

LarkspinEntry LarkspinTimeline::placeholder() const {
    platform::Instant date = store_.clock().now();
    return LarkspinEntry{
        date,     sampleSnapshot(date, locality_),     std::make_shared<const DoneSet>(),
        {},       std::make_shared<const TickTable>(), std::string(WidgetPlace::todayId),
        locality_};
}

// The widget gallery: the user's reminders and meetings where there are any to show, the sample's
// in their place otherwise; lists, extra reminders and words always the user's. No key, and no
// tick lingers.
LarkspinEntry LarkspinTimeline::previewEntry(std::string_view place) const {
    SnapshotRef user = store_.snapshot();
    DoneRef done = store_.done();
    auto noTicks = std::make_shared<const TickTable>();

    // The trial uses no ticks, so a lingering tick never counts towards having one's own rows.
    LarkspinEntry trial{store_.clock().now(), user,     done, {}, noTicks,
                        std::string(place),   locality_};
    // With no user snapshot, EntryRows holds no candidates, so ownRows is false and the sample's
    // reminders are shown.
    const bool ownRows = !trial.rows().empty();
    const bool ownMeetings = !trial.coming().empty();

    // The clock is read again here and below, so these times can differ slightly from the trial's.
    SnapshotRef sample = sampleSnapshot(store_.clock().now(), locality_);
    auto shown = std::make_shared<WidgetSnapshot>();
    shown->v = WidgetSnapshot::supportedVersion;
    shown->at = sample->at;
    if (!ownRows)
        shown->reminders = sample->reminders;
    else if (user)
        shown->reminders = user->reminders;
    if (user) {
        shown->places = user->places;
        shown->more = user->more;
        shown->words = user->words;
    }
    if (!ownMeetings)
        shown->meetings = sample->meetings;
    else if (user)
        shown->meetings = user->meetings;
    // The copied records point into the texts of both snapshots: keep those alive with it.
    shown->borrowed.push_back(sample);
    if (user) shown->borrowed.push_back(user);

    // When the sample's reminders stand in, the place switches to Today, so they show by due date
    // rather than through a user list that would not hold their ids.
    return LarkspinEntry{store_.clock().now(),
                         std::move(shown),
                         std::move(done),
                         {},
                         std::move(noTicks),
                         ownRows ? std::string(place) : std::string(WidgetPlace::todayId),
                         locality_};
}

} // namespace larkspin
