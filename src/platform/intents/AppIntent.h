#pragma once
#include "platform/intents/StoredIntent.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What perform() hands back to the host: no value, no dialog, no view.
struct IntentResult {
    static IntentResult result() { return {}; }
};

// One parameter as the intent declares it to the host.
struct ParameterDeclaration {
    std::string name;  // the key of its value in StoredParameters
    std::string title; // shown to the user
};

// An intent type: made with no arguments (every parameter without a value) or with values, its
// static title and discoverable flag, its declared parameters, and its values for storing.
// perform() is not part of the requirement, because an intent's services (files, the widget
// center) are injected where its type is registered with the runner (IntentRunner.h).
template <class I>
concept AppIntent = std::default_initializable<I> && requires(const I& intent) {
    { I::typeName } -> std::convertible_to<std::string_view>;
    { I::title } -> std::convertible_to<std::string_view>;
    { I::isDiscoverable } -> std::convertible_to<bool>;
    { I::parameters() } -> std::convertible_to<std::vector<ParameterDeclaration>>;
    { intent.parameterValues() } -> std::convertible_to<StoredParameters>;
};

// An intent that rebuilds itself from stored values alone (no entity to look up).
template <class I>
concept SelfContainedIntent = AppIntent<I> && requires(const StoredParameters& values) {
    { I::fromParameters(values) } -> std::same_as<I>;
};

// The stored form of an intent, as a button keeps it.
template <AppIntent I> StoredIntent storedIntent(const I& intent) {
    return StoredIntent{std::string(I::typeName), intent.parameterValues()};
}

} // namespace platform
