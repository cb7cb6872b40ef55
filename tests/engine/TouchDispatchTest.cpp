/*
 * Sends touch phases through the event dispatcher of a running scene and checks which listeners
 * hear them and in what order. Most tests attach recording listeners to layers, dispatch phases by
 * hand or with a tap, and compare the shared log with the expected lines. A began is offered from
 * front to back, and the listeners that claim it get the later phases of that touch id. The
 * remaining tests change nodes, listeners or the dispatcher itself in the middle of a touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using Phase = EventTouch::EventCode;

// Each test starts with an empty scene already running, which matters because nodes outside the
// running scene get no touches.
class TouchDispatchTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        // The base class goes first, since the lines below already use the director.
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        director()->stepFrames(1);
    }

    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A listener that records every phase it sees as "<name> <phase>".
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // name and claims are captured by value because the listener outlives this call. The log
        // is reached through the fixture, which outlives the dispatches of its test.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            // The return value is the claim: false means this listener hears nothing more of the
            // touch.
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            log.push_back(name + " cancelled");
        };
        return listener;
    }

    // The scene owns the layer, so the returned pointer is good only while the layer stays in the
    // scene or the caller holds a reference.
    Layer* layerWith(const std::string& name, bool claims, bool swallows, int z) {
        Layer* layer = Layer::create();
        layer->setName(name);
        scene->addChild(layer, z);
        dispatcher()->addEventListenerWithSceneGraphPriority(recorder(name, claims, swallows),
                                                             layer);
        return layer;
    }

    // One whole touch under a single id, with a move of 10 units between began and ended. A
    // claiming recorder adds three log lines, and one that does not claim adds one.
    void tap(int id = 1) {
        dispatcher()->dispatchTouch(Phase::BEGAN, id, {100, 100});
        dispatcher()->dispatchTouch(Phase::MOVED, id, {110, 100});
        dispatcher()->dispatchTouch(Phase::ENDED, id, {110, 100});
    }

    std::vector<std::string> takeLog() {
        std::vector<std::string> taken;
        // Swapping also empties the log, so the next call returns only what was recorded since
        // this one.
        taken.swap(log);
        return taken;
    }

    RefPtr<Scene> scene;
    std::vector<std::string> log;
};

struct SwallowCase {
    const char* name;
    bool frontClaims, frontSwallows, backClaims;
    std::vector<std::string> expected;
};

// Swallowing counts only together with a claim. In the third case front would swallow but returns
// false, so back is still asked and gets the whole touch. With two claimers, each phase reaches
// both before the next phase starts.
TEST_F(TouchDispatchTest, ClaimAndSwallowDecideWhoSeesTheTouch) {
    const SwallowCase cases[] = {
        {"front claims and swallows", true, true, true,
         {"front began", "front moved", "front ended"}},
        {"front claims without swallowing", true, false, true,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"front does not claim", false, true, true,
         {"front began", "back began", "back moved", "back ended"}},
        {"nobody claims", false, true, false, {"front began", "back began"}},
    };
    for (const auto& c : cases) {
        // Drops the layers of the previous case together with their listeners, which would
        // otherwise add lines to this log.
        scene->removeAllChildren();
        layerWith("back", c.backClaims, true, 0);
        layerWith("front", c.frontClaims, c.frontSwallows, 1);
        tap();
        EXPECT_EQ(takeLog(), c.expected) << c.name;
        // Holds for unclaimed touches as well: the dispatcher must not keep an id after its ended.
        EXPECT_EQ(dispatcher()->activeTouchCount(), 0u) << c.name;
    }
}

// No listener claims, so a single began visits them all and the log shows the full order. Fixed
// priorities below zero come before the scene and those above zero after it. Within the scene the
// order is the reverse of drawing.
TEST_F(TouchDispatchTest, DrawingOrderNotAdditionOrderDecidesWhoIsInFront) {
    Layer* low = layerWith("low", false, false, -5);
    Layer* high = layerWith("high", false, false, 10);
    Node* deep = Node::create();
    // The z of 100 counts only among the children of "low". It puts "deep" in front of its parent,
    // but the whole branch stays at -5, behind "middle" at 0.
    low->addChild(deep, 100);  // drawn with its parent, behind "high"
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("deep", false, false), deep);
    layerWith("middle", false, false, 0);
    auto* first = recorder("fixed -1", false, false);
    dispatcher()->addEventListenerWithFixedPriority(first, -1);
    auto* last = recorder("fixed 3", false, false);
    dispatcher()->addEventListenerWithFixedPriority(last, 3);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {1, 1});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"fixed -1 began", "high began",
                                                   "middle began", "deep began", "low began",
                                                   "fixed 3 began"}));
    (void)high;
}

// The hidden ones lie in front of "visible" and would claim and swallow, so if one of them were
// asked, "visible" would hear nothing.
TEST_F(TouchDispatchTest, HiddenAndStoppedNodesGetNoTouches) {
    Layer* hidden = layerWith("hidden", true, true, 2);
    hidden->setVisible(false);
    Layer* parentHidden = Layer::create();
    Node* child = Node::create();
    // The child itself stays visible; it is left out because an ancestor is hidden.
    parentHidden->addChild(child);
    parentHidden->setVisible(false);
    scene->addChild(parentHidden, 3);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("child", true, true), child);
    // No parent owns this layer, so the reference here keeps it alive during the tap.
    RefPtr<Layer> offstage = Layer::create();  // never added to the running scene
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("offstage", true, true),
                                                         offstage.get());
    layerWith("visible", true, true, 0);
    tap();
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"visible began", "visible moved", "visible ended"}));
}

// Visibility decides who is offered a began. After a claim, the listener must still get its ended,
// or it would be left in its pressed state.
TEST_F(TouchDispatchTest, ClaimerKeepsItsTouchWhenItsNodeHidesMidTouch) {
    Layer* dialog = layerWith("dialog", true, true, 0);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {5, 5});
    dialog->setVisible(false);
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {5, 5});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"dialog began", "dialog ended"}));
}

// The log does not show ids, so the order tells the fingers apart: the ended belongs to finger 1
// and the cancelled to finger 2. Both touches are claimed by the same listener, which shows that a
// claim is kept per id and not per listener.
TEST_F(TouchDispatchTest, SeveralFingersAreRoutedByTheirIds) {
    layerWith("front", true, true, 1);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {1, 1});
    dispatcher()->dispatchTouch(Phase::BEGAN, 2, {2, 2});
    EXPECT_EQ(dispatcher()->activeTouchCount(), 2u);
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {1, 1});
    dispatcher()->dispatchTouch(Phase::CANCELLED, 2, {2, 2});
    dispatcher()->dispatchTouch(Phase::MOVED, 2, {3, 3});  // unknown now: ignored
    dispatcher()->dispatchTouch(Phase::ENDED, 9, {3, 3});  // never began: ignored
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"front began", "front began", "front ended",
                                                   "front cancelled"}));
}

// The second began arrives without an ended for the first. The old touch is closed with a
// cancelled before the new one is offered, so the listener sees each began paired with one closing
// phase.
TEST_F(TouchDispatchTest, SecondBeganForALiveIdCancelsTheFirst) {
    layerWith("front", true, true, 1);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {1, 1});
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {4, 4});
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {4, 4});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"front began", "front cancelled",
                                                   "front began", "front ended"}));
}

TEST_F(TouchDispatchTest, TouchCarriesItsLocationsInDesignCoordinates) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Capturing by reference works because seen and layer are locals that outlive every dispatch
    // in this test.
    listener->onTouchBegan = [&](Touch* t, Event* e) {
        seen.push_back(t->getLocation());
        EXPECT_EQ(e->getCurrentTarget(), layer);
        return true;
    };
    // No moved callback is set, yet the move still counts: at the end the start is (640, 360), the
    // previous location is the moved point (650, 360) and the current one is (660, 370).
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {640, 360});
    dispatcher()->dispatchTouch(Phase::MOVED, 1, {650, 360});
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {660, 370});
    EXPECT_EQ(seen, (std::vector<Vec2>{{640, 360}, {640, 360}, {650, 360}, {660, 370}}));
}

// The layer carries two listeners. The recorder does not claim and logs only its began, while the
// second one claims and removes the layer at the end. The second tap must find nobody, which is
// why the log stops after two lines.
TEST_F(TouchDispatchTest, ListenerThatRemovesItsOwnNodeOnEndIsSafe) {
    Layer* dialog = layerWith("unused", false, false, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, dialog](Touch*, Event*) {
        log.push_back("closing");
        dialog->removeFromParent();  // the last owner lets go during the callback
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    tap();
    director()->stepFrames(1);
    tap();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"unused began", "closing"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Changes made to the listener list during a began. A removed listener must not be asked any more,
// even for the touch under way, and an added one has to wait for the next touch.
TEST_F(TouchDispatchTest, ListenerRemovedOrAddedDuringBeganDispatch) {
    Layer* back = layerWith("back", true, true, 0);
    Layer* front = Layer::create();
    scene->addChild(front, 1);
    EventListenerTouchOneByOne* added = nullptr;
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("remover began");
        dispatcher()->removeEventListenersForTarget(back);
        added = recorder("added", true, true);
        dispatcher()->addEventListenerWithFixedPriority(added, -1);
        // Not claiming leaves the touch open to those behind, so "back" stays silent because of
        // the removal and not because of a claim.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {0, 0});
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {0, 0});
    EXPECT_EQ(takeLog(), std::vector<std::string>{"remover began"});
    // Otherwise the next tap would run the callback again and add a second "added" listener.
    dispatcher()->removeEventListener(remover);
    tap(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"added began", "added moved", "added ended"}));
}

TEST_F(TouchDispatchTest, CleanupRemovesANodesListenersAndExitPausesThem) {
    // Holds a reference, because the layer leaves its parent twice and is used again afterwards.
    RefPtr<Layer> dialog = layerWith("dialog", true, true, 0);
    // Without cleanup the listener is only paused: the tap finds nobody, but putting the layer
    // back makes it hear all three phases again. Removal with cleanup drops the listener for good,
    // so the same step later stays silent.
    dialog->removeFromParentAndCleanup(false);
    tap();
    EXPECT_TRUE(takeLog().empty());
    scene->addChild(dialog.get());
    tap();
    EXPECT_EQ(takeLog().size(), 3u);
    dialog->removeFromParent();  // with cleanup
    scene->addChild(dialog.get());
    tap();
    EXPECT_TRUE(takeLog().empty());
}

// A claimer must not be left waiting when the dispatcher is switched off, so it gets one
// cancelled. The later phases of that touch and the whole second tap are dropped, and nothing is
// replayed after switching on again.
TEST_F(TouchDispatchTest, DisabledDispatcherCancelsTouchesInFlight) {
    layerWith("front", true, true, 0);
    dispatcher()->dispatchTouch(Phase::BEGAN, 1, {0, 0});
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchTouch(Phase::MOVED, 1, {1, 1});
    dispatcher()->dispatchTouch(Phase::ENDED, 1, {1, 1});
    tap(2);
    dispatcher()->setEnabled(true);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"front began", "front cancelled"}));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

}  // namespace
