/*
 * Hands each thread its own renderer per locale, made on first use and kept in thread-local
 * storage.
 */
#include "preview/ThreadRenderer.h"

#include <map>
#include <memory>
#include <string>

namespace serve {

const platform::ui::WidgetRenderer& threadRenderer(std::string_view locale) {
    // One locale in practice: the preview's own.
    thread_local std::map<std::string, std::unique_ptr<platform::ui::WidgetRenderer>, std::less<>>
        mine;
    // std::less<> lets the string_view be looked up without building a string. A string is built
    // only when the renderer is first made.
    auto found = mine.find(locale);
    if (found == mine.end())
        found = mine.emplace(std::string(locale), std::make_unique<platform::ui::WidgetRenderer>(
                                                      platform::ui::WidgetSettings{}, locale))
                    .first;
    return *found->second;
}

} // namespace serve
