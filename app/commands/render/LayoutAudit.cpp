#include "LayoutAudit.h"

#include "EntryJson.h"
#include "bundle/LarkspinMacWidgets.h"
#include "platform/foundation/BundleLocalizations.h"
#include "platform/foundation/PoCatalog.h"
#include "platform/ui/render/WidgetRenderer.h"

#include <iostream>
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
std::set<std::string, std::less<>> ownWords(const platform::Region& region,
                                            const larkspin::WidgetStore& store) {
    std::set<std::string, std::less<>> words;
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        for (auto& [english, translated] : platform::parsePo(table.po).texts)
            words.insert(region.L(english));
    if (auto snapshot = store.snapshot())
        for (auto& [key, word] : snapshot->words)
            words.emplace(word);
    return words;
}

struct Tally {
    int unintended = 0; // cut or clipped where the design does not cut
    int missingGlyphs = 0;
};

Json textJson(const ui::AuditedText& text, bool onPurpose) {
    Json json{{"path", text.path},           {"text", text.text},
              {"needed", text.needed},       {"had", text.had},
              {"truncated", text.truncated}, {"clipped", text.clipped},
              {"onPurpose", onPurpose},      {"missingGlyphs", text.missingGlyphs}};
    if (text.lines) json["lines"] = *text.lines;
    return json;
}

Json pictureJson(const std::string& locale, const platform::WidgetConfiguration& widget,
                 ui::WidgetFamily family, ui::ColorScheme scheme,
                 const std::vector<ui::AuditedText>& found,
                 const std::set<std::string, std::less<>>& own, Tally& tally) {
    Json texts = Json::array();
    int missing = 0;
    for (const ui::AuditedText& text : found) {
        const bool onPurpose = text.truncated && !text.clipped && !own.contains(text.text);
        if ((text.truncated || text.clipped) && !onPurpose) ++tally.unintended;
        missing += text.missingGlyphs;
        texts.push_back(textJson(text, onPurpose));
    }
    tally.missingGlyphs += missing;
    return Json{{"locale", locale},           {"kind", widget.kind}, {"family", ui::name(family)},
                {"scheme", ui::name(scheme)}, {"texts", texts},      {"missingGlyphs", missing}};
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
        if (!platform::Region::knownLocale(locale)) {
            std::cerr << "error: render: --locales: not a known locale: " << locale
                      << "\nhint: --locales en_US,de_DE\n";
            return Exit::Usage;
        }
    // Each locale's pictures are laid out in its own direction, as its readers see them.
    auto environmentIn = [](const platform::Region& region, ui::WidgetFamily family,
                            ui::ColorScheme scheme) {
        return ui::environmentFor(family, scheme, ui::WidgetRenderingMode::fullColor,
                                  region.rightToLeft ? ui::LayoutDirection::rightToLeft
                                                     : ui::LayoutDirection::leftToRight);
    };
    const std::string zone = context.region.calendar->zone();
    Tally tally;
    Json pictures = Json::array();
    for (const std::string& locale : locales) {
        const platform::Region region = platform::Region::make(zone, locale);
        const larkspin::LarkspinMacWidgets bundle{*context.store, region};
        const ui::WidgetRenderer renderer({}, locale);
        const auto own = ownWords(region, *context.store);
        for (const platform::WidgetConfiguration& widget : bundle.body())
            for (ui::WidgetFamily family : widget.families)
                for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
                    ui::NodePtr content = contentOf(widget, family, scheme);
                    if (!content) {
                        std::cerr << "error: render: " << widget.kind
                                  << " has no such entry in its timeline\n";
                        return Exit::Usage;
                    }
                    ui::WidgetPicture picture =
                        renderer.render(std::move(content), environmentIn(region, family, scheme));
                    pictures.push_back(pictureJson(locale, widget, family, scheme,
                                                   renderer.auditTexts(picture), own, tally));
                }
    }
    Json report{{"locales", locales},
                {"pictures", pictures},
                {"unintendedCuts", tally.unintended},
                {"missingGlyphs", tally.missingGlyphs}};
    std::cout << dumped(report) << "\n";
    if (!options.strict || (tally.unintended == 0 && tally.missingGlyphs == 0)) return Exit::Done;
    std::cerr << "error: render: " << tally.unintended
              << " texts cut that the design does not cut, " << tally.missingGlyphs
              << " characters no font has\n";
    return Exit::No;
}
