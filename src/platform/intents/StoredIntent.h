#pragma once
#include <map>
#include <string>

namespace platform {

// An intent's parameter values as the host keeps them with a button or a widget configuration:
// parameter name -> value as text (an entity by its id). A parameter without a value is absent.
using StoredParameters = std::map<std::string, std::string, std::less<>>;

// What the host keeps of an intent until it runs it: the intent's type name and its parameters.
// The runner rebuilds the intent from these, as the real host does after a tap.
struct StoredIntent {
    std::string type;
    StoredParameters parameters;

    friend bool operator==(const StoredIntent&, const StoredIntent&) = default;
};

} // namespace platform
