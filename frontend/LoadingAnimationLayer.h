#pragma once
// The loading overlay: a layer over the running scene (node name "kLoadingAnimationLayer",
// z-order 100) that shows the loading animation and does one piece of work by its type, with a
// 20-second time-out:
//   1 plain wait                          5 closes itself at once
//   2 fetch the share configuration       6 the game server's own reconnection
//   3 connect and ask for a room          7 waiting for the share screen's data
//   4 connect and log on again (back into a running room)
// At most one is reachable through GetInstance; the work starts 0.5 s after it enters the scene.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "frontend/LoadingCountdown.h"
#include "net/protocol/plaza/GameServerInfo.h"

namespace engine {
class EventListenerCustom;
}
class StringObject;

enum _LoadingLayerType {
    LOADING_PLAIN = 1,
    LOADING_REQUEST_CONFIG = 2,
    LOADING_REQUEST_ROOM = 3,
    LOADING_RECONNECT_ROOM = 4,
    LOADING_CLOSE_AT_ONCE = 5,
    LOADING_SOCKET_RECONNECT = 6,
    LOADING_SHARE_DATA = 7,
};

class LoadingAnimationLayer final : public engine::Layer {
public:
    static constexpr const char* kName = "kLoadingAnimationLayer";
    static constexpr int kZOrder = 100;
    static constexpr float kWorkDelay = 0.5f;
    static constexpr float kNewRoomDelay = 1.0f;

    static LoadingAnimationLayer* create(int type, bool swallowTouches);
    // Adds an overlay to the running scene unless it already has one; the scene's overlay.
    static LoadingAnimationLayer* CreateToScene(int type, bool swallowTouches);
    static void RemoveFromScene();
    static LoadingAnimationLayer* GetInstance();

    int GetCurLoadingType() const { return type_; }
    int getCountdown() const { return countdown_.remaining(); }
    GameServerInfo* getServer() const { return server_.get(); }
    uint32_t getRoomID() const { return roomID_; }
    void SetServerAndRoom(GameServerInfo* server, uint32_t roomID);

    // Re-targeting: the countdown starts again at 20 and the new work starts at once.
    void OnStateChangeToRequestConfig();
    void OnRequestConfigInfo();
    void OnGetServerAndRoom(GameServerInfo* server, uint32_t roomID);
    void OnLogonReconServerID(GameServerInfo* server, uint32_t roomID);

    void onEnter() override;
    void onExit() override;

private:
    LoadingAnimationLayer() = default;
    ~LoadingAnimationLayer() override;
    using engine::Layer::init;  // kept beside the overload below, not hidden by it
    bool init(int type, bool swallowTouches);

    void retarget(int type, GameServerInfo* server, uint32_t roomID);
    void startWork();
    void connectToServer();
    void onTimeout();
    void closeAndPrompt();
    void onLogonError(const StringObject* message);
    void onRoomOnOtherServer();

    int type_ = LOADING_PLAIN;
    engine::RefPtr<GameServerInfo> server_;
    uint32_t roomID_ = 0;
    frontend::LoadingCountdown countdown_;
    engine::EventListenerCustom* logonErrorListener_ = nullptr;
    engine::EventListenerCustom* newRoomListener_ = nullptr;
};
