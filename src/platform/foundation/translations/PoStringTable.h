#pragma once
#include "platform/foundation/locale/PluralForms.h"
#include "platform/foundation/translations/PoCatalog.h"
#include "platform/foundation/translations/StringTable.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The bundle's translations for one locale: the table of the locale itself, then of its less
// specific forms (de_AT, then de; zh_CN, then zh_Hans, the script it is written in); the English
// text when none has an entry. The tables are found and parsed when a text is first asked for, so
// that a command that shows no words (a timeline's dates) parses none.
class PoStringTable final : public StringTable {
public:
    explicit PoStringTable(std::string locale);
    // For tests: tables given directly, most specific first.
    explicit PoStringTable(std::vector<std::shared_ptr<const PoCatalog>> tables);

    std::string localized(std::string_view english) const override;
    std::string localizedPlural(std::string_view english, std::int64_t count) const override;

private:
    struct Tables {
        std::vector<std::shared_ptr<const PoCatalog>> catalogs;
        std::vector<PluralForms> forms; // of each catalog's language
    };
    const Tables& tables() const;

    std::string locale_;
    mutable std::once_flag found_;
    mutable Tables tables_;
};

} // namespace platform
