/*
 * Stacks widgets inside a scroll view's inner container and sizes that container to the stack.
 * Changes of items, margin, gravity, direction or view size lead to doLayout, which works out the
 * positions afresh from items_. That vector keeps the order as plain pointers while the inner
 * container holds the same widgets as children, so adding and removing must change both. A child
 * that arrives through addChild is not in items_ and is left where it is.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

ListView* ListView::create() {
    auto* view = new ListView();
    view->init();
    view->autorelease();
    return view;
}

bool ListView::init() {
    ScrollView::init();
    setDirection(Direction::VERTICAL);
    return true;
}

// The list holds a reference to the model without showing it. With no model set, the default-item
// calls do nothing.
void ListView::setItemModel(Widget* model) { model_ = model; }

void ListView::pushBackDefaultItem() {
    if (model_) pushBackCustomItem(model_->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
    if (model_) insertCustomItem(model_->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<ssize_t>(items_.size())); }

// A null item, or one that already has a parent, is ignored. The index is clamped: with 3 items,
// -1 inserts at the front and 99 at the end.
void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item || item->getParent()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(items_.size()));
    items_.insert(items_.begin() + index, item);
    ScrollView::addChild(item);
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    // The pointer leaves items_ first, since removal may free the widget. Naming ScrollView
    // bypasses this class's own removeChild, which would search and lay out a second time.
    items_.erase(items_.begin() + index);
    ScrollView::removeChild(item, true);
    doLayout();
}

// On an empty list the index is -1, for which getItem gives null and nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(items_.size()) - 1); }

// Children that are not items go too, because the whole inner container is emptied.
void ListView::removeAllItems() {
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(true);
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto found = std::find(items_.begin(), items_.end(), child);
    if (found != items_.end()) {
        items_.erase(found);
        ScrollView::removeChild(child, cleanup);
        doLayout();
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : found - items_.begin();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

// NONE and BOTH become vertical, as a list runs along one axis. A centred gravity is turned to
// match the new axis; the other gravities stay, and doLayout centres those that do not fit the
// axis.
void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    if (gravity_ == Gravity::CENTER_HORIZONTAL && direction == Direction::HORIZONTAL) gravity_ = Gravity::CENTER_VERTICAL;
    if (gravity_ == Gravity::CENTER_VERTICAL && direction != Direction::HORIZONTAL) gravity_ = Gravity::CENTER_HORIZONTAL;
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    if (!getInnerContainer()) return;
    bool vertical = getDirection() != Direction::HORIZONTAL;
    const Size& view = getContentSize();
    // Total length along the list, each item taking its scaled box.
    float length = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size& s = items_[i]->getContentSize();
        length += vertical ? s.height * items_[i]->getScaleY() : s.width * items_[i]->getScaleX();
        if (i + 1 < items_.size()) length += margin_;
    }
    // Must be read before the container is resized below. The half point absorbs rounding, so a
    // list resting at its start still counts as there.
    bool wasAtStart = !laidOut_ || (vertical ? getInnerContainerPosition().y + getInnerContainerSize().height <= view.height + 0.5f
                                             : getInnerContainerPosition().x >= -0.5f);
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    const Size& inner = getInnerContainerSize();
    // The container may be longer than the stack, so a short vertical list starts from its top
    // edge. With view height 100, two items 40 high, margin 10 and anchors at 0.5, the length is
    // 90, the container stays 100, and the items land at y 80 and 30.
    float cursor = vertical ? inner.height : 0;
    for (Widget* item : items_) {
        const Size& s = item->getContentSize();
        float w = s.width * item->getScaleX(), h = s.height * item->getScaleY();
        const Vec2& a = item->getAnchorPoint();
        float x = 0, y = 0;
        if (vertical) {
            y = cursor - h + a.y * h;
            cursor -= h + margin_;
            // Positions refer to the item's anchor point. For width 200 and an item 50 wide
            // anchored at 0.5, LEFT gives 25, RIGHT 175 and the centre 100.
            switch (gravity_) {
                case Gravity::LEFT: x = a.x * w; break;
                case Gravity::RIGHT: x = inner.width - (1 - a.x) * w; break;
                default: x = inner.width / 2 + (a.x - 0.5f) * w; break;
            }
        } else {
            x = cursor + a.x * w;
            cursor += w + margin_;
            switch (gravity_) {
                case Gravity::BOTTOM: y = a.y * h; break;
                case Gravity::TOP: y = inner.height - (1 - a.y) * h; break;
                default: y = inner.height / 2 + (a.y - 0.5f) * h; break;
            }
        }
        item->setPosition(x, y);
    }
    if (wasAtStart) {
        if (vertical) {
            jumpToTop();
        } else {
            jumpToLeft();
        }
    }
    laidOut_ = true;
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* model) {
    const auto* list = dynamic_cast<const ListView*>(model);
    if (!list) {
        ScrollView::copySpecialProperties(model);
        return;
    }
    // Items are cloned as items (not as loose children) so that the copy stacks them too.
    Layout::copySpecialProperties(model);
    setDirection(list->getDirection());
    setBounceEnabled(list->isBounceEnabled());
    setScrollBarEnabled(list->isScrollBarEnabled());
    // Set before the items, because each pushBackCustomItem lays out with these values. The model
    // is shared with the original, not cloned.
    margin_ = list->margin_;
    gravity_ = list->gravity_;
    model_ = list->model_;
    for (Widget* item : list->items_) pushBackCustomItem(item->clone());
}

}  // namespace engine::ui
