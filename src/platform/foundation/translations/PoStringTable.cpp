#include "platform/foundation/translations/PoStringTable.h"

#include "platform/foundation/locale/IcuData.h"
#include "platform/foundation/translations/BundleLocalizations.h"

#include <algorithm>
#include <map>
#include <unicode/locid.h>

namespace platform {

namespace {

// The bundle's table of that name, parsed on first use and shared by all regions; null when the
// bundle has none.
std::shared_ptr<const PoCatalog> parsedTable(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const PoCatalog>, std::less<>> parsed;
    std::lock_guard lock(mutex);
    if (auto found = parsed.find(name); found != parsed.end()) return found->second;
    std::shared_ptr<const PoCatalog> table;
    for (const BundleLocalization& bundled : bundleLocalizations())
        if (bundled.locale == name) table = std::make_shared<PoCatalog>(parsePo(bundled.po));
    parsed.emplace(name, table);
    return table;
}

// The table names to look in for a locale, most specific first: the locale with its script
// made explicit, as written, and less specific ("zh_CN": zh_Hans_CN, zh_CN, zh_Hans, zh), so that
// a table named by script (zh_Hans) serves every region that writes that script, and one named
// by language (fr) every region that speaks it (fr_CA).
std::vector<std::string> tableNames(const std::string& locale) {
    needIcuData();
    icu::Locale given(locale.c_str());
    icu::Locale full = given;
    UErrorCode status = U_ZERO_ERROR;
    full.addLikelySubtags(status);
    if (U_FAILURE(status)) full = given;
    std::string language = given.getLanguage(), script = full.getScript(),
                region = given.getCountry();
    std::vector<std::string> names;
    auto add = [&](std::string name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    if (language.empty()) return {};
    if (!script.empty() && !region.empty()) add(language + "_" + script + "_" + region);
    if (!region.empty()) add(language + "_" + region);
    if (!script.empty()) add(language + "_" + script);
    add(language);
    return names;
}

} // namespace

PoStringTable::PoStringTable(std::string locale) : locale_(std::move(locale)) {}

PoStringTable::PoStringTable(std::vector<std::shared_ptr<const PoCatalog>> tables) {
    std::call_once(found_, [&] {
        for (const auto& table : tables)
            tables_.forms.emplace_back(table->language);
        tables_.catalogs = std::move(tables);
    });
}

const PoStringTable::Tables& PoStringTable::tables() const {
    std::call_once(found_, [this] {
        for (const std::string& name : tableNames(locale_)) {
            if (auto table = parsedTable(name)) {
                tables_.forms.emplace_back(table->language.empty() ? name : table->language);
                tables_.catalogs.push_back(std::move(table));
            }
        }
    });
    return tables_;
}

std::string PoStringTable::localized(std::string_view english) const {
    for (const auto& table : tables().catalogs) {
        if (auto found = table->texts.find(english); found != table->texts.end())
            return found->second;
    }
    return std::string(english);
}

std::string PoStringTable::localizedPlural(std::string_view english, std::int64_t count) const {
    const Tables& found = tables();
    for (std::size_t i = 0; i < found.catalogs.size(); ++i) {
        const auto& plurals = found.catalogs[i]->plurals;
        if (auto text = plurals.find(english); text != plurals.end()) {
            std::size_t form = found.forms[i].index(count);
            if (form < text->second.size()) return text->second[form];
        }
    }
    return localized(english);
}

} // namespace platform
