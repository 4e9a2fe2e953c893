// larkspin-list-locales OUTPUT: writes, as C++, ICU's list of its locales with what ICU says of
// each (platform/foundation/locale/ListedLocales.h). Run at build time, with the ICU the programs
// are built with, so that the list and ICU cannot disagree.
#include "platform/foundation/locale/IcuLocales.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <unicode/locid.h>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: larkspin-list-locales OUTPUT\n";
        return 2;
    }
    std::vector<std::pair<std::string, bool>> listed;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        std::string name = available[i].getName();
        // Only what the run-time check would answer the same way: ICU lists a few aliases it
        // then falls back from.
        if (platform::icuHasLocale(name))
            listed.emplace_back(name, platform::icuWritesRightToLeft(name));
    }
    std::sort(listed.begin(), listed.end());
    std::ofstream out(argv[1]);
    out << "// Written by larkspin-list-locales when the program was built.\n"
           "#include \"platform/foundation/locale/ListedLocales.h\"\n\n"
           "namespace platform {\n\n"
           "namespace {\n\n"
           "constexpr ListedLocale listed[] = {\n";
    for (const auto& [name, rightToLeft] : listed)
        out << "    {\"" << name << "\", " << (rightToLeft ? "true" : "false") << "},\n";
    out << "};\n\n"
           "} // namespace\n\n"
           "std::span<const ListedLocale> listedLocales() {\n"
           "    return listed;\n"
           "}\n\n"
           "} // namespace platform\n";
    out.close();
    if (!out || listed.empty()) {
        std::cerr << "larkspin-list-locales: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
