#pragma once
// The style panel at the table's right edge: three tile colours and three desk backgrounds, the
// current ones checked. A choice is stored and applied to the table at once. Made each time it
// opens; any touch closes it (the touch still reaches the buttons).
#include <array>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class GameSetLayer : public engine::Layer {
public:
    static constexpr const char* kName = "GameSetLayer";
    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr const char* kCardSetting = "GameCardColorType";
    static constexpr const char* kDeskSetting = "GameDeskColorType";

    static GameSetLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setLayerOpenAnima();
    void setLayerCloseAnima();
    // Tile colours: 1 green, 2 yellow, 3 blue; desks: 0 green, 1 blue, 2 yellow.
    void onCardButtonCallback(int resType);
    void onBgButtonCallback(int deskType);

private:
    GameSetLayer() = default;
    engine::ui::Button* addChoice(const char* name, const char* picture, const char* checkPicture, float x, float y);
    void checkChoices(int resType, int deskType);

    engine::Sprite* panel_ = nullptr;
    // green, blue, yellow in both rows
    std::array<engine::ui::Button*, 3> cardButtons_{};
    std::array<engine::ui::Button*, 3> deskButtons_{};
    engine::Vec2 openPosition_;
    engine::Vec2 closedPosition_;
    bool open_ = false;
    engine::EventListenerTouchOneByOne* touches_ = nullptr;
};
