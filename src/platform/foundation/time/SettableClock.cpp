/*
 * Virtual time is kept as an anchor pair, the virtual moment set and the real moment it was set,
 * so nowLocked answers the anchor plus real seconds elapsed times the rate. Each public method
 * holds the mutex around nowLocked, so each sees one consistent now.
 */
#include "platform/foundation/time/SettableClock.h"

#include <algorithm>
#include <limits>

namespace platform {

Instant SettableClock::nowLocked() const {
    if (!virtual_) return real_.now();
    double elapsed = real_.now().seconds - anchorReal_.seconds;
    return anchorVirtual_.adding(elapsed * rate_);
}

Instant SettableClock::now() const {
    std::lock_guard lock(mutex_);
    return nowLocked();
}

SettableClock::Setting SettableClock::setting() const {
    std::lock_guard lock(mutex_);
    return {virtual_, nowLocked(), virtual_ ? rate_ : 1};
}

void SettableClock::followReal() {
    std::lock_guard lock(mutex_);
    virtual_ = false;
    rate_ = 1;
}

void SettableClock::set(Instant at, double rate) {
    std::lock_guard lock(mutex_);
    virtual_ = true;
    anchorVirtual_ = at;
    anchorReal_ = real_.now();
    rate_ = std::max(rate, 0.0);
}

void SettableClock::setRate(double rate) {
    std::lock_guard lock(mutex_);
    // Re-anchoring at the current virtual moment keeps time continuous: anchored at A with rate
    // 60, ten real seconds later this starts from A+600 instead of jumping back to A.
    Instant current = nowLocked();
    virtual_ = true;
    anchorVirtual_ = current;
    anchorReal_ = real_.now();
    rate_ = std::max(rate, 0.0);
}

double SettableClock::realSecondsUntil(Instant at) const {
    std::lock_guard lock(mutex_);
    double ahead = at.seconds - nowLocked().seconds;
    double rate = virtual_ ? rate_ : 1;
    if (ahead < 0 || rate <= 0) return std::numeric_limits<double>::infinity();
    return ahead / rate;
}

} // namespace platform
