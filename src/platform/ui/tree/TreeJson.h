#pragma once
#include "platform/ui/tree/Node.h"

#include <string>

namespace platform::ui {

// The tree as JSON: each node is {"view": NAME, "component"?: TYPE, ...its own values,
// "modifiers": [{"name": NAME, ...values}, ...], "children": [...]}. Every value the tree holds
// is written, so that the dump says all that layout and drawing will use. An infinite length is
// written as the text "infinity"; a length left to the platform as null.
std::string treeJson(const Node& root, bool pretty = false);

} // namespace platform::ui
