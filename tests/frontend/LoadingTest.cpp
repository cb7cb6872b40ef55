// The loading overlay and the loading scene: one overlay at a time, the work of each type, and
// the 20-second time-out with the error-code text.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

using Loading = FrontendTest;

// Both time-out tests compare the whole list of prompts with this one text, so another wording or
// a second prompt fails them.
const std::string kTimeoutText = "网络连接超时，请检查网络后重试";

engine::Director* director() { return engine::Director::getInstance(); }

// Counts by name among the running scene's direct children, so an overlay nested deeper would not
// be counted. A scene must already be running, because its pointer is used unchecked.
int overlaysOnScene() {
    int count = 0;
    for (engine::Node* child : director()->getRunningScene()->getChildren()) {
        if (child->getName() == LoadingAnimationLayer::kName) ++count;
    }
    return count;
}

TEST_F(Loading, AnOverlayIsAddedOnlyWhenTheSceneHasNone) {
    runScene(nullptr);
    LoadingAnimationLayer* first = LoadingAnimationLayer::CreateToScene(LOADING_PLAIN, true);
    // Asks for a different type on purpose: the first overlay must come back with its own type
    // kept, not be retargeted by the second call.
    LoadingAnimationLayer* second = LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_CONFIG, true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(overlaysOnScene(), 1);
    EXPECT_EQ(LoadingAnimationLayer::GetInstance()->GetCurLoadingType(), LOADING_PLAIN);
    LoadingAnimationLayer::RemoveFromScene();
    step(0.1);
    EXPECT_EQ(overlaysOnScene(), 0);
    EXPECT_EQ(LoadingAnimationLayer::GetInstance(), nullptr);
}

TEST_F(Loading, TheOverlayTimesOutOnTheTwentiethSecond) {
    runScene(nullptr);
    LoadingAnimationLayer::CreateToScene(LOADING_PLAIN, true);
    step(19.9);
    EXPECT_EQ(overlaysOnScene(), 1);
    EXPECT_TRUE(prompts().empty());
    // 19.9 + 0.2 = 20.1 seconds, just past the limit; the step before stopped just short of it.
    step(0.2);
    EXPECT_EQ(overlaysOnScene(), 0);
    EXPECT_EQ(prompts(), std::vector<std::string>{kTimeoutText});
}

TEST_F(Loading, RetargetingStartsTheCountAgain) {
    runScene(nullptr);
    LoadingAnimationLayer* overlay = LoadingAnimationLayer::CreateToScene(LOADING_PLAIN, true);
    step(15);
    overlay->OnStateChangeToRequestConfig();
    EXPECT_EQ(overlay->GetCurLoadingType(), LOADING_REQUEST_CONFIG);
    EXPECT_TRUE(asked(web_, "SendRequestWeChatShareInfo"));
    // 30 seconds after creation but 15 after the retargeting, so an overlay still there proves
    // that the count began again. The next 5.1 seconds bring the new count to 20.1.
    step(15);
    EXPECT_EQ(overlaysOnScene(), 1);
    step(5.1);
    EXPECT_EQ(overlaysOnScene(), 0);
}

TEST_F(Loading, TheOverlaysWorkStartsHalfASecondAfterItIsShown) {
    runScene(nullptr);
    LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_CONFIG, true);
    step(0.4);
    EXPECT_FALSE(asked(web_, "SendRequestWeChatShareInfo"));
    // 0.4 + 0.15 = 0.55 seconds, the first check beyond the half second.
    step(0.15);
    EXPECT_TRUE(asked(web_, "SendRequestWeChatShareInfo"));

    LoadingAnimationLayer::RemoveFromScene();
    LoadingAnimationLayer::CreateToScene(LOADING_CLOSE_AT_ONCE, true);
    step(0.55);
    EXPECT_EQ(overlaysOnScene(), 0);

    LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_ROOM, true);  // no server given
    step(0.55);
    EXPECT_EQ(overlaysOnScene(), 0);
    EXPECT_EQ(prompts(), std::vector<std::string>{"房间暂未开放"});
}

TEST_F(Loading, ALogonRefusalClosesTheOverlayWithTheServersText) {
    runScene(nullptr);
    LoadingAnimationLayer::CreateToScene(LOADING_PLAIN, true);
    step(0.1);
    // No frame is stepped between the event and the checks, so the overlay has to be gone and the
    // text shown by the time the dispatch returns.
    director()->getEventDispatcher()->dispatchCustomEvent(protocol::EVENT_INIT_LOGON_ERROR,
                                                          StringObject::create("账号已被冻结"));
    EXPECT_EQ(overlaysOnScene(), 0);
    EXPECT_EQ(prompts(), std::vector<std::string>{"账号已被冻结"});
}

TEST_F(Loading, TheLoadingSceneTimesOutOnTheTwentiethSecond) {
    runScene(nullptr);
    director()->pushScene(SceneLoader::create(SCENE_CHANGE_TABLE));
    step(0.1);
    auto* loader = dynamic_cast<SceneLoader*>(director()->getRunningScene());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getTag(), SceneLoader::kTag);
    // With the 0.1 seconds above this makes 19.9, so the countdown still holds its last second;
    // 0.2 more passes the limit.
    step(19.8);
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(loader->getCountdown(), 1);
    step(0.2);
    EXPECT_EQ(prompts(), std::vector<std::string>{kTimeoutText});
}

TEST_F(Loading, ARoomLoaderWithoutAServerSaysTheRoomIsNotOpen) {
    runScene(nullptr);
    director()->pushScene(SceneLoader::create(SCENE_ROOM_LOGON));
    step(0.2);
    EXPECT_EQ(prompts(), std::vector<std::string>{"房间暂未开放"});
}

}  // namespace
}  // namespace frontendtest
