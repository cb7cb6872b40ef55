/*
 * Holds the screen during a logon, to the plaza or to a room as mode_ decides, with a countdown
 * beside it. onEnter subscribes to the results and puts startWork on a later tick. The server list
 * event replaces this scene with the lobby; logon failures and time-outs raise a prompt and leave
 * the scene in place. The plaza request belongs to this scene and is closed by dropPlazaRequest,
 * on a time-out or at destruction.
 */
#include "frontend/SceneLoader.h"

#include "app/ScreenBackground.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/RoomConnection.h"
#include "frontend/SystemPromptLayer.h"
#include "frontend/TAVU_LobbyLayer.h"
#include "gametable/GameControl.h"
#include "gametable/RoomDecorations.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaClientRequest.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "net/protocol/room/RoomClientRequest.h"

namespace {

constexpr const char* kEntryBackground = "tavu_entry_background.jpg";
constexpr const char* kTextNoRoomServer = "房间暂未开放";
constexpr const char* kTextLogonFailed = "登录失败，请稍后再试！";
constexpr const char* kActionLogonFailed = "WECHAT_EVENT_SERVER_FAIL";

}  // namespace

SceneLoader* SceneLoader::create(int mode) {
    return engine::autoreleasedIfInitialised(new SceneLoader(mode));
}

SceneLoader::~SceneLoader() { dropPlazaRequest(); }

bool SceneLoader::init() {
    if (!Scene::init()) {
        return false;
    }
    setTag(kTag);
    setName("SceneLoader");
    const std::string background =
        // The desk the room will be played on, so that the wait already looks like the table.
        mode_ == SCENE_ROOM_LOGON ? roomdecor::deskBackground(GameControl::GetInstance()->getGameDeskResType())
                                  : kEntryBackground;
    screens::addFullScreenPicture(this, background, -1);
    addChild(frontend::createLoadingAnimation());
    countdown_.start(this, [this] { onTimeout(); });
    return true;
}

void SceneLoader::onEnter() {
    Scene::onEnter();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // onExit empties the list, so a scene entered again subscribes afresh and one already
    // subscribed does not do so twice.
    if (listeners_.empty()) {
        listeners_.push_back(events->addCustomEventListener(protocol::EVENT_INIT_LOGON_ERROR, [this](engine::EventCustom* e) {
            onLogonError(static_cast<StringObject*>(e->getUserData()));
        }));
        listeners_.push_back(
            events->addCustomEventListener(protocol::EVENT_GET_ROOMLIST, [this](engine::EventCustom*) { onServerList(); }));
        // The lobby follows with the server list.
        listeners_.push_back(
            events->addCustomEventListener(protocol::WECHAT_EVENT_SERVER_SUCCESS, [](engine::EventCustom*) {}));
        listeners_.push_back(events->addCustomEventListener(protocol::WECHAT_EVENT_SERVER_FAIL,
                                                            [this](engine::EventCustom*) { onWeChatLogonFailed(); }));
    }
    scheduleOnce([this](float) { startWork(); }, 0, "loaderWork");
}

void SceneLoader::onExit() {
    // The callbacks that capture this must be unsubscribed before the scene can be destroyed.
    for (engine::EventListenerCustom* listener : listeners_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
    listeners_.clear();
    countdown_.stop();
    Scene::onExit();
}

void SceneLoader::startWork() {
    switch (mode_) {
        case SCENE_WECHAT_LOGIN:
            // adopt takes over the reference returned by createWithNoAutoRelease, so plazaRequest_
            // is the owner and dropPlazaRequest does the releasing.
            plazaRequest_ = engine::RefPtr<PlazaClientRequest>::adopt(PlazaClientRequest::createWithNoAutoRelease());
            plazaRequest_->sendUserWeChatLoginPacker();
            break;
        case SCENE_ROOM_LOGON:
            // Without a server no connection is tried; the prompt shows and the countdown keeps
            // running.
            if (!server_) {
                SystemPromptLayer::createToScene(kTextNoRoomServer);
                return;
            }
            runAction(engine::Sequence::create(engine::DelayTime::create(kRoomConnectDelay),
                                               engine::CallFunc::create([this] { logOnToRoom(); }), nullptr));
            break;
        default:
            break;  // a table change is run by the room layer
    }
}

void SceneLoader::logOnToRoom() {
    // Connects first, since the logon packet goes out over that connection.
    frontend::connectToRoomServer(server_.get());
    RoomClientRequest::GetInstance()->SendLogonPacket();
}

void SceneLoader::onLogonError(const StringObject* text) {
    if (text != nullptr) {
        SystemPromptLayer::createToScene(text->getString());
    }
}

void SceneLoader::onWeChatLogonFailed() { SystemPromptLayer::createToScene(kTextLogonFailed, kActionLogonFailed); }

void SceneLoader::onServerList() {
    // A second server list during the fade must not start another transition.
    if (lobbyShown_) {
        return;
    }
    lobbyShown_ = true;
    // Stopped so that a time-out cannot fire while the lobby fades in.
    countdown_.stop();
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLobbyFade, TAVU_LobbyLayer::createScene()));
}

// The prompt comes first, then the connection used by this mode is ended: the plaza request for a
// WeChat login, the game socket otherwise.
void SceneLoader::onTimeout() {
    SystemPromptLayer::createToScene(frontend::loadingTimeoutText());
    if (mode_ == SCENE_WECHAT_LOGIN) {
        dropPlazaRequest();
    } else {
        RoomClientRequest::GetInstance()->ReleaseSocket();
    }
}

// Calling it again does nothing, which lets the destructor follow a time-out.
void SceneLoader::dropPlazaRequest() {
    if (!plazaRequest_) {
        return;
    }
    plazaRequest_->closeConnection();
    PlazaClientResponse* handler = PlazaClientResponse::GetInstance();
    // The shared handler may already point at another request, so its pointer is cleared when it
    // still names this one and is not left dangling. The comparison needs plazaRequest_, which is
    // therefore released last.
    if (handler->getRequest() == plazaRequest_.get()) {
        handler->setRequest(nullptr);
    }
    plazaRequest_ = nullptr;
}
