/*
 * Answers questions about live nodes by walking the tree and testing each node's run-time type. A
 * search by name collects matches in the order they are drawn, so the frontmost match is simply
 * the last one. Nothing is cached, and the node pointers handed out are plain ones that do not
 * keep their nodes alive.
 */
#include "apps/tavuan/SceneQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/render/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace runner {
namespace {

// Drawing order: children below zero, the node, the rest.
void collectShown(engine::Node* node, const std::string& name, std::vector<engine::Node*>& found) {
    // A hidden node ends the walk for its whole subtree, so deeper nodes need no check of their
    // ancestors.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // With children at z -1, 0 and 2 the order is the first child, the node, then the other two.
    // The loop stops at the first child not below zero, so it relies on getChildren being sorted
    // by z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectShown(children[i], name, found);
    if (node->getName() == name) found.push_back(node);
    for (; i < children.size(); ++i) collectShown(children[i], name, found);
}

}  // namespace

engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

std::vector<engine::Node*> visibleNodesNamed(engine::Node* root, const std::string& name) {
    std::vector<engine::Node*> found;
    // collectShown looks only downwards from root; isVisibleInTree covers the ancestors above it.
    if (root != nullptr && root->isVisibleInTree()) collectShown(root, name, found);
    return found;
}

engine::Node* frontmostVisibleNode(engine::Node* root, const std::string& name) {
    std::vector<engine::Node*> found = visibleNodesNamed(root, name);
    return found.empty() ? nullptr : found.back();
}

// The first matching type decides. An empty string is still a result here, unlike in nodePicture,
// where an empty name counts as nothing.
std::optional<std::string> nodeText(const engine::Node& node) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
    if (auto* text = dynamic_cast<const engine::ui::Text*>(&node)) return text->getString();
    if (auto* atlas = dynamic_cast<const engine::ui::TextAtlas*>(&node)) return atlas->getString();
    if (auto* digits = dynamic_cast<const engine::LabelAtlas*>(&node)) return digits->getString();
    if (auto* button = dynamic_cast<const engine::ui::Button*>(&node)) return button->getTitleText();
    return std::nullopt;
}

std::optional<std::string> nodePicture(const engine::Node& node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (!sprite->getSpriteFrameName().empty()) return sprite->getSpriteFrameName();
        if (!sprite->getTextureFileName().empty()) return sprite->getTextureFileName();
    }
    if (auto* image = dynamic_cast<const engine::ui::ImageView*>(&node)) {
        if (!image->getImage().empty()) return image->getImage().name;
    }
    if (auto* button = dynamic_cast<const engine::ui::Button*>(&node)) {
        if (!button->getNormalImage().empty()) return button->getNormalImage().name;
    }
    return std::nullopt;
}

engine::Rect screenRect(const engine::Node& node) { return node.getWorldBoundingBox(); }

std::string nodeKind(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    // "engine::ui::Button" becomes "Button"; a name without a scope stays whole.
    const size_t lastScope = kind.rfind("::");
    return lastScope == std::string::npos ? kind : kind.substr(lastScope + 2);
}

std::string sceneLabel(const engine::Node& scene) {
    if (!scene.getName().empty()) return scene.getName();
    // Only direct children are tried, in order; names deeper in the tree do not count.
    for (const engine::Node* child : scene.getChildren()) {
        if (!child->getName().empty()) return child->getName();
    }
    return nodeKind(scene);
}

}  // namespace runner
