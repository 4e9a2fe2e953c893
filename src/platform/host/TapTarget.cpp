#include "platform/host/TapTarget.h"

namespace platform {

StoredIntent storedIntent(const ui::IntentReference& reference) {
    StoredIntent stored{reference.type, {}};
    for (const auto& [name, value] : reference.parameters)
        stored.parameters.insert_or_assign(name, value);
    return stored;
}

TapTarget TapTarget::button(const ui::IntentReference& reference) {
    return button(storedIntent(reference));
}

const char* name(TapOutcome outcome) {
    switch (outcome) {
    case TapOutcome::nothing:
        return "nothing";
    case TapOutcome::openedURL:
        return "openedURL";
    case TapOutcome::ranIntent:
        return "ranIntent";
    case TapOutcome::unknownIntent:
        return "unknownIntent";
    }
    return "nothing";
}

} // namespace platform
