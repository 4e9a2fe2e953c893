#pragma once
#include "platform/intents/StoredIntent.h"
#include "platform/ui/tree/IntentReference.h"

#include <optional>
#include <string>

namespace platform {

// What a tap on a widget hit, as the renderer reports it: a Link or the widget URL opens `url`;
// an intent Button runs `intent`. Neither: the tap does nothing.
struct TapTarget {
    std::optional<std::string> url;
    std::optional<StoredIntent> intent;

    static TapTarget link(std::string url) { return TapTarget{std::move(url), std::nullopt}; }
    static TapTarget button(StoredIntent intent) {
        return TapTarget{std::nullopt, std::move(intent)};
    }
    static TapTarget button(const ui::IntentReference& reference);
};

enum class TapOutcome {
    nothing,       // no target
    openedURL,     // handed to the URL opener
    ranIntent,     // the intent was rebuilt and performed
    unknownIntent, // no intent type of that name is registered
};

const char* name(TapOutcome);

// The stored form of a button's intent in the view tree.
StoredIntent storedIntent(const ui::IntentReference& reference);

} // namespace platform
