#include "platform/ui/render/TextFonts.h"

#include <algorithm>
#include <cctype>

namespace platform::ui {

namespace {

// The Noto family for Han characters in the locale's tradition.
const char* hanFamily(std::string_view language) {
    auto is = [&](std::string_view prefix) { return language.starts_with(prefix); };
    if (is("ko")) return "Noto Sans CJK KR";
    if (is("zh-hant") || is("zh-tw") || is("zh-mo")) return "Noto Sans CJK TC";
    if (is("zh-hk")) return "Noto Sans CJK HK";
    if (is("zh")) return "Noto Sans CJK SC";
    return "Noto Sans CJK JP";
}

} // namespace

std::string pangoLanguageOf(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string language;
    for (char c : locale)
        language += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language;
}

std::string textFontFamilies(std::string_view locale) {
    // Colour emoji are not named: fontconfig gives emoji runs (language und-zsye) the colour font
    // by itself, while a colour font named here would take digits and signs such as "©" too.
    return std::string("Inter, Noto Sans, Noto Sans Arabic, Noto Sans Hebrew, "
                       "Noto Sans Devanagari, Noto Sans Thai, ") +
           hanFamily(pangoLanguageOf(locale));
}

} // namespace platform::ui
