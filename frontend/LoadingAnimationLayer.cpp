/*
 * Covers the running scene with the loading animation while one job, picked by type_, is done.
 * onEnter subscribes to two events and queues startWork behind a short delay; the public
 * re-targeting methods go through retarget, which swaps the job and begins it at once. The
 * countdown started in init runs alongside and ends in onTimeout, which cleans up according to the
 * current type_. An overlay can be reached in two separate ways: gInstance is set by the latest
 * init, while the node name is looked up in the running scene.
 */
#include "frontend/LoadingAnimationLayer.h"

#include "app/AppData.h"
#include "app/TouchSwallow.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/RoomConnection.h"
#include "frontend/SystemPromptLayer.h"
#include "gametable/GameControl.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/room/RoomClientRequest.h"

namespace {

LoadingAnimationLayer* gInstance = nullptr;

constexpr const char* kNewRoomEvent = "TAVU_WECHAT_CONNECT_NEW_ROOM";
constexpr const char* kTextNoRoomServer = "房间暂未开放";
// The delayed start and the delayed change of server carry the same tag, which is how retarget
// finds pending work to stop.
constexpr int kWorkActionTag = 0x4C574B;

}  // namespace

LoadingAnimationLayer* LoadingAnimationLayer::create(int type, bool swallowTouches) {
    auto* layer = new LoadingAnimationLayer();
    if (!layer->init(type, swallowTouches)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LoadingAnimationLayer* LoadingAnimationLayer::CreateToScene(int type, bool swallowTouches) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // An overlay already in the scene is returned as it stands; type and swallowTouches are not
    // applied to it. The re-targeting methods give it another job.
    if (auto* existing = dynamic_cast<LoadingAnimationLayer*>(scene->getChildByName(kName))) {
        return existing;
    }
    LoadingAnimationLayer* layer = create(type, swallowTouches);
    if (layer != nullptr) {
        scene->addChild(layer, kZOrder);
    }
    return layer;
}

void LoadingAnimationLayer::RemoveFromScene() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->removeChildByName(kName);
    }
}

LoadingAnimationLayer* LoadingAnimationLayer::GetInstance() { return gInstance; }

LoadingAnimationLayer::~LoadingAnimationLayer() {
    // A newer overlay may have taken gInstance in its own init, so an older one dying later must
    // leave the pointer alone.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

bool LoadingAnimationLayer::init(int type, bool swallowTouches) {
    if (!Layer::init()) {
        return false;
    }
    gInstance = this;
    type_ = type;
    setName(kName);
    if (swallowTouches) {
        screens::swallowAllTouches(this);
    }
    addChild(frontend::createLoadingAnimation());
    countdown_.start(this, [this] { onTimeout(); });
    return true;
}

void LoadingAnimationLayer::onEnter() {
    Layer::onEnter();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // onExit sets both pointers back to null, so leaving and entering again subscribes afresh,
    // while a set pointer prevents a second subscription.
    if (logonErrorListener_ == nullptr) {
        logonErrorListener_ = events->addCustomEventListener(
            protocol::EVENT_INIT_LOGON_ERROR,
            [this](engine::EventCustom* event) { onLogonError(static_cast<StringObject*>(event->getUserData())); });
        newRoomListener_ =
            events->addCustomEventListener(kNewRoomEvent, [this](engine::EventCustom*) { onRoomOnOtherServer(); });
    }
    auto* work = engine::Sequence::create(engine::DelayTime::create(kWorkDelay),
                                          engine::CallFunc::create([this] { startWork(); }), nullptr);
    work->setTag(kWorkActionTag);
    runAction(work);
}

void LoadingAnimationLayer::onExit() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom** listener : {&logonErrorListener_, &newRoomListener_}) {
        if (*listener != nullptr) {
            // The listeners capture this, so they must be gone before the layer can be destroyed.
            events->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
    countdown_.stop();
    Layer::onExit();
}

void LoadingAnimationLayer::SetServerAndRoom(GameServerInfo* server, uint32_t roomID) {
    server_ = server;
    roomID_ = roomID;
}

void LoadingAnimationLayer::OnStateChangeToRequestConfig() { retarget(LOADING_REQUEST_CONFIG, nullptr, 0); }
void LoadingAnimationLayer::OnRequestConfigInfo() { retarget(LOADING_REQUEST_CONFIG, nullptr, 0); }

void LoadingAnimationLayer::OnGetServerAndRoom(GameServerInfo* server, uint32_t roomID) {
    retarget(LOADING_REQUEST_ROOM, server, roomID);
}

void LoadingAnimationLayer::OnLogonReconServerID(GameServerInfo* server, uint32_t roomID) {
    retarget(LOADING_RECONNECT_ROOM, server, roomID);
}

// Switches the overlay to another job. The queued start is stopped first, because otherwise it
// would run startWork a second time for the new type_.
void LoadingAnimationLayer::retarget(int type, GameServerInfo* server, uint32_t roomID) {
    type_ = type;
    // For other types the server and room already stored are kept, and the null and 0 passed in
    // are ignored.
    if (type == LOADING_REQUEST_ROOM || type == LOADING_RECONNECT_ROOM) {
        SetServerAndRoom(server, roomID);
    }
    stopActionByTag(kWorkActionTag);
    countdown_.start(this, [this] { onTimeout(); });
    startWork();
}

void LoadingAnimationLayer::startWork() {
    switch (type_) {
        case LOADING_REQUEST_CONFIG:
            AppData::GetInstance()->SendRequestWeChatShareInfo();
            break;
        case LOADING_REQUEST_ROOM:
        case LOADING_RECONNECT_ROOM:
            // Without a server nothing is sent. The prompt appears, the overlay stays and the
            // countdown goes on.
            if (!server_) {
                SystemPromptLayer::createToScene(kTextNoRoomServer);
                return;
            }
            connectToServer();
            break;
        case LOADING_CLOSE_AT_ONCE:
            removeFromParent();
            break;
        default:
            break;  // plain waits
    }
}

void LoadingAnimationLayer::connectToServer() {
    // The connection is opened before either packet is handed over. Type 3 asks for roomID_; type
    // 4 logs on without passing it.
    frontend::connectToRoomServer(server_.get());
    RoomClientRequest* request = RoomClientRequest::GetInstance();
    if (type_ == LOADING_REQUEST_ROOM) {
        request->WeChatSendRequestRoom(roomID_);
    } else {
        request->SendLogonPacket();
    }
}

void LoadingAnimationLayer::onTimeout() {
    // removeFromParent may drop the last reference to this layer; keep holds one until the handler
    // returns.
    engine::RefPtr<LoadingAnimationLayer> keep(this);
    switch (type_) {
        case LOADING_REQUEST_ROOM:
            RoomClientRequest::GetInstance()->ReleaseSocket();
            closeAndPrompt();
            break;
        case LOADING_SOCKET_RECONNECT:
            RoomClientRequest::GetInstance()->socketReconnetTimeOut(0);
            removeFromParent();
            break;
        default:
            closeAndPrompt();
            break;
    }
}

void LoadingAnimationLayer::closeAndPrompt() {
    removeFromParent();
    SystemPromptLayer::createToScene(frontend::loadingTimeoutText());
}

void LoadingAnimationLayer::onLogonError(const StringObject* message) {
    engine::RefPtr<LoadingAnimationLayer> keep(this);
    removeFromParent();
    // A null message closes the overlay without a prompt.
    if (message != nullptr) {
        SystemPromptLayer::createToScene(message->getString());
    }
}

void LoadingAnimationLayer::onRoomOnOtherServer() {
    // Waits kNewRoomDelay before reading the current server, so a change made during that second
    // is seen. The entry is looked up again by wServerID in the server list; if either step gives
    // null, startWork shows the no-room prompt. roomID_ carries over unchanged.
    auto* follow = engine::Sequence::create(engine::DelayTime::create(kNewRoomDelay), engine::CallFunc::create([this] {
                                                GameServerInfo* current = GameControl::GetInstance()->getCurServer();
                                                GameServerInfo* server =
                                                    current != nullptr
                                                        ? ServerListStore::instance().findServer(current->wServerID)
                                                        : nullptr;
                                                OnLogonReconServerID(server, roomID_);
                                            }),
                                            nullptr);
    follow->setTag(kWorkActionTag);
    runAction(follow);
}
