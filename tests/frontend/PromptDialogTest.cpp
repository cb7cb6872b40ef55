// The message box and the question box: at most one of each on a scene, every shown text in the
// log, and the close actions.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "frontend/SystemPromptLayer.h"
#include "frontend/SystemSelectPromptLayer.h"
#include "net/protocol/StoredAccount.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

using PromptDialog = FrontendTest;

// Shortcut to the one Director, which holds both the scene stack and the event dispatcher.
// Listeners added through it belong to that dispatcher and not to a scene a test builds.
engine::Director* director() { return engine::Director::getInstance(); }

TEST_F(PromptDialog, ASecondMessageWhileOneIsShownIsDropped) {
    runScene(nullptr);
    EXPECT_NE(SystemPromptLayer::createToScene("第一条"), nullptr);
    // A null result is how the caller learns that the message was dropped, and a dropped text must
    // not reach the log either, as the prompts() check shows.
    EXPECT_EQ(SystemPromptLayer::createToScene("第二条"), nullptr);
    EXPECT_EQ(SystemPromptLayer::createToScene(""), nullptr);
    step(0.5);
    EXPECT_EQ(prompts(), std::vector<std::string>{"第一条"});
    EXPECT_EQ(textOf(frontend::kPromptTextName), "第一条");
    ASSERT_TRUE(tap(frontend::kConfirmButtonName));
    // The box needs time to close. A new message is accepted once it has left the scene.
    step(0.5);
    EXPECT_EQ(find("SystemPromptLayer"), nullptr);
    EXPECT_NE(SystemPromptLayer::createToScene("第三条"), nullptr);
}

TEST_F(PromptDialog, AMessageTakesTheLoadingOverlayAway) {
    runScene(nullptr);
    LoadingAnimationLayer::CreateToScene(LOADING_PLAIN, true);
    ASSERT_NE(find(LoadingAnimationLayer::kName), nullptr);
    // Checked without a step, so the overlay has to go while the message is being created.
    SystemPromptLayer::createToScene("网络异常");
    EXPECT_EQ(find(LoadingAnimationLayer::kName), nullptr);
}

TEST_F(PromptDialog, ClosingOverALoadingScenePopsIt) {
    runScene(nullptr);
    engine::Scene* below = director()->getRunningScene();
    // The loading scene is on top when the message appears. Confirming must pop it, or the player
    // would be left on a loading screen with nothing to wait for.
    director()->pushScene(SceneLoader::create(SCENE_CHANGE_TABLE));
    step(0.1);
    SystemPromptLayer::createToScene("登录失败");
    step(0.5);
    ASSERT_TRUE(tap(frontend::kConfirmButtonName));
    step(0.1);
    EXPECT_EQ(director()->getRunningScene(), below);
}

TEST_F(PromptDialog, TheLoginFailureActionForgetsTheStoredAccount) {
    protocol::storeWeChatAccount({100001, "secret"});
    runScene(nullptr);
    engine::Scene* below = director()->getRunningScene();
    director()->pushScene(SceneLoader::create(SCENE_CHANGE_TABLE));
    step(0.1);
    // This action name has an effect of its own: besides closing the box and popping the loading
    // scene, confirming clears the stored account, so the next sign-in cannot reuse it.
    SystemPromptLayer::createToScene("登录失败，请稍后再试！", "WECHAT_EVENT_SERVER_FAIL");
    step(0.5);
    ASSERT_TRUE(tap(frontend::kConfirmButtonName));
    step(0.1);
    EXPECT_FALSE(protocol::storedWeChatAccount().usable());
    EXPECT_EQ(protocol::storedWeChatAccount().userID, 0u);
    EXPECT_EQ(director()->getRunningScene(), below);
}

TEST_F(PromptDialog, AnOtherActionIsPostedOnceWhenConfirmed) {
    runScene(nullptr);
    int posted = 0;
    director()->getEventDispatcher()->addCustomEventListener("EVENT_TEST_ACTION", [&](engine::EventCustom*) { ++posted; });
    SystemPromptLayer::createToScene("确认一下", "EVENT_TEST_ACTION");
    step(0.5);
    ASSERT_TRUE(tap(frontend::kConfirmButtonName));
    // The result is not asserted, since it does not matter whether the closing button still takes
    // the tap. What counts is that the action is not posted again.
    tap(frontend::kConfirmButtonName);  // the second tap lands while it closes
    step(0.5);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(find("SystemPromptLayer"), nullptr);
}

TEST_F(PromptDialog, AQuestionPostsTheActionOfTheButtonTapped) {
    struct Case {
        const char* button;
        std::vector<std::string> posted;
    };
    // The cancel action is created as an empty string below, so cancelling must post nothing. The
    // listener for "no" is there to catch a stray event.
    const std::vector<Case> cases = {{frontend::kConfirmButtonName, {"yes"}}, {frontend::kCancelButtonName, {}}};
    for (const Case& c : cases) {
        runScene(nullptr);
        std::vector<std::string> posted;
        for (const char* name : {"yes", "no"}) {
            // The name is captured by value because the loop variable changes, while the vector is
            // captured by reference and must outlive the listener.
            director()->getEventDispatcher()->addCustomEventListener(name, [&posted, name](engine::EventCustom*) {
                posted.push_back(name);
            });
        }
        ASSERT_NE(SystemSelectPromptLayer::createToScene("退出吗？", "yes", ""), nullptr);
        EXPECT_EQ(SystemSelectPromptLayer::createToScene("再问一次？", "yes", ""), nullptr);
        step(0.5);
        ASSERT_TRUE(tap(c.button));
        step(0.5);
        EXPECT_EQ(posted, c.posted) << c.button;
        EXPECT_EQ(find("SystemSelectPromptLayer"), nullptr) << c.button;
        // The listeners refer to this pass's vector. Left in place, they would write to a
        // destroyed object when the next pass posts "yes".
        director()->getEventDispatcher()->removeCustomEventListeners("yes");
        director()->getEventDispatcher()->removeCustomEventListeners("no");
    }
    // One text per pass, two in total: the second question of each pass was refused and so was not
    // logged.
    EXPECT_EQ(prompts(), (std::vector<std::string>{"退出吗？", "退出吗？"}));
}

}  // namespace
}  // namespace frontendtest
