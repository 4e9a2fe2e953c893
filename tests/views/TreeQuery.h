#pragma once
// Structural queries over a view tree, so that tests state what a tree holds without spelling out
// every node.
#include "JsonQuery.h"
#include "platform/ui/tree/Node.h"
#include "platform/ui/tree/TreeJson.h"
#include "platform/ui/tree/View.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin::testing {

using platform::ui::Node;

// Every node under `root` (itself included), depth first, children in order, with the views of
// backgrounds and overlays after the node that holds them.
inline void walk(const Node& root, const std::function<void(const Node&)>& visit) {
    visit(root);
    for (const auto& modifier : root.modifiers) {
        if (auto* overlay = std::get_if<platform::ui::Overlay>(&modifier))
            walk(*overlay->view, visit);
        if (auto* background = std::get_if<platform::ui::Background>(&modifier))
            walk(*background->view, visit);
    }
    for (const auto& child : root.children)
        walk(*child, visit);
}

inline std::vector<const Node*> nodesWhere(const Node& root,
                                           const std::function<bool(const Node&)>& keep) {
    std::vector<const Node*> found;
    walk(root, [&](const Node& node) {
        if (keep(node)) found.push_back(&node);
    });
    return found;
}

inline std::vector<const Node*> components(const Node& root, std::string_view type) {
    return nodesWhere(root, [&](const Node& node) { return node.component == type; });
}

inline std::vector<const Node*> views(const Node& root, std::string_view name) {
    return nodesWhere(root, [&](const Node& node) { return node.viewName() == name; });
}

// The shown texts of every Text under `root`, in order.
inline std::vector<std::string> texts(const Node& root) {
    std::vector<std::string> shown;
    walk(root, [&](const Node& node) {
        if (auto* text = node.as<platform::ui::TextValues>()) shown.push_back(text->text);
    });
    return shown;
}

// The first Text showing exactly `shown`, or null.
inline const Node* textNode(const Node& root, std::string_view shown) {
    const Node* found = nullptr;
    walk(root, [&](const Node& node) {
        auto* text = node.as<platform::ui::TextValues>();
        if (!found && text && text->text == shown) found = &node;
    });
    return found;
}

inline JsonQuery json(const Node& node) {
    return JsonQuery::parse(platform::ui::treeJson(node));
}
inline JsonQuery json(const platform::ui::View& view) {
    return json(*view.node());
}

// The modifiers of a node as JSON, in order.
inline JsonQuery modifiers(const Node& node) {
    return json(node)["modifiers"];
}

} // namespace larkspin::testing
