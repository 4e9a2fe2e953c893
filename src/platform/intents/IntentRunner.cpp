#include "platform/intents/IntentRunner.h"

#include <algorithm>

namespace platform {

void IntentRunner::add(IntentType type) {
    std::lock_guard lock(mutex_);
    auto same = std::find_if(types_.begin(), types_.end(),
                             [&](const IntentType& known) { return known.name == type.name; });
    if (same != types_.end())
        *same = std::move(type);
    else
        types_.push_back(std::move(type));
}

std::optional<IntentType> IntentRunner::type(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const IntentType& known : types_)
        if (known.name == name) return known;
    return std::nullopt;
}

bool IntentRunner::knows(std::string_view name) const {
    return type(name).has_value();
}

std::vector<std::string> IntentRunner::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const IntentType& known : types_)
        names.push_back(known.name);
    return names;
}

std::optional<IntentResult> IntentRunner::run(const StoredIntent& intent) const {
    // A copy, so that perform() may itself use the runner (or the host) without deadlock.
    std::optional<IntentType> known = type(intent.type);
    if (!known || !known->perform) return std::nullopt;
    return known->perform(intent.parameters);
}

} // namespace platform
