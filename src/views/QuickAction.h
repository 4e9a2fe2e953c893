#pragma once
#include "timeline/LarkspinEntry.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace larkspin {

// The three things the Quick Actions widget opens the host app on. The declaration order is the
// order of the buttons.
enum class QuickAction { meeting, note, ramble };

namespace quickActions {
inline constexpr std::array<QuickAction, 3> allCases = {QuickAction::meeting, QuickAction::note,
                                                        QuickAction::ramble};
}

// The raw value: also the deep link's action ("meeting", "note", "ramble").
std::string_view rawValue(QuickAction action);
// Exactly the three raw values make an action; any other text makes none.
std::optional<QuickAction> quickActionFromRaw(std::string_view raw);
// The key of the host app's word for the caption.
std::string_view wordKey(QuickAction action);
// The English caption, also the key of the extension's own string table.
std::string_view english(QuickAction action);
// The built-in symbol drawn beside the caption.
std::string_view symbol(QuickAction action);
// The caption for an entry: the host app's word, else the translated English text.
std::string name(QuickAction action, const LarkspinEntry& entry);

} // namespace larkspin

// An action hashes as its raw value.
template <> struct std::hash<larkspin::QuickAction> {
    std::size_t operator()(larkspin::QuickAction action) const noexcept {
        return std::hash<std::string_view>{}(larkspin::rawValue(action));
    }
};
