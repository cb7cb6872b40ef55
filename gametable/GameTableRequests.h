#pragma once
// The game-server requests the table scene sends. By default they go through the game-server
// session (RoomClientRequest); tests install a recorder to see what the table asked for.
#include <cstdint>
#include <string>

class GameTableRequests {
public:
    virtual ~GameTableRequests() = default;
    virtual void SendEnterTableOK() = 0;
    virtual void SendUserReady() = 0;
    virtual void OnOutCard(uint8_t card) = 0;
    virtual void SendChip(uint8_t firstPao, uint8_t secondPao) = 0;
    virtual void OnCardOperate(uint8_t card, uint16_t code) = 0;
    virtual void SencCancelTing() = 0;
    virtual void SendWeChatSingleRoundReady() = 0;
    virtual void sendStandupPacket() = 0;
    virtual void sendLeftGamePacket() = 0;
    // Private rooms: dissolve before the first round (owner), leave before it (anyone else),
    // ask for a dismiss vote, vote.
    virtual void WeChatDissolveTable() = 0;
    virtual void WeChatUserLeaveGame() = 0;
    virtual void WeChatReqDismissGame() = 0;
    virtual void WeChatUserDismissComfirm(bool agree) = 0;
    // A quick-chat phrase (0..9) and a voice clip's address.
    virtual void sendQuYuMessage(uint8_t index) = 0;
    virtual void OnSendVoiceChat(const std::string& url) = 0;
};

// The requests in use: the installed ones, or the game-server session's.
GameTableRequests& tableRequests();
// Installs other requests (null: back to the game-server session). The caller keeps ownership.
void setTableRequests(GameTableRequests* requests);
