/*
 * Parses .po text line by line, gathering keyword lines into one Entry and committing it through
 * finish when a blank line ends it, or a comment, msgid or msgctxt arrives after a msgstr. The
 * pointer continued names the string that a following bare quoted line extends; finish clears it,
 * as do unknown or unquoted keyword lines. unquoted decodes each quoted value, and headerLanguage
 * reads the language from the empty-msgid header.
 */
#include "platform/foundation/translations/PoCatalog.h"

#include <optional>
#include <vector>

// Written by hand: gettext's own runtime needs compiled .mo files and a system locale installed
// for setlocale (a machine may only have C.UTF-8), and neither ICU nor any library we use reads
// .po. The format we need is small: keyword, quoted string, continued quoted strings.

namespace platform {

namespace {

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    // A trailing \r is dropped too, so files with CRLF line ends read like LF ones.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The text of a C-quoted string ("a\"b\n"), or none when it is not one.
std::optional<std::string> unquoted(std::string_view quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    quoted = quoted.substr(1, quoted.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        char c = quoted[i];
        // An unescaped quote inside means the line is not one string ("a"b"), so it is rejected
        // whole.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash just before the closing quote escapes it, leaving the string unterminated.
        if (++i == quoted.size()) return std::nullopt;
        switch (quoted[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        default:
            // Any other escaped character stands for itself, so \x41 gives the three characters
            // x41.
            out += quoted[i];
            break; // \" \\ \? \'
        }
    }
    return out;
}

struct Entry {
    std::string id, str;
    std::vector<std::string> forms;
    // hasId and hasStr tell an empty msgid or msgstr that is present, like the header's msgid,
    // from one never given.
    bool fuzzy = false, context = false, plural = false, hasId = false, hasStr = false;
};

// "Language: pt_BR\n..." -> "pt_BR".
std::string headerLanguage(std::string_view header) {
    constexpr std::string_view key = "Language:";
    std::size_t at = header.find(key);
    if (at == std::string_view::npos) return {};
    std::string_view rest = header.substr(at + key.size());
    rest = rest.substr(0, rest.find('\n'));
    return std::string(trimmed(rest));
}

bool allTranslated(const std::vector<std::string>& forms) {
    // Slots are filled by index, so msgstr[2] without msgstr[1] leaves an empty slot and the entry
    // is dropped.
    if (forms.empty()) return false;
    for (const std::string& form : forms)
        if (form.empty()) return false;
    return true;
}

// "msgstr[2]" -> 2; none for any other keyword (or an index past any language's six forms).
std::optional<std::size_t> formIndex(std::string_view keyword) {
    // The length of nine allows exactly one digit inside the brackets.
    if (!keyword.starts_with("msgstr[") || !keyword.ends_with("]") || keyword.size() != 9)
        return std::nullopt;
    char digit = keyword[7];
    if (digit < '0' || digit > '5') return std::nullopt;
    return static_cast<std::size_t>(digit - '0');
}

} // namespace

PoCatalog parsePo(std::string_view text) {
    PoCatalog catalog;
    Entry entry;
    std::string* continued = nullptr;
    auto finish = [&] {
        // Only the first empty-msgid entry whose header names a language sets it, and a later
        // duplicate msgid replaces an earlier one.
        bool usable = entry.hasId && !entry.fuzzy && !entry.context;
        if (usable && entry.id.empty() && entry.hasStr && catalog.language.empty())
            catalog.language = headerLanguage(entry.str);
        else if (usable && entry.plural && allTranslated(entry.forms))
            catalog.plurals.insert_or_assign(entry.id, entry.forms);
        else if (usable && !entry.plural && entry.hasStr && !entry.id.empty() && !entry.str.empty())
            catalog.texts.insert_or_assign(entry.id, entry.str);
        entry = Entry{};
        // Without this reset, a stray quoted line after the entry would extend its text.
        continued = nullptr;
    };
    // Sink for msgctxt and msgid_plural continuations, which are read but not kept.
    std::string ignored;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline ends the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty()) {
            finish();
            continue;
        }
        if (line.front() == '#') {
            // A comment after a msgstr opens the next entry, so a fuzzy flag marks the entry that
            // follows it.
            if (entry.hasStr) finish();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos)
                entry.fuzzy = true;
            continue;
        }
        if (line.front() == '"') {
            if (auto part = unquoted(line); part && continued) *continued += *part;
            continue;
        }
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        // A keyword with no value (a bare msgid) gives an empty string, which unquoted rejects, so
        // the line is skipped.
        auto value = unquoted(space == std::string_view::npos ? "" : trimmed(line.substr(space)));
        if (!value) {
            continued = nullptr;
            continue;
        }
        if (keyword == "msgctxt" || keyword == "msgid") {
            if (entry.hasStr) finish();
        }
        if (keyword == "msgctxt") {
            entry.context = true;
            continued = &ignored;
        } else if (keyword == "msgid") {
            entry.hasId = true;
            entry.id = *value;
            continued = &entry.id;
        } else if (keyword == "msgid_plural") {
            entry.plural = true;
            continued = &ignored;
        } else if (auto index = formIndex(keyword)) {
            // A msgstr[N] marks the entry plural even without msgid_plural.
            entry.plural = entry.hasStr = true;
            // A msgstr[3] read first grows forms to four, leaving the earlier slots empty.
            if (entry.forms.size() <= *index) entry.forms.resize(*index + 1);
            entry.forms[*index] = *value;
            continued = &entry.forms[*index];
        } else if (keyword == "msgstr") {
            entry.hasStr = true;
            entry.str = *value;
            continued = &entry.str;
        } else {
            continued = nullptr;
        }
    }
    // Commits the last entry when the text does not end with a blank line.
    finish();
    return catalog;
}

} // namespace platform
