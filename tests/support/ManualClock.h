#pragma once
// The one clock tests move by hand.
#include "platform/foundation/time/Clock.h"

#include <atomic>

namespace larkspin::testing {

// Seconds since 1970; safe to read while another thread sets it.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(double seconds) : at_(seconds) {}
    platform::Instant now() const override { return platform::Instant{at_.load()}; }
    void set(double seconds) { at_ = seconds; }
    void advance(double seconds) { at_ = at_.load() + seconds; }

private:
    std::atomic<double> at_;
};

} // namespace larkspin::testing
