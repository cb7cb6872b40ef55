/*
 * Finds a node in a tree by name or tag, with variants that accept only widgets.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// Searches depth first, testing root itself before its children, so of several matches the first
// in tree order wins. A null root gives null.
template <typename Match>
Node* seek(Node* root, const Match& match) {
    if (!root) return nullptr;
    if (match(*root)) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = seek(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    // The cast selects the Node overload; without it this method would call itself forever.
    return seekWidgetByName(static_cast<Node*>(root), name);
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    // The cast holds because the match has already checked the type, which also makes the search
    // pass over plain nodes of the same name.
    return static_cast<Widget*>(
        seek(root, [&](Node& n) { return n.getName() == name && dynamic_cast<Widget*>(&n) != nullptr; }));
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return static_cast<Widget*>(seek(root, [&](Node& n) { return n.getTag() == tag && dynamic_cast<Widget*>(&n) != nullptr; }));
}

Node* Helper::seekByName(Node* root, const std::string& name) {
    return seek(root, [&](Node& n) { return n.getName() == name; });
}

Node* Helper::seekByTag(Node* root, int tag) {
    return seek(root, [&](Node& n) { return n.getTag() == tag; });
}

}  // namespace engine::ui
