#pragma once
// The lobby's settings dialog: music and sound effects on or off (kept in the settings) and the
// logout, which asks for confirmation first.
#include "app/ModalDialog.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}

class LobbySetLayer final : public screens::ModalDialog {
public:
    static constexpr const char* kName = "LobbySetLayer";
    static constexpr const char* kMusicSetting = "isCloseGameMusic";
    static constexpr const char* kEffectSetting = "isCloseGameEffect";
    static constexpr const char* kLogoutQuestion = "确认退出后重新登录吗？";

    static LobbySetLayer* create();

    void loadView();
    void onFunButtonCallback(bool music);
    void onCloseButtonCallback();
    void quitLogin();
    void closeView();

private:
    LobbySetLayer() = default;
    bool init() override;
    void showSwitches();

    engine::Node* view_ = nullptr;
    engine::ui::Button* musicButton_ = nullptr;
    engine::ui::Button* effectButton_ = nullptr;
};
