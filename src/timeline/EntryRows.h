#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Instant.h"

#include <cstdint>
#include <vector>

namespace larkspin {

// Until when a reminder ticked at `tickedAt` (ms) still shows, struck through.
platform::Instant lingersUntil(double tickedAt);

// Whether a reminder due at `due` is late at `date` in the calendar day `today`: a timed one once
// its time has passed, one due on a day (untimed) once that day is over.
inline bool lateAt(platform::Instant due, bool timed, platform::Instant date,
                   const platform::DateInterval& today) {
    // One comparison with the bound picked by a select, not a branch: asked of every row of every
    // entry, with no pattern to predict.
    return due < (timed ? date : today.start);
}

// The reminders a place may show, each with its completed and ticked state looked up once in the
// shared files. Every entry of a timeline asks the same of them at its own date; with thousands
// of reminders and 48 entries, looking each one up per entry would be most of the answer's cost.
// Holds pointers into the snapshot it was made from.
class EntryRows {
public:
    // One reminder "today" may show (one with a due date), or one id of a list, with its marks
    // and, beside them, what every entry asks of it (so that asking touches nothing else).
    struct Candidate {
        const WidgetReminder* reminder = nullptr; // none for a list's id that no record holds
        Text id;                                  // the reminder's
        platform::Instant due;                    // when it has one
        bool hasDue = false;
        bool timed = false;
        bool done = false;
        bool ticked = false;
        platform::Instant lingersUntil; // when ticked: the end of the tick window

        bool late(platform::Instant date, const platform::DateInterval& today) const {
            return hasDue & lateAt(due, timed, date, today);
        }
        bool dueOn(const platform::DateInterval& day) const { return hasDue & day.contains(due); }

        // Completed, or ticked and past the tick window.
        bool hidden(platform::Instant date) const {
            return done || (ticked && !(lingersUntil > date));
        }
        bool lingering(platform::Instant date) const { return ticked & (lingersUntil > date); }
    };

    // What `list` shows, or with no list what "today" shows: the snapshot's reminders by due date.
    EntryRows(const WidgetSnapshot* snapshot, const DoneSet* done, const TickTable* ticks,
              const WidgetPlace* list);

    struct Shown {
        std::vector<std::uint32_t> rows; // candidates' indexes, in the order they show
        std::int64_t count = 0;
    };
    // The rows and the count at `date`; "today" shows what is due before `endOfToday`.
    Shown shown(platform::Instant date, platform::Instant endOfToday) const;

    // Whether a candidate is a row at `date`, as in shown().
    bool shows(const Candidate& candidate, platform::Instant date,
               platform::Instant endOfToday) const {
        return !candidate.hidden(date) && candidate.reminder &&
               (list_ || candidate.due < endOfToday);
    }
    // The count, from how many rows show and how many candidates are hidden, as in shown().
    std::int64_t count(std::int64_t rows, std::int64_t hidden) const;

    const Candidate& operator[](std::uint32_t index) const { return candidates_[index]; }
    std::size_t size() const { return candidates_.size(); }
    const WidgetPlace* list() const { return list_; }

private:
    std::vector<Candidate> candidates_;
    const WidgetPlace* list_;
};

} // namespace larkspin
