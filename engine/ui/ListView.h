#pragma once
// A scroll view that stacks its items: top to bottom (vertical) or left to right (horizontal),
// with a margin between items and a gravity across the list. The layout is redone at once when
// items change; the first item starts at the top (or left) end.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    // The model is cloned by pushBackDefaultItem / insertDefaultItem.
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();

    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    void setDirection(Direction direction);

    // Lays the items out again (after a change of an item's size, for instance).
    void doLayout();
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }
    void refreshView() { doLayout(); }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::vector<Widget*> items_;  // children of the inner container, in list order
    RefPtr<Widget> model_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    bool laidOut_ = false;
};

}  // namespace engine::ui
