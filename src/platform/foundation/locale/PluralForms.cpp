/*
 * Tells which plural form a count takes in a locale, using ICU's plural rules. The constructor
 * stores the rules and the categories the language uses, in the fixed order zero, one, two, few,
 * many, other. index maps a count to its category's position in that list, which is the form's
 * place in a translation table. When ICU has no rules for the locale, there is one form and every
 * count takes index 0.
 */
#include "platform/foundation/locale/PluralForms.h"

#include "platform/foundation/locale/IcuData.h"
#include <array>
#include <string_view>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>
#include <vector>

namespace platform {

struct PluralForms::Rules {
    std::unique_ptr<icu::PluralRules> rules;
    std::vector<std::string> categories; // the language's, in CLDR order
};

PluralForms::PluralForms(const std::string& locale) : rules_(std::make_unique<Rules>()) {
    needIcuData();
    UErrorCode status = U_ZERO_ERROR;
    rules_->rules.reset(icu::PluralRules::forLocale(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status)) {
        rules_->rules.reset();
        return;
    }
    // Keeps the fixed CLDR order but only the language's keywords, so English ends up as {one,
    // other}.
    for (std::string_view category : {"zero", "one", "two", "few", "many", "other"})
        if (rules_->rules->isKeyword(icu::UnicodeString::fromUTF8(category)))
            rules_->categories.emplace_back(category);
}

// Defined here, where Rules is a complete type, so that the unique_ptr can destroy it.
PluralForms::~PluralForms() = default;
PluralForms::PluralForms(PluralForms&&) noexcept = default;
PluralForms& PluralForms::operator=(PluralForms&&) noexcept = default;

std::size_t PluralForms::index(std::int64_t count) const {
    if (!rules_->rules) return 0;
    std::string category;
    // For English, count 1 selects "one" at index 0 and count 5 selects "other" at index 1.
    rules_->rules->select(static_cast<double>(count)).toUTF8String(category);
    for (std::size_t i = 0; i < rules_->categories.size(); ++i)
        if (rules_->categories[i] == category) return i;
    // A category missing from the list falls back to the first form.
    return 0;
}

std::size_t PluralForms::count() const {
    return rules_->categories.empty() ? 1 : rules_->categories.size();
}

} // namespace platform
