#pragma once
// The hold-to-talk control at the table's right edge: holding the microphone button records
// (music and effects turned down meanwhile), sliding off it arms the cancel, letting go on it sends
// the clip, letting go off it drops it. Under a second is too short; from five seconds on the
// panel counts down to the fifteen-second limit, where the clip goes by itself. One instance.
#include <array>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class YunVa_ControlLayer : public engine::Layer {
public:
    static constexpr const char* kName = "NIM_ControlLayer";
    static constexpr float kTickSeconds = 0.3f;
    static constexpr float kShortestSeconds = 1.0f;
    static constexpr float kCountdownFrom = 5.0f;
    static constexpr float kLongestSeconds = 15.0f;
    static constexpr const char* kSlideToCancelText = "滑动手指，取消发送";
    static constexpr const char* kReleaseToCancelText = "松开手指，取消发送";
    static constexpr const char* kTooShortText = "录音时间太短";

    static YunVa_ControlLayer* CreateInstace();
    static YunVa_ControlLayer* GetInstance() { return instance_; }
    ~YunVa_ControlLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The button's touch events: 0 began, 1 moved (onButton: the finger is over the button),
    // 2 ended on it, 3 cancelled (ended off it).
    void onClickMicrophone(int event, bool onButton);
    void YunVaSchedule(float dt);
    // Bars shown for a loudness level 0..5.
    void updateVoiceChatVolume(int level);

    bool isRecording() const { return recording_; }

private:
    YunVa_ControlLayer() = default;
    static YunVa_ControlLayer* instance_;
    void restoreVolumes();

    engine::ui::Button* microphoneButton_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* microphone_ = nullptr;
    engine::Sprite* warning_ = nullptr;
    engine::Sprite* cancel_ = nullptr;
    std::array<engine::Sprite*, 5> volumeBars_{};
    engine::Label* prompt_ = nullptr;
    bool recording_ = false;
    bool tooShort_ = false;
    float elapsed_ = 0;
    bool cancelArmed_ = false;
};
