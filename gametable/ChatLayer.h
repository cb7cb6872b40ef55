#pragma once
// The quick-chat panel: ten phrase buttons in a list that slides in from the right edge. A phrase
// starts the chat button's cool-down, goes to the game server and closes the panel. Made on the
// table's first use and then kept.
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
namespace ui {
class ListView;
}
}  // namespace engine

class ChatLayer : public engine::Layer {
public:
    static constexpr const char* kName = "ChatLayer";
    static constexpr float kShowSeconds = 0.25f;
    static constexpr float kHideSeconds = 0.15f;

    static ChatLayer* create();
    bool init() override;

    void showChatAnimation();
    void hideChatAnimation();
    // The phrase pictures again (after the voice preference changed).
    void resetQuYuMessage();
    void onClickQuYuButtonCallback(int index);
    bool isShown() const { return shown_; }

private:
    ChatLayer() = default;

    engine::Sprite* panel_ = nullptr;
    engine::ui::ListView* phrases_ = nullptr;
    int voiceType_ = 0;
    bool shown_ = false;
};
