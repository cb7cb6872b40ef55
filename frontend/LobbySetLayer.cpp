/*
 * Loads the settings view from a layout file and ties its two sound switches to the session, the
 * saved settings and the audio. A press flips the flag in AppData, writes it to UserDefault and
 * pauses or resumes the sound, after which showSwitches redraws both buttons from AppData. The
 * flags have a reversed sense: true means the sound is off. Logging out is handed to a
 * confirmation dialog together with the logout event's name.
 */
#include "frontend/LobbySetLayer.h"

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/ButtonFeedback.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "frontend/SystemSelectPromptLayer.h"
#include "frontend/TAVU_LobbyLayer.h"

namespace {

constexpr const char* kSheet = "set_image.plist";
constexpr const char* kLayoutFile = "QELA_Layer_SettingLayer.csb";
constexpr const char* kSwitchOn = "QELA_Setting/qela_setting_btn_open.png";
constexpr const char* kSwitchOff = "QELA_Setting/qela_setting_btn_close.png";

}  // namespace

LobbySetLayer* LobbySetLayer::create() {
    return engine::autoreleasedIfInitialised(new LobbySetLayer());
}

bool LobbySetLayer::init() {
    if (!ModalDialog::init()) {
        return false;
    }
    setName(kName);
    // Loaded before the view, because showSwitches, called from loadView, looks its pictures up as
    // sprite frames.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    loadView();
    enterAnimation();
    return true;
}

void LobbySetLayer::loadView() {
    view_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(view_);
    setPanel(engine::ui::Helper::seekByName(view_, "AnimaPanel"));
    // The cast gives null when the widget is absent or is not a button; showSwitches checks for
    // that before it sets a picture.
    musicButton_ = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(view_, "MusicBtn"));
    effectButton_ = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(view_, "EffectBtn"));
    screens::wireButton(musicButton_, [this] { onFunButtonCallback(true); });
    screens::wireButton(effectButton_, [this] { onFunButtonCallback(false); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "QuitButton"), [this] { quitLogin(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "CloseButton"), [this] { onCloseButtonCallback(); },
                         screens::kSoundCloseButton);
    showSwitches();
}

void LobbySetLayer::showSwitches() {
    const AppData* session = AppData::GetInstance();
    if (musicButton_ != nullptr) {
        musicButton_->loadTextureNormal(session->getCloseGameMusic() ? kSwitchOff : kSwitchOn,
                                        engine::TextureResType::PLIST);
    }
    if (effectButton_ != nullptr) {
        effectButton_->loadTextureNormal(session->getCloseGameEffect() ? kSwitchOff : kSwitchOn,
                                         engine::TextureResType::PLIST);
    }
}

// The argument picks the switch: true for music, false for effects. With the music flag at false,
// a press computes closed = true, stores and saves true and pauses; the next press stores false
// and resumes.
void LobbySetLayer::onFunButtonCallback(bool music) {
    AppData* session = AppData::GetInstance();
    AudioEngineManager* audio = AudioEngineManager::GetInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (music) {
        const bool closed = !session->getCloseGameMusic();
        session->setCloseGameMusic(closed);
        settings->setBoolForKey(kMusicSetting, closed);
        if (closed) {
            audio->pauseGameMusic();
        } else {
            // Full volume is set before resuming, so the music does not return at whatever level
            // was set earlier.
            audio->setGameMusicVolume(1.0f);
            audio->resumeGameMusic();
        }
    } else {
        const bool closed = !session->getCloseGameEffect();
        session->setCloseGameEffect(closed);
        settings->setBoolForKey(kEffectSetting, closed);
        if (closed) {
            audio->pauseGameEffect();
        } else {
            audio->setGameEffectVolume(1.0f);
            audio->resumeGameEffect();
        }
    }
    showSwitches();
}

void LobbySetLayer::onCloseButtonCallback() { closeView(); }

void LobbySetLayer::quitLogin() {
    // The settings dialog begins to close before the question has been answered.
    closeView();
    SystemSelectPromptLayer::createToScene(kLogoutQuestion, TAVU_LobbyLayer::kLogoutEvent);
}

void LobbySetLayer::closeView() { exitAnimation(); }
