/*
 * Puts a two-button question box on the running scene and reports the answer as a custom event.
 * The two action names are stored when the box is built, and both buttons end in the same closing
 * step, which posts the chosen name and starts the exit animation. Whoever asks the question
 * therefore learns the answer by listening for the event, not from a return value.
 */
#include "frontend/SystemSelectPromptLayer.h"

#include "app/ButtonFeedback.h"
#include "app/GameNotifytionCenter.h"
#include "app/Prompts.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kConfirmPicture = "QELA_Common/qela_com_btn_sure.png";
constexpr const char* kCancelPicture = "QELA_Common/qela_com_btn_cancel.png";

}  // namespace

SystemSelectPromptLayer* SystemSelectPromptLayer::createToScene(const std::string& question,
                                                                const std::string& confirmAction,
                                                                const std::string& cancelAction) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Callers get null when nothing was shown, so the result must be checked before use.
    if (scene == nullptr || question.empty() || scene->getChildByTag(kTag) != nullptr) {
        return nullptr;
    }
    auto* box = new SystemSelectPromptLayer();
    if (!box->init(question, confirmAction, cancelAction)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    scene->addChild(box, kZOrder, kTag);
    logPromptShown(question);
    box->enterAnimation();
    return box;
}

void SystemSelectPromptLayer::removeFromScene() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->removeChildByTag(kTag);
    }
}

bool SystemSelectPromptLayer::init(const std::string& question, const std::string& confirmAction,
                                   const std::string& cancelAction) {
    if (!initWithMessage(question)) {
        return false;
    }
    setName("SystemSelectPromptLayer");
    confirmAction_ = confirmAction;
    cancelAction_ = cancelAction;
    // The same offset with opposite signs sets the buttons on either side of the middle, confirm
    // on the negative side.
    addButton(kConfirmPicture, frontend::kConfirmButtonName, -kQuestionButtonOffset, [this] { menuComfirmCallback(); },
              screens::kSoundButton);
    addButton(kCancelPicture, frontend::kCancelButtonName, kQuestionButtonOffset, [this] { menuCancelCallback(); },
              screens::kSoundButton);
    return true;
}

void SystemSelectPromptLayer::menuComfirmCallback() { closeWith(confirmAction_); }
void SystemSelectPromptLayer::menuCancelCallback() { closeWith(cancelAction_); }
void SystemSelectPromptLayer::closeView() { exitAnimation(); }

void SystemSelectPromptLayer::closeWith(const std::string& action) {
    // Once the box is closing, taps on either button are dropped, so one question cannot post both
    // actions.
    if (isClosing()) {
        return;
    }
    // The cancel action defaults to an empty name, in which case cancelling closes the box without
    // telling anyone.
    if (!action.empty()) {
        GameNotifytionCenter::GetInstance()->postNotify(action);
    }
    closeView();
}
