#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// The intent an intent Button runs, as plain data: the intent's type name and its parameter values
// by name. The tree stays free of the intents themselves; the host rebuilds the intent from this
// when the button is tapped, as the platform rebuilds an intent from its stored parameters.
struct IntentReference {
    std::string type;
    std::vector<std::pair<std::string, std::string>> parameters;

    // The value of one parameter, or the empty text.
    const std::string& parameter(std::string_view name) const;

    friend bool operator==(const IntentReference&, const IntentReference&) = default;
};

} // namespace platform::ui
