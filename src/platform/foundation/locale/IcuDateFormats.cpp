#include "platform/foundation/locale/IcuDateFormats.h"

#include "platform/foundation/locale/CldrDatePattern.h"
#include "platform/foundation/locale/IcuData.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unordered_map>

namespace platform {

// Most locales' short times and days and months are made from their CLDR patterns and texts
// directly (CldrDatePattern), which brings in far fewer of ICU's pages than its formatters; a
// locale or a time that it does not format is left to ICU's SimpleDateFormat, built on first use.
//
// ICU formatters keep a working calendar inside, so one formatter is not safe to use from two
// threads at once; a lock is cheaper than building them per call. Each works in a zone of one
// fixed offset, the one the calendar's rules give at the instant formatted; it is replaced only
// when the offset changes, which within one zone is rare.
struct IcuDateFormats::Impl {
    struct Formatter {
        explicit Formatter(CldrDatePattern::Kind kind) : kind(kind) {}
        const CldrDatePattern::Kind kind;
        std::optional<CldrDatePattern> pattern;
        std::unique_ptr<icu::DateFormat> icu;
        bool icuBuilt = false;
        int offset = 0; // seconds east of UTC of the zone `icu` holds
        // Texts already made are kept: a timeline formats the same due times for each of its
        // entries. A short time depends only on the instant's second (one second has one
        // wall-clock minute in a zone), so it is found without asking the zone's rules; a day
        // and month are kept by the local day.
        std::unordered_map<double, std::string, TimeHash> made;
    };
    static constexpr std::size_t keptTexts = 4096;
    std::string locale;
    std::shared_ptr<const Calendar> calendar;
    Formatter time{CldrDatePattern::Kind::shortTime};
    Formatter dayMonth{CldrDatePattern::Kind::dayAndMonth};
    std::once_flag built;
    mutable std::mutex lock;

    std::string format(Formatter Impl::*which, Instant at) {
        // Nothing is read from the locale data until a date is formatted: a request that formats
        // none (a timeline's dates) never loads it.
        std::call_once(built, [this] {
            for (Formatter* formatter : {&time, &dayMonth})
                formatter->pattern = CldrDatePattern::make(formatter->kind, locale);
        });
        Formatter& formatter = this->*which;
        const double seconds = std::floor(at.milliseconds() / 1000);
        std::optional<int> knownOffset;
        auto offset = [&] {
            if (!knownOffset) knownOffset = calendar->utcOffset(at);
            return *knownOffset;
        };
        const bool byLocalDay = formatter.kind == CldrDatePattern::Kind::dayAndMonth;
        const double unit = byLocalDay ? std::floor((seconds + offset()) / 86400) : seconds;
        std::lock_guard guard(lock);
        if (auto kept = formatter.made.find(unit); kept != formatter.made.end())
            return kept->second;
        std::optional<std::string> text;
        if (formatter.pattern) text = formatter.pattern->format(seconds + offset());
        if (!text) text = icuText(formatter, at, offset());
        if (formatter.made.size() >= keptTexts) formatter.made.clear();
        formatter.made.emplace(unit, *text);
        return *text;
    }

    std::string icuText(Formatter& formatter, Instant at, int offset) {
        if (!formatter.icuBuilt) {
            formatter.icu = icuFormat(formatter.kind);
            formatter.icuBuilt = true;
            if (formatter.icu) formatter.icu->adoptTimeZone(new icu::SimpleTimeZone(0, "Fixed"));
        }
        if (!formatter.icu) return {};
        if (offset != formatter.offset) {
            formatter.icu->adoptTimeZone(new icu::SimpleTimeZone(offset * 1000, "Fixed"));
            formatter.offset = offset;
        }
        icu::UnicodeString text;
        formatter.icu->format(at.milliseconds(), text);
        std::string out;
        text.toUTF8String(out);
        return out;
    }

    std::unique_ptr<icu::DateFormat> icuFormat(CldrDatePattern::Kind kind) const {
        needIcuData();
        const icu::Locale icuLocale((locale + "@calendar=gregorian").c_str());
        if (kind == CldrDatePattern::Kind::shortTime)
            return std::unique_ptr<icu::DateFormat>(
                icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        if (U_FAILURE(status)) return nullptr;
        const icu::UnicodeString pattern = generator->getBestPattern("MMMd", status);
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
        if (U_FAILURE(status)) return nullptr;
        return format;
    }
};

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
