/*
 * Gives the table scene one access point for its requests to the game server and lets another
 * implementation take its place. tableRequests() hands out the installed object or, without one, a
 * default that passes each call on unchanged to RoomClientRequest.
 */
#include "gametable/GameTableRequests.h"

#include "net/protocol/room/RoomClientRequest.h"

namespace {

// Keeps no state and asks for the RoomClientRequest instance on each call, so it holds no pointer
// that could go stale.
class SessionRequests final : public GameTableRequests {
public:
    void SendEnterTableOK() override { RoomClientRequest::GetInstance()->SendEnterTableOK(); }
    void SendUserReady() override { RoomClientRequest::GetInstance()->SendUserReady(); }
    void OnOutCard(uint8_t card) override { RoomClientRequest::GetInstance()->OnOutCard(card); }
    void SendChip(uint8_t firstPao, uint8_t secondPao) override {
        RoomClientRequest::GetInstance()->SendChip(firstPao, secondPao);
    }
    void OnCardOperate(uint8_t card, uint16_t code) override {
        RoomClientRequest::GetInstance()->OnCardOperate(card, code);
    }
    void SencCancelTing() override { RoomClientRequest::GetInstance()->SencCancelTing(); }
    void SendWeChatSingleRoundReady() override { RoomClientRequest::GetInstance()->SendWeChatSingleRoundReady(); }
    void sendStandupPacket() override { RoomClientRequest::GetInstance()->sendStandupPacket(); }
    void sendLeftGamePacket() override { RoomClientRequest::GetInstance()->sendLeftGamePacket(); }
    void WeChatDissolveTable() override { RoomClientRequest::GetInstance()->WeChatDissolveTable(); }
    void WeChatUserLeaveGame() override { RoomClientRequest::GetInstance()->WeChatUserLeaveGame(); }
    void WeChatReqDismissGame() override { RoomClientRequest::GetInstance()->WeChatReqDismissGame(); }
    void WeChatUserDismissComfirm(bool agree) override {
        RoomClientRequest::GetInstance()->WeChatUserDismissComfirm(agree);
    }
    void sendQuYuMessage(uint8_t index) override { RoomClientRequest::GetInstance()->sendQuYuMessage(index); }
    void OnSendVoiceChat(const std::string& url) override { RoomClientRequest::GetInstance()->OnSendVoiceChat(url); }
};

// Not owned here: the object must outlive its use, and null has to be set before it is destroyed.
GameTableRequests* installed = nullptr;

}  // namespace

// Chooses anew on each call, so an installed object takes effect from the next call on. A
// reference kept from an earlier call still leads to the former object. The default is built on
// first use and then reused.
GameTableRequests& tableRequests() {
    static SessionRequests session;
    return installed ? *installed : session;
}

void setTableRequests(GameTableRequests* requests) { installed = requests; }
