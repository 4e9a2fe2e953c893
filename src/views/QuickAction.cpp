#include "views/QuickAction.h"

namespace larkspin {

namespace {

struct Row {
    std::string_view raw;
    std::string_view word;
    std::string_view english;
    std::string_view symbol;
};

const Row& row(QuickAction action) {
    static constexpr std::array<Row, 3> rows = {{
        {"meeting", "newMeeting", "New Meeting", "mic"},
        {"note", "newNote", "New Note", "square.and.pencil"},
        {"ramble", "ramble", "Ramble", "waveform"},
    }};
    return rows[static_cast<std::size_t>(action)];
}

} // namespace

std::string_view rawValue(QuickAction action) {
    return row(action).raw;
}
std::string_view wordKey(QuickAction action) {
    return row(action).word;
}
std::string_view english(QuickAction action) {
    return row(action).english;
}
std::string_view symbol(QuickAction action) {
    return row(action).symbol;
}

std::optional<QuickAction> quickActionFromRaw(std::string_view raw) {
    for (QuickAction action : quickActions::allCases)
        if (rawValue(action) == raw) return action;
    return std::nullopt;
}

std::string name(QuickAction action, const LarkspinEntry& entry) {
    return entry.say(wordKey(action), entry.locality.L(english(action)));
}

} // namespace larkspin
