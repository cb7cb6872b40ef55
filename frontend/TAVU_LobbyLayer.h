#pragma once
// The lobby, the home screen after sign-in: the player's head picture, nickname, game id and
// room cards, and the buttons that open the create and join dialogs, the settings (with logout)
// and the dialogs of the other screens. Entering it resumes a room the player still sits in, or
// follows a shared room link (the session controller decides).
//
// One live instance, reached through GetInstance; node name "kLobbyLayerName". Main thread only.
#include <string>

#include "app/SessionHooks.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
class EventListenerKeyboard;
class Label;
class Scene;
class Sprite;
}
namespace engine::ui {
class Widget;
}

class TAVU_LobbyLayer final : public engine::Layer, public LobbyHooks {
public:
    static constexpr const char* kName = "kLobbyLayerName";
    static constexpr const char* kSceneNodeName = "NodeLobby";
    static constexpr const char* kRoomCardLabelName = "LabelRoomCard";
    static constexpr const char* kHeadSpriteName = "SpHead";
    static constexpr const char* kLogoutEvent = "EVENT_LOGOUT_WECHAT_RELOGIN";
    static constexpr int kNickNameBudget = 13;
    static constexpr int kHeadPictureSize = 96;
    static constexpr int kDialogZOrder = 10;

    static engine::Scene* createScene();
    static TAVU_LobbyLayer* create();
    static TAVU_LobbyLayer* GetInstance();

    void refreshUserInfo() override;
    void OnGetURLScheme() override;
    void onRoomCardsBought(int32_t cards) override;
    void displayBindMode(engine::Ref* result);
    void showHeadIcon();
    void userLogOutReLogin();
    void onClickButtonCallback(const std::string& buttonName);
    void onClickBackBtn();
    void closeSetLayer();
    void addListener();
    void removeListener();

    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    TAVU_LobbyLayer() = default;
    ~TAVU_LobbyLayer() override;

    void wireButtons();
    void loadHeadPicture();
    std::string headPictureFile() const;
    // Closes the dialogs the lobby's buttons opened.
    void removeOpenDialogs();
    void reopenHistory();

    engine::Node* sceneNode_ = nullptr;
    engine::Sprite* headSprite_ = nullptr;
    engine::Label* roomCardLabel_ = nullptr;
    engine::EventListenerKeyboard* keyListener_ = nullptr;
    bool keyListenerAttached_ = false;
    engine::EventListenerCustom* logoutListener_ = nullptr;
    engine::EventListenerCustom* logonFinishListener_ = nullptr;
    bool firstEntry_ = true;
    bool listenersRemoved_ = true;
};
