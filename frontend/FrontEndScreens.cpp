/*
 * Carries out the requests of the lower layers by forwarding them to the overlay, prompt, scene
 * and Android helpers. It keeps no state of its own: the current overlay is looked up by name on
 * the running scene at each request. The overlay requests pass their data to an overlay that is
 * already up and create one otherwise.
 */
#include "frontend/FrontEndScreens.h"

#include "app/AndroidSysFun.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "frontend/SystemPromptLayer.h"
#include "frontend/SystemSelectPromptLayer.h"
#include "gametable/TableSceneFactory.h"

namespace {

// The overlay on the running scene, if any.
LoadingAnimationLayer* shownOverlay() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Gives null when no child has the name and also when the child found is of another type.
    return scene != nullptr ? dynamic_cast<LoadingAnimationLayer*>(scene->getChildByName(LoadingAnimationLayer::kName))
                            : nullptr;
}

// A new overlay of `type` for the server and room, on the running scene.
void addRoomOverlay(int type, GameServerInfo* server, uint32_t roomID) {
    // If no overlay could be made, the server and room are dropped without a report.
    if (LoadingAnimationLayer* overlay = LoadingAnimationLayer::CreateToScene(type, true)) {
        overlay->SetServerAndRoom(server, roomID);
    }
}

}  // namespace

int FrontEndScreens::getLoadingOverlayType() const {
    LoadingAnimationLayer* overlay = shownOverlay();
    // 0 tells the caller that no overlay is up.
    return overlay != nullptr ? overlay->GetCurLoadingType() : 0;
}

void FrontEndScreens::showLoadingOverlay(int type) { LoadingAnimationLayer::CreateToScene(type, true); }

engine::Node* FrontEndScreens::createLoadingOverlay(int type, bool swallowTouches) {
    return LoadingAnimationLayer::create(type, swallowTouches);
}

void FrontEndScreens::removeLoadingOverlay() { LoadingAnimationLayer::RemoveFromScene(); }

void FrontEndScreens::closeNativeProgressDialog() { AndroidSysFun::GetInstance()->closeProgressDialog(); }

void FrontEndScreens::showPrompt(const std::string& text, const std::string& action) {
    SystemPromptLayer::createToScene(text, action);
}

void FrontEndScreens::showQuestion(const std::string& text, const std::string& confirmEvent) {
    SystemSelectPromptLayer::createToScene(text, confirmEvent);
}

void FrontEndScreens::removeQuestion() { SystemSelectPromptLayer::removeFromScene(); }

void FrontEndScreens::createTableScene(TableControl* table, bool replaceRunningScene) {
    // The leading :: selects the free function from the table scene factory; without it the name
    // would find this member, which takes two arguments.
    engine::Scene* scene = ::createTableScene(table);
    // Without a new scene the running one is left in place.
    if (scene == nullptr) {
        return;
    }
    // Replacing discards the running scene, while pushing keeps it underneath so that
    // popTableScene can return to it.
    if (replaceRunningScene) {
        engine::Director::getInstance()->replaceScene(scene);
    } else {
        engine::Director::getInstance()->pushScene(scene);
    }
}

void FrontEndScreens::popTableScene() { engine::Director::getInstance()->popScene(); }

void FrontEndScreens::replaceWithRoomLoader(GameServerInfo* server, uint32_t tableID) {
    SceneLoader* loader = SceneLoader::create(SCENE_ROOM_LOGON);
    // Server and room are set before the scene change, so the loader has both by the time it is
    // entered.
    loader->setRoomServer(server);
    loader->setRoomID(tableID);
    engine::Director::getInstance()->replaceScene(loader);
}

void FrontEndScreens::overlayRequestRoom(GameServerInfo* server, uint32_t roomID) {
    // An overlay already on screen moves on to this step instead of being covered by a second one.
    if (LoadingAnimationLayer* overlay = shownOverlay()) {
        overlay->OnGetServerAndRoom(server, roomID);
    } else {
        addRoomOverlay(LOADING_REQUEST_ROOM, server, roomID);
    }
}

void FrontEndScreens::overlayReconnectRoom(GameServerInfo* server, uint32_t roomID) {
    // Same choice as in overlayRequestRoom, but an existing overlay is told through its reconnect
    // entry point and a new one gets the reconnect type.
    if (LoadingAnimationLayer* overlay = shownOverlay()) {
        overlay->OnLogonReconServerID(server, roomID);
    } else {
        addRoomOverlay(LOADING_RECONNECT_ROOM, server, roomID);
    }
}

// No server or room is passed on here, so a new overlay needs nothing beyond its type.
void FrontEndScreens::overlayRequestConfig() {
    if (LoadingAnimationLayer* overlay = shownOverlay()) {
        overlay->OnStateChangeToRequestConfig();
    } else {
        LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_CONFIG, true);
    }
}

void FrontEndScreens::showMessageBox(const std::string& text) { SystemPromptLayer::createToScene(text); }

// The form without an action, for callers that only tell the user something; it opens the same box
// as showMessageBox.
void FrontEndScreens::showPrompt(const std::string& text) { SystemPromptLayer::createToScene(text); }

void FrontEndScreens::startWeChatPay(const std::vector<std::string>& arguments) {
    AndroidSysFun::GetInstance()->pay(arguments);
}
