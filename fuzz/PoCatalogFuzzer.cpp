// Feeds arbitrary text to the .po reader of the string tables. Malformed lines are skipped, never
// fatal; what is read is whole: no empty translation, no plural text without its forms.
#include "platform/foundation/translations/PoCatalog.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::PoCatalog catalog = platform::parsePo(text);
    for (const auto& [english, translated] : catalog.texts)
        if (translated.empty()) std::abort();
    for (const auto& [english, forms] : catalog.plurals) {
        if (forms.empty()) std::abort();
        for (const auto& form : forms)
            if (form.empty()) std::abort();
    }
    return 0;
}
