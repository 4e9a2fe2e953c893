/*
 * Reads the system clock as seconds since its epoch in double precision, keeping the fraction of a
 * second.
 */
#include "platform/foundation/time/Clock.h"

#include <chrono>

namespace platform {

Instant SystemClock::now() const {
    using namespace std::chrono;
    auto since = duration_cast<duration<double>>(system_clock::now().time_since_epoch());
    return Instant{since.count()};
}

} // namespace platform
