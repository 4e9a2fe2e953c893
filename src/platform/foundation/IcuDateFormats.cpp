#include "platform/foundation/IcuDateFormats.h"

#include <mutex>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace platform {

namespace {

std::unique_ptr<icu::TimeZone> zoneOrUtc(const std::string& zone) {
    std::unique_ptr<icu::TimeZone> tz(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    if (!tz || *tz == icu::TimeZone::getUnknown()) tz.reset(icu::TimeZone::createTimeZone("UTC"));
    return tz;
}

} // namespace

// ICU formatters keep a working calendar inside, so one formatter is not safe to use from two
// threads at once; a lock per formatter is cheaper than building them per call. They are built on
// first use: a request that formats no date (a timeline's dates) never loads the locale's CLDR
// patterns, which is most of what ICU would otherwise bring into memory.
struct IcuDateFormats::Impl {
    std::string locale;
    std::string zone;
    std::unique_ptr<icu::DateFormat> time;
    std::unique_ptr<icu::DateFormat> dayMonth;
    std::once_flag built;
    mutable std::mutex lock;

    void build();

    std::string format(std::unique_ptr<icu::DateFormat> Impl::*which, Instant at) {
        std::call_once(built, [this] { build(); });
        const icu::DateFormat* format = (this->*which).get();
        if (!format) return {};
        icu::UnicodeString text;
        {
            std::lock_guard guard(lock);
            format->format(at.milliseconds(), text);
        }
        std::string out;
        text.toUTF8String(out);
        return out;
    }
};

void IcuDateFormats::Impl::build() {
    icu::Locale icuLocale((locale + "@calendar=gregorian").c_str());
    time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_SUCCESS(status)) {
        icu::UnicodeString pattern = generator->getBestPattern("MMMd", status);
        auto dayMonth = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
        if (U_SUCCESS(status)) this->dayMonth = std::move(dayMonth);
    }
    for (icu::DateFormat* format : {time.get(), this->dayMonth.get()}) {
        if (format) format->adoptTimeZone(zoneOrUtc(zone).release());
    }
}

IcuDateFormats::IcuDateFormats(const std::string& locale, const std::string& zone)
    : impl_(std::make_unique<Impl>()) {
    impl_->locale = locale;
    impl_->zone = zone;
}

IcuDateFormats::~IcuDateFormats() = default;

std::string IcuDateFormats::shortTime(Instant at) const {
    return impl_->format(&Impl::time, at);
}

std::string IcuDateFormats::dayAndMonth(Instant at) const {
    return impl_->format(&Impl::dayMonth, at);
}

std::string IcuDateFormats::locale() const {
    return impl_->locale;
}

} // namespace platform
