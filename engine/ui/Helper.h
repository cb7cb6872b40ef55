#pragma once
// Finding widgets and nodes by name or tag anywhere below a root (the root itself included),
// depth first in drawing order.
#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
    // Any node, including widgets below plain nodes.
    static Node* seekByName(Node* root, const std::string& name);
    static Node* seekByTag(Node* root, int tag);
    // The first widget named so below any node (dialog roots are often plain nodes).
    static Widget* seekWidgetByName(Node* root, const std::string& name);
};

}  // namespace engine::ui
