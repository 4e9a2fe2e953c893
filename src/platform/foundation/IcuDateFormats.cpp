#include "platform/foundation/IcuDateFormats.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unordered_map>

namespace platform {

// ICU formatters keep a working calendar inside, so one formatter is not safe to use from two
// threads at once; a lock per formatter is cheaper than building them per call. They are built on
// first use: a request that formats no date (a timeline's dates) never loads the locale's CLDR
// patterns, which is most of what ICU would otherwise bring into memory.
//
// Each formatter works in a zone of one fixed offset, the one the calendar's rules give at the
// instant formatted; it is replaced only when the offset changes, which within one zone is rare.
struct IcuDateFormats::Impl {
    struct Formatter {
        std::unique_ptr<icu::DateFormat> format;
        int offset = 0; // seconds east of UTC of the zone it holds
        // Texts already made are kept: a timeline formats the same due times for each of its
        // entries, and ICU's formatting is most of that work. A short time depends only on the
        // instant's second (one second has one wall-clock minute in a zone), so it is found
        // without asking the zone's rules; a day and month are kept by the local day.
        bool byLocalDay = false;
        std::unordered_map<double, std::string, TimeHash> made;
    };
    static constexpr std::size_t keptTexts = 4096;
    std::string locale;
    std::shared_ptr<const Calendar> calendar;
    Formatter time;
    Formatter dayMonth;
    std::once_flag built;
    mutable std::mutex lock;

    void build();

    std::string format(Formatter Impl::*which, Instant at) {
        std::call_once(built, [this] { build(); });
        Formatter& formatter = this->*which;
        if (!formatter.format) return {};
        const double seconds = std::floor(at.milliseconds() / 1000);
        std::optional<int> knownOffset;
        auto offset = [&] {
            if (!knownOffset) knownOffset = calendar->utcOffset(at);
            return *knownOffset;
        };
        const double unit =
            formatter.byLocalDay ? std::floor((seconds + offset()) / 86400) : seconds;
        std::lock_guard guard(lock);
        if (auto kept = formatter.made.find(unit); kept != formatter.made.end())
            return kept->second;
        if (offset() != formatter.offset) {
            formatter.format->adoptTimeZone(new icu::SimpleTimeZone(offset() * 1000, "Fixed"));
            formatter.offset = offset();
        }
        icu::UnicodeString text;
        formatter.format->format(at.milliseconds(), text);
        std::string out;
        text.toUTF8String(out);
        if (formatter.made.size() >= keptTexts) formatter.made.clear();
        formatter.made.emplace(unit, out);
        return out;
    }
};

void IcuDateFormats::Impl::build() {
    icu::Locale icuLocale((locale + "@calendar=gregorian").c_str());
    time.format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_SUCCESS(status)) {
        icu::UnicodeString pattern = generator->getBestPattern("MMMd", status);
        auto dayMonth = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
        if (U_SUCCESS(status)) this->dayMonth.format = std::move(dayMonth);
    }
    this->dayMonth.byLocalDay = true;
    for (Formatter* formatter : {&time, &this->dayMonth}) {
        if (formatter->format)
            formatter->format->adoptTimeZone(new icu::SimpleTimeZone(0, "Fixed"));
    }
}

IcuDateFormats::IcuDateFormats(const std::string& locale, std::shared_ptr<const Calendar> calendar)
    : impl_(std::make_unique<Impl>()) {
    impl_->locale = locale;
    impl_->calendar = std::move(calendar);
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
