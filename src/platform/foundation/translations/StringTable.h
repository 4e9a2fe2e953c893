#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The extension's own translations, keyed by the English text.
class StringTable {
public:
    virtual ~StringTable() = default;
    // The translation of `english` for the current locale, or `english` itself.
    virtual std::string localized(std::string_view english) const = 0;
    // The translation of a text that holds a count ("%lld reminders"), in the plural form the
    // locale's rules choose for `count`; the plain translation when the table has no forms.
    virtual std::string localizedPlural(std::string_view english, std::int64_t /*count*/) const {
        return localized(english);
    }
};

} // namespace platform
