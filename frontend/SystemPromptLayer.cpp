/*
 * Puts a one-button message box on the running scene and turns its confirm into an effect: ending
 * the application, leaving scenes, posting an event, or just closing. The close action is stored
 * when the box is built and read when the button is tapped. Branches that pop a scene directly
 * take the box away along with it; the others go through the exit animation. A box obeys its first
 * confirm only.
 */
#include "frontend/SystemPromptLayer.h"

#include "app/ButtonFeedback.h"
#include "app/GameNotifytionCenter.h"
#include "app/Prompts.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/room/RoomScreens.h"

namespace {

constexpr const char* kConfirmPicture = "QELA_Common/qela_com_btn_sure.png";
constexpr const char* kActionCloseGameRoom = "CLOSE_GAME_ROOM";
constexpr const char* kActionLoginFailed = "WECHAT_EVENT_SERVER_FAIL";

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

SystemPromptLayer* SystemPromptLayer::createToScene(const std::string& message, const std::string& closeAction,
                                                    bool animate) {
    engine::Scene* scene = director()->getRunningScene();
    if (scene == nullptr || message.empty() || scene->getChildByTag(kTag) != nullptr) {
        return nullptr;
    }
    LoadingAnimationLayer::RemoveFromScene();
    auto* box = new SystemPromptLayer();
    // Until autorelease the box belongs to this function alone, so a failed init has to delete it
    // here.
    if (!box->init(message, closeAction)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    scene->addChild(box, kZOrder, kTag);
    logPromptShown(message);
    if (animate) {
        box->enterAnimation();
    }
    return box;
}

void SystemPromptLayer::removeFromScene() {
    if (engine::Scene* scene = director()->getRunningScene()) {
        scene->removeChildByTag(kTag);
    }
}

bool SystemPromptLayer::init(const std::string& message, const std::string& closeAction) {
    if (!initWithMessage(message)) {
        return false;
    }
    setName("SystemPromptLayer");
    closeAction_ = closeAction;
    addButton(kConfirmPicture, frontend::kConfirmButtonName, 0, [this] { menuCloseCallback(); },
              screens::kSoundButton);
    return true;
}

void SystemPromptLayer::menuCloseCallback() {
    if (confirmed_) {
        return;  // a second tap while the first one's effect is under way
    }
    confirmed_ = true;
    const std::string action = closeAction_;
    // Both cases have no effect of their own beyond dismissing the message.
    if (action.empty() || action == protocol::kActionFreeGold) {
        leave();
    } else if (action == protocol::kActionEndApplication) {
        director()->end();
    } else if (action == protocol::kActionRecharge) {
        closeView();
    } else if (action == protocol::kActionPopGameScene) {
        director()->popScene();
    } else if (action == kActionCloseGameRoom) {
        // The jump to the root scene is handed to the exit animation as a callback, unlike the
        // direct pops in the other branches.
        exitAnimation([] { director()->popToRootScene(); });
    } else if (action == kActionLoginFailed) {
        // The default account overwrites the stored one before the scene is popped.
        protocol::storeWeChatAccount(protocol::WeChatAccount{});
        director()->popScene();
    } else {
        GameNotifytionCenter::GetInstance()->postNotify(action);
        leave();
    }
}

void SystemPromptLayer::closeView() { exitAnimation(); }

void SystemPromptLayer::leave() {
    // A box over the loading scene must take that scene with it, or the player would be left
    // looking at the loader.
    engine::Scene* running = director()->getRunningScene();
    if (running != nullptr && running->getTag() == SceneLoader::kTag) {
        director()->popScene();
    } else {
        closeView();
    }
}
