/*
 * Makes the plain nodes and sprites of a layout and deep-copies node trees. cloneLayoutNode
 * chooses how to copy by the node's type, then adds the shared properties, the action tag and the
 * children; copyChildren calls back into it for each child, so the recursion walks the whole
 * subtree. Widgets leave this path at once and copy themselves through clone().
 */
#include "engine/ui/LayoutNodes.h"

#include <typeinfo>

#include "engine/scene/Label.h"

namespace engine::ui {
namespace {

// The node comes back autoreleased, so the caller must add it to a parent or retain it to keep it.
template <typename T>
T* make() {
    auto* node = new T();
    node->init();
    node->autorelease();
    return node;
}

void copySprite(const Sprite& from, Sprite& to) {
    if (from.getSourceKind() == Sprite::SourceKind::FILE) to.setTexture(from.getSourceName());
    if (from.getSourceKind() == Sprite::SourceKind::FRAME) to.setSpriteFrame(from.getSourceName());
    to.setFlippedX(from.isFlippedX());
    to.setFlippedY(from.isFlippedY());
}

// A child that cannot be copied is dropped along with everything below it. The z-order is passed
// here because copyNodeProperties does not carry it.
void copyChildren(const Node& from, Node& to) {
    for (Node* child : from.getChildren()) {
        if (Node* copy = cloneLayoutNode(*child)) to.addChild(copy, child->getLocalZOrder());
    }
}

}  // namespace

LayoutNode* LayoutNode::create() { return make<LayoutNode>(); }
LayoutSprite* LayoutSprite::create() { return make<LayoutSprite>(); }

void copyNodeProperties(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setColor(from.getColor());
    to.setOpacity(from.getOpacity());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
}

Node* cloneLayoutNode(const Node& node) {
    if (const auto* widget = dynamic_cast<const Widget*>(&node)) return widget->clone();
    Node* copy = nullptr;
    // typeid matches the exact class, so a subclass of Sprite or Node ends in nullptr instead of a
    // copy reduced to its base class.
    const std::type_info& kind = typeid(node);
    if (kind == typeid(LayoutSprite) || kind == typeid(Sprite)) {
        Sprite* sprite = kind == typeid(LayoutSprite) ? static_cast<Sprite*>(LayoutSprite::create()) : Sprite::create();
        copySprite(static_cast<const Sprite&>(node), *sprite);
        copy = sprite;
    } else if (kind == typeid(LayoutNode)) {
        copy = LayoutNode::create();
    } else if (kind == typeid(Node)) {
        copy = Node::create();
    } else if (kind == typeid(Label)) {
        const auto& from = static_cast<const Label&>(node);
        Label* label = Label::createWithSystemFont(from.getString(), from.getSystemFontName(), from.getSystemFontSize(),
                                                   from.getDimensions(), from.getHorizontalAlignment(),
                                                   from.getVerticalAlignment());
        label->setTextColor(from.getTextColor());
        copy = label;
    } else {
        return nullptr;
    }
    // This comes after the picture or text is set, so that the original's content size and colour
    // have the last word.
    copyNodeProperties(node, *copy);
    auto* target = dynamic_cast<TimelineTarget*>(copy);
    const auto* source = dynamic_cast<const TimelineTarget*>(&node);
    if (target && source) target->setActionTag(source->getActionTag());
    copyChildren(node, *copy);
    return copy;
}

}  // namespace engine::ui
