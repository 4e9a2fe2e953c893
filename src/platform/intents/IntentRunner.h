#pragma once
#include "platform/intents/AppIntent.h"
#include "platform/intents/StoredIntent.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An intent type as the runner knows it: its name, static settings, parameters, and how to
// rebuild an intent of the type from stored values and perform it once.
struct IntentType {
    std::string name;
    std::string title;
    bool isDiscoverable = true;
    std::vector<ParameterDeclaration> parameters;
    std::function<IntentResult(const StoredParameters&)> perform;
};

// Registers `I` with the way to rebuild it (`make(values) -> I`) and to perform it
// (`perform(const I&) -> IntentResult`); both carry whatever services the intent needs.
template <AppIntent I, class Make, class Perform>
IntentType intentType(Make make, Perform perform) {
    return IntentType{std::string(I::typeName), std::string(I::title), I::isDiscoverable,
                      I::parameters(),
                      [make = std::move(make), perform = std::move(perform)](
                          const StoredParameters& values) -> IntentResult {
                          const I intent = make(values);
                          return perform(intent);
                      }};
}

// The same for an intent that rebuilds itself with I::fromParameters.
template <SelfContainedIntent I, class Perform> IntentType intentType(Perform perform) {
    return intentType<I>([](const StoredParameters& values) { return I::fromParameters(values); },
                         std::move(perform));
}

// The registry of intent types by name, and the runner that performs a stored intent: it rebuilds
// the intent from its stored type and values and runs perform() once, as the host does for a tap.
// Safe to use from several threads; perform() runs without the registry's lock held.
class IntentRunner {
public:
    // Adds a type, or replaces the one of the same name.
    void add(IntentType type);
    bool knows(std::string_view name) const;
    std::optional<IntentType> type(std::string_view name) const;
    std::vector<std::string> names() const;

    // Performs the stored intent; none when its type is not registered.
    std::optional<IntentResult> run(const StoredIntent& intent) const;

private:
    mutable std::mutex mutex_;
    std::vector<IntentType> types_;
};

} // namespace platform
