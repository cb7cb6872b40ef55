/*
 * Drives a menu of clickable items with simulated touches and checks selection, zoom, activation
 * and which touches the menu keeps for itself. The fixture puts one item in a running scene, and
 * its callback appends the sender to a shared list that the tests read after each touch sequence.
 * Touches go straight to the dispatcher at scene positions, while zooming needs frames to be
 * stepped between the touches and the checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DirectorFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;
using Phase = EventTouch::EventCode;

// The menu sits at the centre (640, 360); the item is 100 x 40 around (640 + 200, 360).
class TouchMenuTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        director()->stepFrames(1);
        item = MenuItem::create([this](Ref* sender) { activations.push_back(sender); });
        item->setContentSize({100, 40});
        item->setPosition(200, 0);
        menu = Menu::create(item, nullptr);
        scene->addChild(menu);
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    // The touch id is fixed at 1, so a BEGAN and the phases sent after it count as one finger.
    void touch(Phase phase, Vec2 at) { dispatcher()->dispatchTouch(phase, 1, at); }

    RefPtr<Scene> scene;
    MenuItem* item = nullptr;
    Menu* menu = nullptr;
    std::vector<Ref*> activations;
    const Vec2 onItem{840, 370};
    const Vec2 offItem{100, 100};
};

TEST_F(TouchMenuTest, PressZoomsToOnePointOneAndReleaseActivates) {
    touch(Phase::BEGAN, onItem);
    EXPECT_TRUE(item->isSelected());
    // Six frames give half of the growth, 1 + 0.1 x 6/12 = 1.05, and twelve give the full 1.1.
    director()->stepFrames(6);
    EXPECT_NEAR(item->getScale(), 1.05f, 1e-3);
    director()->stepFrames(6);
    EXPECT_FLOAT_EQ(item->getScale(), 1.1f);
    EXPECT_TRUE(activations.empty());
    touch(Phase::ENDED, onItem);
    EXPECT_EQ(activations, std::vector<Ref*>{item});
    EXPECT_FALSE(item->isSelected());
    director()->stepFrames(12);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(TouchMenuTest, SlidingOffAndReleasingDoesNotActivate) {
    touch(Phase::BEGAN, onItem);
    touch(Phase::MOVED, offItem);
    EXPECT_FALSE(item->isSelected());
    touch(Phase::ENDED, offItem);
    EXPECT_TRUE(activations.empty());
    touch(Phase::BEGAN, onItem);
    // A cancelled touch must not activate even though it ends on the item.
    touch(Phase::CANCELLED, onItem);
    EXPECT_TRUE(activations.empty());
    director()->stepFrames(12);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(TouchMenuTest, DisabledHiddenOrMissedItemsDoNotClaimSoTouchesPassBelow) {
    int below = 0;
    Layer* under = Layer::create();
    // Order -1 puts this layer behind the menu, so its listener is asked after the menu has had
    // its chance to claim the touch.
    scene->addChild(under, -1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        // Declining keeps the later phases away, so the counter rises by one for a press that gets
        // through.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    const struct {
        const char* name;
        std::function<void()> setup;
        Vec2 at;
        bool claimed;
    } cases[] = {
        {"hit", [] {}, onItem, true},
        {"miss", [] {}, offItem, false},
        {"item disabled", [this] { item->setEnabled(false); }, onItem, false},
        {"item hidden", [this] { item->setVisible(false); }, onItem, false},
        {"menu disabled", [this] { menu->setEnabled(false); }, onItem, false},
    };
    for (const auto& c : cases) {
        // Undo what the previous case switched off, so that each case differs from the plain hit
        // by its own setup alone.
        item->setEnabled(true);
        item->setVisible(true);
        menu->setEnabled(true);
        c.setup();
        int belowBefore = below;
        touch(Phase::BEGAN, c.at);
        touch(Phase::ENDED, c.at);
        // An unchanged counter means that the menu claimed the press.
        EXPECT_EQ(below == belowBefore, c.claimed) << c.name;
    }
    // Of the five cases just the plain hit may activate.
    EXPECT_EQ(activations.size(), 1u);
}

TEST_F(TouchMenuTest, CallbackMayRemoveTheMenu) {
    // The menu goes away while its own item is still handling the release; the frames stepped
    // afterwards would run anything left behind.
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    touch(Phase::BEGAN, onItem);
    touch(Phase::ENDED, onItem);
    director()->stepFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchMenuTest, SpriteItemShowsThePressedImageAndLabelItemTakesTheLabelSize) {
    Sprite* normal = Sprite::create("btn_normal.png");
    Sprite* pressed = Sprite::create("btn_pressed.png");
    auto* spriteItem = MenuItemSprite::create(normal, pressed, nullptr);
    spriteItem->setContentSize({50, 50});
    spriteItem->setPosition(-200, 0);
    menu->addChild(spriteItem);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // The menu centre at x 640 plus the item's offset of -200 gives 440.
    touch(Phase::BEGAN, {440, 360});
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    touch(Phase::ENDED, {440, 360});
    EXPECT_TRUE(normal->isVisible());

    Label* label = Label::createWithSystemFont("OK", "Arial", 24, {80, 30});
    auto* labelItem = MenuItemLabel::create(label, nullptr);
    EXPECT_EQ(labelItem->getContentSize(), Size(80, 30));
}

}  // namespace
