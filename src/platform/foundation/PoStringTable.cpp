#include "platform/foundation/PoStringTable.h"

#include "platform/foundation/BundleLocalizations.h"

#include <map>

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

} // namespace

PoStringTable::PoStringTable(const std::string& locale) {
    const auto& tables = parsedTables();
    std::string name = locale;
    while (!name.empty()) {
        if (auto found = tables.find(name); found != tables.end()) tables_.push_back(found->second);
        std::size_t cut = name.find_last_of('_');
        name.resize(cut == std::string::npos ? 0 : cut);
    }
}

std::string PoStringTable::localized(std::string_view english) const {
    for (const auto& table : tables_) {
        if (auto found = table->find(english); found != table->end()) return found->second;
    }
    return std::string(english);
}

} // namespace platform
