#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The translations of one .po file: English text (msgid) -> translated text (msgstr).
using PoCatalog = std::map<std::string, std::string, std::less<>>;

// Reads the subset of the gettext .po format that translators' tools write for plain strings:
// comments, `#, fuzzy` flags, msgid/msgstr with continued lines and C escapes. Entries that are
// fuzzy, untranslated, plural or carry a msgctxt are left out; so is the header (empty msgid).
// Malformed lines are skipped, never fatal.
PoCatalog parsePo(std::string_view text);

} // namespace platform
