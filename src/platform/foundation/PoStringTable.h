#pragma once
#include "platform/foundation/PluralForms.h"
#include "platform/foundation/PoCatalog.h"
#include "platform/foundation/Region.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The bundle's translations for one locale: the table of the locale itself, then of its less
// specific forms (de_AT, then de; zh_CN, then zh_Hans, the script it is written in); the English
// text when none has an entry.
class PoStringTable final : public StringTable {
public:
    explicit PoStringTable(const std::string& locale);
    // For tests: tables given directly, most specific first.
    explicit PoStringTable(std::vector<std::shared_ptr<const PoCatalog>> tables);

    std::string localized(std::string_view english) const override;
    std::string localizedPlural(std::string_view english, std::int64_t count) const override;

private:
    std::vector<std::shared_ptr<const PoCatalog>> tables_;
    std::vector<PluralForms> forms_; // of each table's language
};

} // namespace platform
