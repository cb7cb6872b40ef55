#pragma once
// The table's corner controls: the menu button top left, whose frame slides out with the music,
// sound-effect, skin and leave buttons, and the quick-chat button top right, locked for five
// seconds after each phrase. A touch ending anywhere else on the table closes what is open.
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class MenuListLayer : public engine::Layer {
public:
    static constexpr const char* kName = "MenuListLayer";
    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr float kChatCooldown = 5.0f;
    static constexpr const char* kMusicSetting = "isCloseGameMusic";
    static constexpr const char* kEffectSetting = "isCloseGameEffect";

    static MenuListLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onMainMenuListBtn();
    void onSetBtn();          // music on or off
    void onChangeColorBtn();  // sound effects on or off
    void onHuanFuBtn();       // the skin panel
    void onBackGameBtn();     // leave the table
    void onQuyuBtn();         // the chat panel
    void closeLeftTopMenuList(bool closeSkin);
    void closeRightTopMenuList();
    void closeHuanFuLayer();
    void startCD();
    void cdTick(float dt);
    bool isMenuOpen() const { return menuOpen_; }

private:
    MenuListLayer() = default;
    engine::ui::Button* addFrameButton(const char* picture, const char* name, float offsetY, void (MenuListLayer::*action)());
    engine::Sprite* addOffMark(engine::ui::Button* button, const char* picture, const char* name);
    void showOffMarks();

    engine::Sprite* frame_ = nullptr;
    engine::Sprite* musicOff_ = nullptr;
    engine::Sprite* effectOff_ = nullptr;
    engine::ui::Button* chatButton_ = nullptr;
    engine::Vec2 openPosition_;
    engine::Vec2 closedPosition_;
    bool menuOpen_ = false;
    engine::EventListenerTouchOneByOne* tableTouches_ = nullptr;
};
