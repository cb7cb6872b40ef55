/*
 * Turns one touch at a time into selecting and activating menu items. The listener made in
 * initWithArray() feeds the touch handlers, which share selectedItem_ and tracking_: a claimed
 * touch sets tracking_, moves change the selection, and the end or a cancel clears both. Hit tests
 * run over the child list, so the order of the items decides which of two overlapping ones wins.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    // The menu's origin sits at the centre of the visible area, so item positions are offsets
    // from the centre.
    setContentSize(visible);
    // A layer's position places its bottom left corner, so with a visible area of 960 x 640 at
    // origin (0, 0) the menu sits at (480, 320) and an item at (0, 0) is centred on screen.
    setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    int z = 0;
    for (MenuItem* item : items) {
        if (item) {
            // Rising z keeps the given order; a null entry uses up no z value.
            addChild(item, z++);
        }
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers capture a raw this. That holds because cleanup() and the node's destructor both
    // remove the listeners registered for this target.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Children are sorted back to front, so walking in reverse finds the topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second is refused, so it cannot change the selection under the
    // first.
    if (tracking_ || !enabled_ || !isVisibleInTree()) {
        return false;
    }
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) {
        return false;
    }
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = current;
    if (selectedItem_) {
        selectedItem_->selected();
    }
}

void Menu::onTouchEnded() {
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    // Both fields are reset before the callback runs. If it removes the menu, onExit() then finds
    // no tracked touch and does not unselect the item again.
    tracking_ = false;
    if (MenuItem* item = selectedItem_) {
        RefPtr<MenuItem> keepItem(item);
        selectedItem_ = nullptr;
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled() {
    tracking_ = false;
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_ = nullptr;
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // selectedItem_ holds no reference of its own, so it must be dropped before the child may be
    // destroyed.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Ends a touch still in progress, so the item is not left pressed when the menu enters again.
    if (tracking_) {
        onTouchCancelled();
    }
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Two items 40 high with padding
    // 5 give 85 in total, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - childHeight / 2.0f);
        y -= childHeight + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Works like the column, but from left to right: widths 100 and 60 with padding 10 give 170,
    // with centres at -35 and 55.
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth / 2.0f, 0.0f);
        x += childWidth + padding;
    }
}

}  // namespace engine
