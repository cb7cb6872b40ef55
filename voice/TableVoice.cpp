/*
 * Connects the voice kit's callbacks to the functions the table supplies. login() is answered in
 * onLoginListern, which sets loggedIn_, and incoming clips are dropped until that is true. A clip
 * that arrives during playback waits in queue_, and onFinishPlayListern starts the next one. The
 * chair number travels through the kit as text and comes back as ext, which tells the callbacks
 * whose seat to mark.
 */
#include "voice/TableVoice.h"

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/Base64.h"
#include "app/BuildSettings.h"
#include "app/GameCfg.h"
#include "app/GlobalUserData.h"
#include "app/Md5.h"
#include "app/Prompts.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/system/FileUtils.h"
#include "net/protocol/LocalSession.h"
#include "voice/YunVa_ControlLayer.h"

TableVoice::TableVoice(Table table) : table_(std::move(table)) { platform::voiceKit().addListener(this); }

// Pairs with the registration in the constructor, so the kit is not left holding a pointer to a
// destroyed listener.
TableVoice::~TableVoice() { platform::voiceKit().removeListener(this); }

std::string TableVoice::recordingPath() { return engine::FileUtils::getInstance()->getWritablePath() + "local.opus"; }

void TableVoice::login() {
    const GlobalUserData* user = protocol::localUser();
    const std::string id = std::to_string(user->dwUserID);
    platform::VoiceKit& kit = platform::voiceKit();
    kit.setAccount({GameCfg::GetInstance()->getVoiceUrl(), "Basic " + base64_encode(id + ":" + user->szPassword)});
    kit.cpLogin(id, Md5Encryption(id + buildsettings::kVoiceKitLoginSalt));
}

void TableVoice::logout() {
    platform::voiceKit().cpLogout();
    loggedIn_ = false;
    // Clips still waiting belong to this table and must not play after a later login.
    queue_.clear();
    // The control is only hidden, so the next successful login shows the same one again.
    if (control_) control_->setVisible(false);
}

void TableVoice::onLoginListern(int result, const std::string& message) {
    loggedIn_ = result == 0;
    if (!loggedIn_) {
        ENGINE_LOG_INFO("voice: login failed (%d) %s", result, message.c_str());
        if (control_) control_->setVisible(false);
        return;
    }
    platform::voiceKit().setRecord(kMaxRecordSeconds, true);
    if (!control_ && table_.node) {
        control_ = YunVa_ControlLayer::CreateInstace();
        table_.node->addChild(control_, kControlZOrder, YunVa_ControlLayer::kName);
    }
    if (control_) control_->setVisible(true);
}

void TableVoice::onStopRecordListern(const std::string& path, float) {
    platform::VoiceKit& kit = platform::voiceKit();
    if (kit.isCancelled() || path.empty()) return;
    kit.upLoadFile(path);
    if (kit.isPlaying()) kit.stopPlay();
    kit.playRecord("", path, std::to_string(table_.localChair ? table_.localChair() : 0));
}

void TableVoice::onUpLoadFileListern(int result, const std::string& url, int percent, const std::string& message) {
    // A 99-byte address still goes out, while one of 100 bytes ends in the failure prompt.
    if (result == 0 && percent == 100 && !url.empty() && url.size() <= kMaxUrlBytes) {
        if (table_.sendClip) table_.sendClip(url);
        return;
    }
    ENGINE_LOG_INFO("voice: the clip was not sent: %s", message.c_str());
    showSystemPrompt(kUploadFailedText);
}

void TableVoice::onUserVoiceChat(uint16_t chair, const std::string& url) {
    if (!loggedIn_ || url.empty()) return;
    // The speaker has already heard this clip from the local file in onStopRecordListern.
    if (table_.localChair && chair == table_.localChair()) return;
    if (platform::voiceKit().isPlaying()) {
        queue_.push_back({chair, url});
        return;
    }
    platform::voiceKit().playRecord(url, "", std::to_string(chair));
}

bool TableVoice::chairOf(const std::string& ext, uint16_t& chair) {
    // Digits only and at most five of them keep std::stoul from throwing, and five are enough for
    // any uint16_t chair.
    if (ext.empty() || ext.size() > 5 || ext.find_first_not_of("0123456789") != std::string::npos) return false;
    chair = static_cast<uint16_t>(std::stoul(ext));
    return true;
}

void TableVoice::duck(bool down) {
    AppData* session = AppData::GetInstance();
    AudioEngineManager* audio = AudioEngineManager::GetInstance();
    const float volume = down ? 0.0f : 1.0f;
    // A channel the player has closed is left untouched, otherwise the return to 1.0 after a clip
    // would switch it on.
    if (!session->getCloseGameMusic()) audio->setGameMusicVolume(volume);
    if (!session->getCloseGameEffect()) audio->setGameEffectVolume(volume);
}

void TableVoice::onDownloadVoiceListern(const std::string& ext) {
    uint16_t chair = 0;
    if (!chairOf(ext, chair)) return;
    duck(true);
    if (table_.showSpeaking) table_.showSpeaking(chair, true);
}

void TableVoice::onFinishPlayListern(const std::string& ext, bool) {
    uint16_t chair = 0;
    if (chairOf(ext, chair) && table_.showSpeaking) table_.showSpeaking(chair, false);
    // Runs even when ext names no chair, so the sound comes back and the queue moves on
    // regardless.
    duck(false);
    playNext();
}

void TableVoice::playNext() {
    platform::VoiceKit& kit = platform::voiceKit();
    if (queue_.empty() || kit.isPlaying()) return;
    // Taken off the queue before playback starts, so the same clip cannot be picked twice.
    Clip next = std::move(queue_.front());
    queue_.pop_front();
    kit.playRecord(next.url, "", std::to_string(next.chair));
}

void TableVoice::onRecordVoiceListern(int volume) {
    // Scales loudness to bars, multiplying first because volume / 100 would be 0 for anything
    // below 100: 19 gives 0, 50 gives 2, 100 gives 5.
    if (control_) control_->updateVoiceChatVolume(volume * 5 / 100);
}
