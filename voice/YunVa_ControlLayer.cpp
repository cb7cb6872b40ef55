/*
 * Turns touches on the microphone button into start, stop and cancel calls on the voice kit, and
 * keeps the panel in step with them. The button's listener feeds onClickMicrophone, while
 * YunVaSchedule adds up the time held and acts on the limits. Both work on recording_ and
 * elapsed_, and elapsed_ is used a second time to time the too-short warning. A stopped recording
 * reaches TableVoice through the kit's listener, and TableVoice sends loudness levels back to
 * updateVoiceChatVolume.
 */
#include "voice/YunVa_ControlLayer.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/VoiceKit.h"
#include "voice/TableVoice.h"

// Set by init() and cleared by the destructor, so it is null while no layer exists.
YunVa_ControlLayer* YunVa_ControlLayer::instance_ = nullptr;

namespace {

constexpr float kButtonRightGap = 65;
// Under the chat button, over the right seat's panel: the offer buttons at the right edge further
// down would lie on it.
constexpr float kButtonY = 570;
constexpr float kPromptFontSize = 30;
constexpr const char* kTickKey = "voiceControlTick";
// Has to match the size of volumeBars_ and the factor 5 with which TableVoice scales the loudness.
constexpr int kBars = 5;

// Channels closed in the settings are skipped, so restoring to 1.0 does not make them audible.
void setVolumes(float volume) {
    AppData* session = AppData::GetInstance();
    AudioEngineManager* audio = AudioEngineManager::GetInstance();
    if (!session->getCloseGameMusic()) audio->setGameMusicVolume(volume);
    if (!session->getCloseGameEffect()) audio->setGameEffectVolume(volume);
}

}  // namespace

YunVa_ControlLayer* YunVa_ControlLayer::CreateInstace() {
    return engine::autoreleasedIfInitialised(new YunVa_ControlLayer());
}

YunVa_ControlLayer::~YunVa_ControlLayer() {
    // If a newer layer has already taken the pointer, destroying the older one must not clear it.
    if (instance_ == this) instance_ = nullptr;
}

bool YunVa_ControlLayer::init() {
    if (!Layer::init()) return false;
    instance_ = this;
    setName(kName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    frame_ = engine::Sprite::createWithSpriteFrameName("NIM_audio_frame.png");
    frame_->setPosition(visible.width / 2, visible.height / 2);
    frame_->setVisible(false);
    addChild(frame_, 1, "voiceFrame");
    const engine::Size size = frame_->getContentSize();
    microphone_ = engine::Sprite::createWithSpriteFrameName("NIM_audio_microphone.png");
    microphone_->setAnchorPoint(engine::Vec2(0, 0));
    microphone_->setPosition(100, 130);
    frame_->addChild(microphone_, 0, "voiceMicrophone");
    // The warning and the cancel picture share one spot on the panel, so onClickMicrophone hides
    // both at the start and later shows the one that applies.
    warning_ = engine::Sprite::createWithSpriteFrameName("NIM_audio_warnning.png");
    warning_->setPosition(size.width / 2, 220);
    frame_->addChild(warning_, 0, "voiceWarning");
    cancel_ = engine::Sprite::createWithSpriteFrameName("NIM_audio_cancel.png");
    cancel_->setPosition(size.width / 2, 220);
    frame_->addChild(cancel_, 0, "voiceCancel");
    prompt_ = engine::Label::createWithSystemFont("", "Arial", kPromptFontSize);
    prompt_->setPosition(size.width / 2, 50);
    frame_->addChild(prompt_, 0, "voicePrompt");
    for (int i = 0; i < kBars; ++i) {
        auto* bar = engine::Sprite::createWithSpriteFrameName("NIM_audio_volume.png");
        bar->setAnchorPoint(engine::Vec2(0, 0));
        // The bars climb beside the microphone and widen upwards: from its position (100, 130),
        // bar 0 sits at (220, 130) at half width and bar 4 at (220, 210) at full width.
        bar->setPosition(microphone_->getPositionX() + 120, microphone_->getPositionY() + 20.0f * i);
        bar->setScaleX(0.5f + 0.125f * i);
        bar->setVisible(false);
        frame_->addChild(bar, 0, "voiceVolume" + std::to_string(i));
        volumeBars_[static_cast<size_t>(i)] = bar;
    }

    microphoneButton_ = engine::ui::Button::create("YV_microphone1.png", "", "", engine::TextureResType::PLIST);
    microphoneButton_->setName("MicrophoneButton");
    microphoneButton_->setPressedActionEnabled(true);
    microphoneButton_->setZoomScale(-0.1f);
    microphoneButton_->setPosition(engine::Vec2(visible.width - kButtonRightGap, kButtonY));
    using Type = engine::ui::Widget::TouchEventType;
    microphoneButton_->addTouchEventListener([this](engine::Ref*, Type type) {
        switch (type) {
            case Type::BEGAN: onClickMicrophone(0, true); break;
            case Type::MOVED:
                // Each move tests the finger against the button again, so sliding off and back on
                // can arm and disarm the cancel repeatedly within one hold.
                onClickMicrophone(1, microphoneButton_->hitTest(microphoneButton_->getTouchMovePosition()));
                break;
            case Type::ENDED: onClickMicrophone(2, true); break;
            case Type::CANCELED: onClickMicrophone(3, false); break;
        }
    });
    addChild(microphoneButton_, 2);
    return true;
}

void YunVa_ControlLayer::onEnter() {
    Layer::onEnter();
    schedule([this](float dt) { YunVaSchedule(dt); }, kTickSeconds, kTickKey);
}

void YunVa_ControlLayer::onExit() {
    unschedule(kTickKey);
    // Leaving the scene in mid-hold drops the recording. Without this the kit would go on
    // recording and the music would stay at zero, as the tick that enforces the limit is already
    // gone.
    if (recording_) {
        platform::voiceKit().cancelRecord();
        recording_ = false;
        restoreVolumes();
    }
    Layer::onExit();
}

void YunVa_ControlLayer::restoreVolumes() {
    // Zeroed here as well, because the too-short warning counts its own time from the release.
    elapsed_ = 0;
    setVolumes(1.0f);
}

void YunVa_ControlLayer::onClickMicrophone(int event, bool onButton) {
    platform::VoiceKit& kit = platform::voiceKit();
    switch (event) {
        case 0:
            // Playback in progress is stopped before recording begins.
            kit.stopPlay();
            kit.startRecord(TableVoice::recordingPath());
            frame_->setVisible(true);
            microphone_->setVisible(true);
            warning_->setVisible(false);
            cancel_->setVisible(false);
            prompt_->setString(kSlideToCancelText);
            recording_ = true;
            // A new press may come while the last warning is still showing. Clearing the flag and
            // the time gives this recording a fresh count.
            tooShort_ = false;
            cancelArmed_ = false;
            elapsed_ = 0;
            setVolumes(0.0f);
            break;
        case 1:
            // Once the time limit has ended the recording, the finger can still move, and the
            // hidden panel must not react.
            if (!recording_) break;
            // The visible cancel picture means the finger had slid off. Without this test every
            // small move on the button would overwrite the countdown text.
            if (onButton && cancel_->isVisible()) {
                microphone_->setVisible(true);
                prompt_->setString(kSlideToCancelText);
                cancel_->setVisible(false);
                cancelArmed_ = false;
            } else if (!onButton) {
                microphone_->setVisible(false);
                // Setting cancelArmed_ below keeps later loudness reports from showing the bars
                // again.
                for (engine::Sprite* bar : volumeBars_) bar->setVisible(false);
                cancel_->setVisible(true);
                prompt_->setString(kReleaseToCancelText);
                cancelArmed_ = true;
            }
            break;
        case 2:
            if (recording_) {
                // elapsed_ grows only with the ticks of about 0.3 seconds, so the measure is
                // coarse: three ticks make 0.9 and count as too short, four make 1.2 and are sent.
                if (elapsed_ < kShortestSeconds) {
                    kit.cancelRecord();
                    microphone_->setVisible(false);
                    for (engine::Sprite* bar : volumeBars_) bar->setVisible(false);
                    warning_->setVisible(true);
                    prompt_->setString(kTooShortText);
                    // The panel stays open to show the warning, and YunVaSchedule closes it later.
                    tooShort_ = true;
                } else {
                    // The kit reports the finished file to TableVoice::onStopRecordListern, which
                    // uploads it.
                    kit.stopRecord();
                    frame_->setVisible(false);
                }
            }
            recording_ = false;
            restoreVolumes();
            break;
        // Reached by event 3. The panel closes at once, with no warning, however short the
        // recording was.
        default:
            if (recording_) kit.cancelRecord();
            frame_->setVisible(false);
            recording_ = false;
            restoreVolumes();
            break;
    }
}

void YunVa_ControlLayer::YunVaSchedule(float dt) {
    if (recording_) {
        elapsed_ += dt;
        if (elapsed_ > kCountdownFrom) {
            char text[64];
            // The cast drops the fraction: at 5.1 seconds 9.9 remain and the text says 9, and
            // during the last second it says 0.
            std::snprintf(text, sizeof text, "还可以说%d秒", static_cast<int>(kLongestSeconds - elapsed_));
            prompt_->setString(text);
        }
        if (elapsed_ > kLongestSeconds) {
            platform::voiceKit().stopRecord();
            frame_->setVisible(false);
            recording_ = false;
            // The finger may still be down: a later release finds nothing recording.
            restoreVolumes();
        }
    } else if (tooShort_) {
        // Counts from zero after the release, so with 0.3-second ticks the warning goes at the
        // fourth, at about 1.2 seconds.
        elapsed_ += dt;
        if (elapsed_ > kShortestSeconds) {
            frame_->setVisible(false);
            tooShort_ = false;
            elapsed_ = 0;
        }
    }
}

void YunVa_ControlLayer::updateVoiceChatVolume(int level) {
    // A report that comes after the recording has ended, or while the cancel picture is up, must
    // not bring bars back. Otherwise level 3 shows bars 0 to 2, and level 0 hides all five.
    if (cancelArmed_ || !recording_) return;
    // As loud as the level: that many bars from the bottom.
    for (int i = 0; i < kBars; ++i) volumeBars_[static_cast<size_t>(i)]->setVisible(i < level);
}
