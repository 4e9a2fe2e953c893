#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The translations of one .po file.
struct PoCatalog {
    // English text (msgid) -> translated text (msgstr).
    std::map<std::string, std::string, std::less<>> texts;
    // English text (msgid) of a text that holds a count -> its forms (msgstr[0], msgstr[1], ...),
    // one for each plural category of the language (see PluralForms), in CLDR order.
    std::map<std::string, std::vector<std::string>, std::less<>> plurals;
    // The header's "Language:" ("de", "pt_BR"), whose plural rules pick the forms.
    std::string language;
};

// Reads the subset of the gettext .po format that translators' tools write: comments, `#, fuzzy`
// flags, msgid/msgstr and msgid_plural/msgstr[N] with continued lines and C escapes, and the
// header's language. The header's Plural-Forms is not read: the language's CLDR rules choose.
// Entries that are fuzzy, untranslated (a plural one in any form) or carry a msgctxt are left
// out. Malformed lines are skipped, never fatal.
PoCatalog parsePo(std::string_view text);

} // namespace platform
