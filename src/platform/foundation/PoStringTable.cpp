#include "platform/foundation/PoStringTable.h"

#include "platform/foundation/BundleLocalizations.h"

#include <algorithm>
#include <map>
#include <unicode/locid.h>

namespace platform {

namespace {

// Every bundle table, parsed once on first use and shared by all regions.
const std::map<std::string, std::shared_ptr<const PoCatalog>, std::less<>>& parsedTables() {
    static const auto tables = [] {
        std::map<std::string, std::shared_ptr<const PoCatalog>, std::less<>> parsed;
        for (const BundleLocalization& table : bundleLocalizations())
            parsed.emplace(std::string(table.locale),
                           std::make_shared<PoCatalog>(parsePo(table.po)));
        return parsed;
    }();
    return tables;
}

// The table names to look in for a locale, most specific first: the locale with its script
// made explicit, as written, and less specific ("zh_CN": zh_Hans_CN, zh_CN, zh_Hans, zh), so that
// a table named by script (zh_Hans) serves every region that writes that script, and one named
// by language (fr) every region that speaks it (fr_CA).
std::vector<std::string> tableNames(const std::string& locale) {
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

PoStringTable::PoStringTable(const std::string& locale) {
    const auto& tables = parsedTables();
    for (const std::string& name : tableNames(locale)) {
        if (auto found = tables.find(name); found != tables.end()) {
            tables_.push_back(found->second);
            forms_.emplace_back(found->second->language.empty() ? name : found->second->language);
        }
    }
}

PoStringTable::PoStringTable(std::vector<std::shared_ptr<const PoCatalog>> tables)
    : tables_(std::move(tables)) {
    for (const auto& table : tables_)
        forms_.emplace_back(table->language);
}

std::string PoStringTable::localized(std::string_view english) const {
    for (const auto& table : tables_) {
        if (auto found = table->texts.find(english); found != table->texts.end())
            return found->second;
    }
    return std::string(english);
}

std::string PoStringTable::localizedPlural(std::string_view english, std::int64_t count) const {
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const auto& plurals = tables_[i]->plurals;
        if (auto found = plurals.find(english); found != plurals.end()) {
            std::size_t form = forms_[i].index(count);
            if (form < found->second.size()) return found->second[form];
        }
    }
    return localized(english);
}

} // namespace platform
