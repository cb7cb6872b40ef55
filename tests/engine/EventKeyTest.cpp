/*
 * Checks how key events travel through the dispatcher to listeners tied to layers of a running
 * scene. SetUp starts the scene before a test adds its layers, and the listeners from backKey
 * append their name to a shared log, so the log's contents show both who was reached and in which
 * order.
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
using Key = EventKeyboard::KeyCode;

class EventKeyTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        director()->stepFrames(1);
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // The returned listener reacts to releases of KEY_BACK and ignores other keys. With stops set
    // it ends the event's propagation after logging, so listeners behind it stay out of the log.
    EventListenerKeyboard* backKey(const std::string& name, bool stops) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this, name, stops](Key key, Event* event) {
            if (key == Key::KEY_BACK) {
                log.push_back(name);
                if (stops) event->stopPropagation();
            }
        };
        return listener;
    }

    RefPtr<Scene> scene;
    std::vector<std::string> log;
};

TEST_F(EventKeyTest, BackKeyReachesTheFrontmostDialogFirst) {
    Layer* lobby = Layer::create();
    scene->addChild(lobby, 0);
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 10);
    dispatcher()->addEventListenerWithSceneGraphPriority(backKey("lobby", false), lobby);
    dispatcher()->addEventListenerWithSceneGraphPriority(backKey("dialog", true), dialog);
    dispatcher()->dispatchKey(Key::KEY_BACK, true);  // pressed: these listen to releases
    dispatcher()->dispatchKey(Key::KEY_BACK, false);
    EXPECT_EQ(log, std::vector<std::string>{"dialog"});
    // Taking the dialog out of the scene also takes its listener out of the dispatch, so the next
    // release gets through to the lobby.
    dialog->removeFromParent();
    // The listeners compare against KEY_BACK alone, so "lobby" can be logged here only if the
    // dispatcher delivers escape as KEY_BACK.
    dispatcher()->dispatchKey(Key::KEY_ESCAPE, false);  // the desktop's back key
    EXPECT_EQ(log, (std::vector<std::string>{"dialog", "lobby"}));
}

TEST_F(EventKeyTest, ListenerWithoutCallbacksIsNotAdded) {
    auto* listener = EventListenerKeyboard::create();
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_FALSE(dispatcher()->hasEventListener(EventListenerKeyboard::LISTENER_ID));
}

}  // namespace
