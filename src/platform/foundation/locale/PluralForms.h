#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Which plural form of a translated text a count takes, by the locale's CLDR plural rules (ICU).
// A table lists a text's forms in the order of the categories its language uses, out of zero,
// one, two, few, many, other: English and German one, other; Arabic all six; Japanese other.
class PluralForms {
public:
    explicit PluralForms(const std::string& locale);
    ~PluralForms();
    PluralForms(PluralForms&&) noexcept;
    PluralForms& operator=(PluralForms&&) noexcept;

    // The index of the form for `count` (0 when the locale has no rules).
    std::size_t index(std::int64_t count) const;
    // How many forms the language has.
    std::size_t count() const;

private:
    struct Rules;
    std::unique_ptr<Rules> rules_;
};

} // namespace platform
