#include "cli/commands/render/LayoutAudit.h"

#include "bundle/LarkspinMacWidgets.h"
#include "output/Output.h"
#include "platform/foundation/translations/BundleLocalizations.h"
#include "platform/foundation/translations/PoCatalog.h"
#include "platform/foundation/translations/PseudoStringTable.h"
#include "platform/ui/render/ContrastAudit.h"
#include "platform/ui/render/WidgetRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace ui = platform::ui;

namespace {

// English and every locale the bundle has a string table for.
std::vector<std::string> everyLocale() {
    std::vector<std::string> locales{"en_US"};
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        locales.emplace_back(table.locale);
    return locales;
}

// The widgets' own words in a locale: every text of the bundle's string tables as the locale
// gives it, and the host app's words in the snapshot. The design cuts what varies with the data
// (titles, list names, dates) to fit; its own words it means to show whole.
std::set<std::string, std::less<>> ownWords(const platform::Locality& locality,
                                            const larkspin::WidgetStore& store) {
    std::set<std::string, std::less<>> words;
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        for (auto& [english, translated] : platform::parsePo(table.po).texts)
            words.insert(locality.L(english));
    if (auto snapshot = store.snapshot())
        for (auto& [key, word] : snapshot->words)
            words.emplace(word);
    return words;
}

// The texts of the snapshot that are data (titles, names, repeats, marks): shown as the host app
// gave them, in whatever language they are written.
std::set<std::string, std::less<>> dataTexts(const larkspin::WidgetStore& store) {
    std::set<std::string, std::less<>> texts;
    auto snapshot = store.snapshot();
    if (!snapshot) return texts;
    auto addReminders = [&](const std::vector<larkspin::WidgetReminder>& reminders) {
        for (const larkspin::WidgetReminder& reminder : reminders) {
            texts.emplace(reminder.title);
            texts.emplace(reminder.list);
            if (reminder.repeat) texts.emplace(*reminder.repeat);
            if (reminder.marks) texts.emplace(*reminder.marks);
        }
    };
    addReminders(snapshot->reminders);
    if (snapshot->more) addReminders(*snapshot->more);
    if (snapshot->places)
        for (const larkspin::WidgetPlace& place : *snapshot->places)
            texts.emplace(place.name);
    if (snapshot->meetings)
        for (const larkspin::WidgetMeeting& meeting : *snapshot->meetings)
            texts.emplace(meeting.title);
    return texts;
}

// One of the widgets' own English words, and what the locale's table makes of it (none when the
// table has no entry: the word then has no right to show in English).
struct EnglishWord {
    std::string english;
    std::optional<std::string> translated;
};

// The widgets' own words in English that a reader of `locale` should never see: every text of the
// bundle's string tables, and the word for tomorrow (the host app's to give). None for an English
// locale, nor for one the bundle has no table for (English is then the fallback it means); a
// pseudolocale's made-up texts are its translations.
std::vector<EnglishWord> englishWords(const std::string& locale,
                                      const platform::Locality& locality) {
    const bool pseudo = platform::pseudolocaleNamed(locale).has_value();
    const std::string language = locale.substr(0, locale.find_first_of("_-"));
    if (!pseudo && (language == "en" || language == "C" || language == "POSIX")) return {};
    std::map<std::string, std::string, std::less<>> own;
    bool hasTable = pseudo;
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        if (!pseudo && (table.locale == locale || table.locale == language ||
                        locale.starts_with(std::string(table.locale) + "_"))) {
            own = platform::parsePo(table.po).texts;
            hasTable = true;
        }
    if (!hasTable) return {};
    std::set<std::string, std::less<>> english{"Tomorrow"};
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        for (auto& [text, translated] : platform::parsePo(table.po).texts)
            english.insert(text);
    std::vector<EnglishWord> words;
    for (const std::string& word : english) {
        if (std::none_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); }))
            continue;
        EnglishWord entry{word, std::nullopt};
        if (pseudo)
            entry.translated = locality.L(word);
        else if (auto found = own.find(word); found != own.end())
            entry.translated = found->second;
        words.push_back(std::move(entry));
    }
    return words;
}

// Whether the English word stands in `text` as words of its own, not inside a longer word nor
// inside the locale's own translation of it (a table that keeps it, a pseudolocale that wraps it).
bool holdsWord(std::string text, const EnglishWord& word) {
    if (word.translated && !word.translated->empty())
        for (std::size_t at = text.find(*word.translated); at != std::string::npos;
             at = text.find(*word.translated, at))
            text.erase(at, word.translated->size());
    auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const std::string& english = word.english;
    for (std::size_t at = text.find(english); at != std::string::npos;
         at = text.find(english, at + 1)) {
        const std::size_t end = at + english.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])))
            return true;
    }
    return false;
}

struct Tally {
    int unintended = 0; // cut or clipped where the design does not cut
    int missingGlyphs = 0;
    int lowContrast = 0; // in the widgets' own colours
    int unlocalised = 0;
};

struct PictureChecks {
    const std::set<std::string, std::less<>>& own;
    const std::set<std::string, std::less<>>& data;
    const std::vector<EnglishWord>& english;
    ui::RGBA desktop;
};

template <class Writer>
void writeContrast(Writer& w, const ui::DisplayList& drawn, ui::RGBA desktop, Tally& tally) {
    w.array("lowContrast", [&] {
        for (const ui::LowContrast& low : ui::lowContrast(drawn, desktop)) {
            // A colour the snapshot gave (a list's colour) is the host app's choice, as its
            // titles are: reported, not held against the widgets.
            if (!low.givenColour) ++tally.lowContrast;
            w.object([&] {
                w.member("kind", ui::name(low.kind));
                w.member("what", low.what);
                w.member("ratio", std::round(low.ratio * 100) / 100);
                w.member("needed", low.needed);
                w.member("hostColour", low.givenColour);
            });
        }
    });
}

template <class Writer>
void writeUnlocalised(Writer& w, const ui::DisplayList& drawn, const PictureChecks& checks,
                      Tally& tally) {
    w.array("unlocalised", [&] {
        for (const ui::DisplayItem& item : drawn.items) {
            auto* text = std::get_if<ui::DrawText>(&item);
            if (!text || checks.data.contains(text->text)) continue;
            for (const EnglishWord& word : checks.english)
                if (holdsWord(text->text, word)) {
                    ++tally.unlocalised;
                    w.object([&] {
                        w.member("text", text->text);
                        w.member("english", word.english);
                    });
                    break;
                }
        }
    });
}

template <class Writer> void writeText(Writer& w, const ui::AuditedText& text, bool onPurpose) {
    w.object([&] {
        w.member("path", text.path);
        w.member("text", text.text);
        w.member("needed", text.needed);
        w.member("had", text.had);
        w.member("truncated", text.truncated);
        w.member("clipped", text.clipped);
        w.member("onPurpose", onPurpose);
        w.member("missingGlyphs", text.missingGlyphs);
        if (text.lines) w.member("lines", *text.lines);
    });
}

template <class Writer>
void writePicture(Writer& w, const std::string& locale, const platform::WidgetConfiguration& widget,
                  const ui::Environment& environment, const ui::WidgetPicture& picture,
                  const std::vector<ui::AuditedText>& found, const PictureChecks& checks,
                  Tally& tally) {
    w.object([&] {
        w.member("locale", locale);
        w.member("kind", widget.kind);
        w.member("family", ui::name(environment.widgetFamily));
        w.member("scheme", ui::name(environment.colorScheme));
        w.member("mode", ui::name(environment.widgetRenderingMode));
        int missing = 0;
        w.array("texts", [&] {
            for (const ui::AuditedText& text : found) {
                // A text that may shrink and is then cut, inside its frame, is cut as its view
                // says.
                const bool onPurpose = text.truncated && !text.clipped &&
                                       (!checks.own.contains(text.text) || text.scalesDown);
                if ((text.truncated || text.clipped) && !onPurpose) ++tally.unintended;
                missing += text.missingGlyphs;
                writeText(w, text, onPurpose);
            }
        });
        tally.missingGlyphs += missing;
        w.member("missingGlyphs", missing);
        writeContrast(w, picture.displayList, checks.desktop, tally);
        writeUnlocalised(w, picture.displayList, checks, tally);
    });
}

} // namespace

std::vector<std::string> localeList(std::string_view text) {
    std::vector<std::string> locales;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view name = text.substr(0, comma);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if (!name.empty()) locales.emplace_back(name);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return locales;
}

Exit runLayoutAudit(Context& context, const LayoutAuditOptions& options,
                    const WidgetContentMaker& contentOf) {
    const std::vector<std::string> locales =
        options.locales.empty() ? everyLocale() : options.locales;
    for (const std::string& locale : locales)
        if (!platform::Locality::knownLocale(locale)) {
            std::cerr << "error: render: --locales: not a known locale: " << locale
                      << "\nhint: --locales en_US,de_DE\n";
            return Exit::Usage;
        }
    // Each locale's pictures are laid out in its own direction, as its readers see them.
    auto environmentIn = [](const platform::Locality& locality, ui::WidgetFamily family,
                            ui::ColorScheme scheme, ui::WidgetRenderingMode mode) {
        return ui::environmentFor(family, scheme, mode,
                                  locality.rightToLeft ? ui::LayoutDirection::rightToLeft
                                                       : ui::LayoutDirection::leftToRight);
    };
    // What shows through a widget the host draws no background for: a desktop of the scheme's
    // own background colour.
    const ui::WidgetSettings settings;
    auto desktopOf = [&](ui::ColorScheme scheme) {
        return ui::Palette(scheme, settings.accentLight, settings.accentDark).background();
    };
    const auto data = dataTexts(*context.store);
    const std::string zone = context.locality.calendar->zone();
    Tally tally;
    // Every picture of one locale; false when a widget has no entry to draw.
    auto writeLocale = [&](auto& w, const std::string& locale) {
        const platform::Locality locality = platform::Locality::make(zone, locale);
        const larkspin::LarkspinMacWidgets bundle{*context.store, locality};
        const ui::WidgetRenderer renderer({}, locale);
        const auto own = ownWords(locality, *context.store);
        const std::vector<EnglishWord> english = englishWords(locale, locality);
        for (const platform::WidgetConfiguration& widget : bundle.body())
            for (ui::WidgetFamily family : widget.families)
                for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
                    const PictureChecks checks{own, data, english, desktopOf(scheme)};
                    for (ui::WidgetRenderingMode mode :
                         {ui::WidgetRenderingMode::fullColor, ui::WidgetRenderingMode::accented,
                          ui::WidgetRenderingMode::vibrant}) {
                        ui::NodePtr content = contentOf(widget, family, scheme);
                        if (!content) {
                            std::cerr << "error: render: " << widget.kind
                                      << " has no such entry in its timeline\n";
                            return false;
                        }
                        const ui::Environment environment =
                            environmentIn(locality, family, scheme, mode);
                        ui::WidgetPicture picture =
                            renderer.render(std::move(content), environment);
                        // Cuts and glyphs are the layout's, the same in every mode: told once.
                        const bool fullColour = mode == ui::WidgetRenderingMode::fullColor;
                        writePicture(w, locale, widget, environment, picture,
                                     fullColour ? renderer.auditTexts(picture)
                                                : std::vector<ui::AuditedText>{},
                                     checks, tally);
                    }
                }
        return true;
    };
    bool drawn = true;
    std::string report = jsonText([&](auto& w) {
        w.object([&] {
            w.key("locales").values(locales);
            w.array("pictures", [&] {
                for (const std::string& locale : locales)
                    if (drawn) drawn = writeLocale(w, locale);
            });
            w.member("unintendedCuts", tally.unintended);
            w.member("missingGlyphs", tally.missingGlyphs);
            w.member("lowContrast", tally.lowContrast);
            w.member("unlocalised", tally.unlocalised);
        });
    });
    if (!drawn) return Exit::Usage;
    std::cout << report << "\n";
    if (!options.strict || (tally.unintended == 0 && tally.missingGlyphs == 0 &&
                            tally.lowContrast == 0 && tally.unlocalised == 0))
        return Exit::Done;
    std::cerr << "error: render: " << tally.unintended
              << " texts cut that the design does not cut, " << tally.missingGlyphs
              << " characters no font has, " << tally.lowContrast
              << " texts or symbols in too little contrast, " << tally.unlocalised
              << " words left in English\n";
    return Exit::No;
}
