#pragma once
#include "platform/foundation/time/Instant.h"

namespace platform {

// Where "now" comes from. Everything that reads the current time takes a Clock, so that any
// moment can be tested and the preview host can run on a virtual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
};

// The machine's clock.
class SystemClock final : public Clock {
public:
    Instant now() const override;
};

// A clock that always answers the same moment.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Instant at) : at_(at) {}
    Instant now() const override { return at_; }

private:
    Instant at_;
};

} // namespace platform
