#pragma once
#include "platform/foundation/time/Clock.h"

#include <mutex>

namespace platform {

// A clock that someone can set while others read it: either the machine's own time, or a chosen
// moment that runs on at a chosen rate (0 stands still, 1 is real time, 60 is a minute a second).
// The preview host hands this one clock to everything it runs, so that a moment set by hand holds
// for providers, intents and the tick window alike. Safe to read and set from several threads.
class SettableClock final : public Clock {
public:
    // `real` is where time comes from; it must outlive this clock.
    explicit SettableClock(const Clock& real) : real_(real) {}

    Instant now() const override;

    struct Setting {
        bool virtualTime = false; // false: the machine's own time
        Instant at;               // what now() answered when the setting was read
        double rate = 1;          // virtual seconds per real second
    };
    Setting setting() const;

    // Back to the machine's own time.
    void followReal();
    // From now on, time runs from `at` at `rate`; a negative rate counts as 0.
    void set(Instant at, double rate);
    // The same moment as now, running at another rate.
    void setRate(double rate);

    // How many real seconds pass until this clock reaches `at`; infinity when it never will
    // (paused, or `at` already passed).
    double realSecondsUntil(Instant at) const;

private:
    Instant nowLocked() const;

    const Clock& real_;
    mutable std::mutex mutex_;
    bool virtual_ = false;
    Instant anchorVirtual_;
    Instant anchorReal_;
    double rate_ = 1;
};

} // namespace platform
