// Voice messages at the table: the voice module logs in while a private table is shown; the
// table sends the clips' addresses and shows the horn on the speaker's seat.
#include "app/AppData.h"
#include "gametable/GameTableRequests.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TextMessages.h"
#include "voice/TableVoice.h"

void NetworkProcessCenter::startVoice() {
    if (tableSession().GetGameMode() != 1 || !AppData::GetInstance()->getUseYWSDK()) return;
    if (!voice_) {
        TableVoice::Table table;
        table.node = this;
        table.localChair = [this] { return getLocalChair(); };
        table.showSpeaking = [this](uint16_t chair, bool speaking) {
            if (speaking) {
                UserSpeak(chair);
            } else {
                UserSpeakFinish(chair);
            }
        };
        table.sendClip = [](const std::string& url) { tableRequests().OnSendVoiceChat(url); };
        voice_ = std::make_unique<TableVoice>(std::move(table));
    }
    voice_->login();
}

void NetworkProcessCenter::stopVoice() {
    if (voice_) voice_->logout();
}

void NetworkProcessCenter::onUserVoiceChat(TAVU_GameVoiceChat* voice) {
    if (voice_) voice_->onUserVoiceChat(voice->wChairID, voice->szVoiceFile);
    voice->release();
}

void NetworkProcessCenter::UserSpeak(uint16_t chair) {
    if (UserFaceInfo* panel = getUserFace(chair)) panel->playHornAction(true);
}

void NetworkProcessCenter::UserSpeakFinish(uint16_t chair) {
    if (UserFaceInfo* panel = getUserFace(chair)) panel->playHornAction(false);
}
