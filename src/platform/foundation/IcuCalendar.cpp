#include "platform/foundation/IcuCalendar.h"

#include <cstdlib>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace platform {

namespace {

std::unique_ptr<icu::TimeZone> knownTimeZone(const std::string& zone) {
    if (zone.empty()) return nullptr;
    std::unique_ptr<icu::TimeZone> tz(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    if (!tz || *tz == icu::TimeZone::getUnknown()) return nullptr;
    return tz;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

// One prototype calendar per zone; every call works on its own clone, so that any number of
// threads may ask at once (an ICU calendar is a mutable field set and cannot be shared).
struct IcuCalendar::Impl {
    std::unique_ptr<icu::Calendar> prototype;
    std::string zone;

    std::unique_ptr<icu::Calendar> at(Instant instant) const {
        std::unique_ptr<icu::Calendar> calendar(prototype->clone());
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(instant.milliseconds(), status);
        if (U_FAILURE(status)) return nullptr;
        return calendar;
    }
};

IcuCalendar::IcuCalendar(const std::string& zone) : impl_(std::make_unique<Impl>()) {
    std::unique_ptr<icu::TimeZone> tz = knownTimeZone(zone);
    if (!tz) tz.reset(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString id;
    impl_->zone = utf8(tz->getID(id));
    UErrorCode status = U_ZERO_ERROR;
    // GregorianCalendar adopts the zone; the locale only matters for week rules, which no rule
    // reads.
    impl_->prototype =
        std::make_unique<icu::GregorianCalendar>(tz.release(), icu::Locale::getRoot(), status);
    impl_->prototype->setLenient(true);
}

IcuCalendar::~IcuCalendar() = default;

Instant IcuCalendar::startOfDay(Instant at) const {
    auto calendar = impl_->at(at);
    if (!calendar) return at;
    // Midnight of the day, read as the first of two midnights when the clocks went back over
    // it, and as the first instant after the gap when they skipped it (America/Sao_Paulo on
    // 2018-11-04 starts at 01:00).
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) return at;
    return Instant{start / 1000.0};
}

std::optional<Instant> IcuCalendar::addingDays(int days, Instant at) const {
    auto calendar = impl_->at(at);
    if (!calendar) return std::nullopt;
    // Adding to the day field keeps the wall-clock time across a change of offset; a wall time
    // that does not exist on the new day resolves to its later side, as the platform does.
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Instant{result / 1000.0};
}

bool IcuCalendar::isSameDay(Instant a, Instant b) const {
    auto first = impl_->at(a);
    auto second = impl_->at(b);
    if (!first || !second) return false;
    UErrorCode status = U_ZERO_ERROR;
    for (UCalendarDateFields field : {UCAL_ERA, UCAL_YEAR, UCAL_MONTH, UCAL_DATE}) {
        if (first->get(field, status) != second->get(field, status)) return false;
    }
    return U_SUCCESS(status);
}

std::string IcuCalendar::zone() const {
    return impl_->zone;
}

bool IcuCalendar::known(const std::string& zone) {
    return knownTimeZone(zone) != nullptr;
}

std::string IcuCalendar::environmentZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (known(name)) return name;
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (host && *host != icu::TimeZone::getUnknown()) return utf8(host->getID(id));
    return "UTC";
}

} // namespace platform
