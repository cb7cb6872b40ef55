#pragma once
// A layer of menu items with one swallowing touch listener: a touch that begins on an enabled,
// visible item is claimed and selects it; moving over another item selects that one instead;
// releasing activates the item under the finger; cancelling just unselects.
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    // Null entries are skipped, so the list may end with nullptr in the usual style.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray(std::vector<MenuItem*>{first, toItem(rest)...});
    }
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Lay the items out in a centred column or row.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    MenuItem* getSelectedItem() const { return selectedItem_; }

private:
    static MenuItem* toItem(MenuItem* item) { return item; }
    static MenuItem* toItem(std::nullptr_t) { return nullptr; }

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded();
    void onTouchCancelled();
    MenuItem* itemForTouch(Touch* touch) const;

    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
