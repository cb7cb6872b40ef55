#pragma once
// The loading scene (tag 2015, which tells everyone a loading scene is on top): the loading
// animation over a background while a server is reached, with a 20-second time-out.
//   mode 8: log on to the login server with the stored WeChat account; the lobby follows the
//           server list;
//   mode 3: log on to a game server for a known room (back into a private room);
//   mode 4: the table change itself runs elsewhere; this only waits.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "frontend/LoadingCountdown.h"
#include "net/protocol/plaza/GameServerInfo.h"
#include "net/protocol/plaza/PlazaClientRequest.h"

namespace engine {
class EventListenerCustom;
}

class StringObject;

enum _SceneName { SCENE_ROOM_LOGON = 3, SCENE_CHANGE_TABLE = 4, SCENE_WECHAT_LOGIN = 8 };

class SceneLoader final : public engine::Scene {
public:
    static constexpr int kTag = 2015;
    static constexpr float kRoomConnectDelay = 1.0f;
    static constexpr float kLobbyFade = 0.6f;

    static SceneLoader* create(int mode);
    void setRoomServer(GameServerInfo* server) { server_ = server; }
    void setRoomID(uint32_t roomID) { roomID_ = roomID; }

    int getMode() const { return mode_; }
    int getCountdown() const { return countdown_.remaining(); }

    void onEnter() override;
    void onExit() override;

private:
    explicit SceneLoader(int mode) : mode_(mode) {}
    ~SceneLoader() override;
    bool init() override;

    void startWork();
    void logOnToRoom();
    void onLogonError(const StringObject* text);
    void onWeChatLogonFailed();
    void onServerList();
    void onTimeout();
    void dropPlazaRequest();

    int mode_;
    engine::RefPtr<GameServerInfo> server_;
    uint32_t roomID_ = 0;
    engine::RefPtr<PlazaClientRequest> plazaRequest_;
    frontend::LoadingCountdown countdown_;
    bool lobbyShown_ = false;
    std::vector<engine::EventListenerCustom*> listeners_;
};
