#pragma once
#include "cli/Context.h"
#include "cli/Exit.h"
#include "platform/host/WidgetConfiguration.h"
#include "platform/ui/tree/Node.h"

#include <functional>
#include <string>
#include <vector>

// What `render --all --audit` is asked: the locales to draw in (none: English and every locale
// the bundle has a table for) and whether what it finds makes it fail.
struct LayoutAuditOptions {
    std::vector<std::string> locales;
    bool strict = false;
};

// The content a widget shows at a family and appearance, as `render` builds it (none when the
// timeline has no such entry).
using WidgetContentMaker = std::function<platform::ui::NodePtr(
    const platform::WidgetConfiguration&, platform::ui::WidgetFamily, platform::ui::ColorScheme)>;

// Draws every widget at every family in light and dark, in full colour, accented and vibrant, in
// each locale and prints, per picture, as JSON: the texts that were truncated or clipped and the
// characters no font has (in full colour: the layout is the same in every mode); the texts,
// symbols and outlines in too little contrast with what is drawn behind them; and, in a locale
// that is not English, the widgets' own words that came out in English. Exit::No when strict and
// something was cut that the design does not cut on purpose, a glyph is missing, a contrast in the
// widgets' own colours falls short or a word is left in English.
Exit runLayoutAudit(Context& context, const LayoutAuditOptions& options,
                    const WidgetContentMaker& contentOf);

// "de_DE,ja_JP" -> {"de_DE", "ja_JP"}; blanks around the names are dropped.
std::vector<std::string> localeList(std::string_view text);
