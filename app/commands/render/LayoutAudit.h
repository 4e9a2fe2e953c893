#pragma once
#include "Context.h"
#include "Exit.h"
#include "platform/host/WidgetConfiguration.h"
#include "platform/ui/tree/Node.h"

#include <functional>
#include <string>
#include <vector>

// What `render --all --audit` is asked: the locales to draw in (none: English and every locale
// the bundle has a table for) and whether unintended cuts and missing glyphs make it fail.
struct LayoutAuditOptions {
    std::vector<std::string> locales;
    bool strict = false;
};

// The content a widget shows at a family and appearance, as `render` builds it (none when the
// timeline has no such entry).
using WidgetContentMaker = std::function<platform::ui::NodePtr(
    const platform::WidgetConfiguration&, platform::ui::WidgetFamily, platform::ui::ColorScheme)>;

// Lays out every widget at every family in light and dark in each locale and prints, per
// picture, the texts that were truncated or clipped and the characters no font has, as JSON.
// Exit::No when strict and something was cut that the design does not cut on purpose, or a glyph
// is missing.
Exit runLayoutAudit(Context& context, const LayoutAuditOptions& options,
                    const WidgetContentMaker& contentOf);

// "de_DE,ja_JP" -> {"de_DE", "ja_JP"}; blanks around the names are dropped.
std::vector<std::string> localeList(std::string_view text);
