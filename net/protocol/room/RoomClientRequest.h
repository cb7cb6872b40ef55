#pragma once
// The client's one connection to a game server and the sender of every game-server command.
// A node that is started by hand and never attached, so that the reconnect delay runs as one of
// its actions. Every sender does nothing while there is no connection.
#include <cstdint>
#include <string>

#include "app/Singleton.h"
#include "engine/scene/Node.h"
#include "net/protocol/records/RoomClientRecords.h"
#include "net/protocol/room/RoomCommands.h"
#include "net/protocol/room/RoomReceivers.h"

namespace engine {
class EventListenerCustom;
}
namespace net {
class SocketDataWrapper;
}

class RoomClientRequest final : public engine::Node,
                                public Singleton<RoomClientRequest>,
                                public RoomCommands,
                                public RoomConnectionOwner {
public:
    static constexpr float kReconnectDelay = 2.0f;
    // A reconnect that has not succeeded by then gives up (the overlay goes, the player is told).
    static constexpr float kReconnectTimeout = 20.0f;
    static constexpr int kReconnectActionTag = 0x52434E;

    // The process-wide session is Singleton::GetInstance, started (running) by Ini.
    void Ini() override;
    // A separate session, started and listening; owned by the caller (tests, tools).
    static RoomClientRequest* createWithNoAutoRelease();

    // Connection management.
    void setRoomIP(const std::string& host, int port);
    void connectRoomServer();
    void ReleaseSocket() override;
    void ReSetSocketDataWrapper();
    bool getIsConnect() const { return isConnect_; }
    void setIsConnect(bool connected) override { isConnect_ = connected; }
    bool IsReconnecting() const override { return reconnecting_ != 0; }
    void testClose();
    void CloseSystemLoadingUi();
    void addEventListener();
    void removeEventListener();
    net::SocketDataWrapper* getConnection() const { return connection_; }
    const std::string& getRoomHost() const { return host_; }
    int getRoomPort() const { return port_; }

    // Commands.
    void SendLogonPacket();
    void WeChatSendRequestRoom(uint32_t roomID);
    void SendSitDownPacketTable(uint16_t tableID, uint16_t chairID, const std::string& password) override;
    void sendStandupPacket();
    void sendLeftGamePacket();
    void SendEnterTableOK() override;
    void SendUserReady();
    void OnOutCard(uint8_t card);
    void SendChip(uint8_t firstPao, uint8_t secondPao);
    void OnCardOperate(uint8_t card, uint16_t code);
    void SencCancelTing();
    void OnSendVoiceChat(const std::string& voiceFile);
    void sendQuYuMessage(uint8_t index);
    void WeChatDissolveTable();
    void WeChatUserLeaveGame();
    void WeChatReqDismissGame();
    void WeChatUserDismissComfirm(bool agree);
    void SendWeChatSingleRoundReady();
    void WeChatCreateRoom(const CMD_GF_CreateTable_QE& rule) override;
    void WeChatJoinGame(uint32_t tableID) override;

    // Used by the room layer when the logon finished, and when it leaves the room.
    void socketClientDidConnectionSuccess() override;
    void disConnection() override;

    // Automatic reconnect: at most one at a time; the logon is sent again 2 s after the drop.
    void socketReconnet();
    // Another attempt of the reconnect under way (after a refused connection), after the delay.
    void retryReconnect();
    void doReconnect();
    void socketReconnetTimeOut(float dt);
    void socketReconnetSuccese();
    void ClearSocketTimeOut();
    int getReconnecting() const { return reconnecting_; }

private:
    void scheduleReconnect();
    friend class Singleton<RoomClientRequest>;
    RoomClientRequest();
    ~RoomClientRequest() override;
    void start();
    void buildConnection();
    void send(uint16_t main, uint16_t sub, const void* data = nullptr, uint16_t size = 0);
    template <typename Record>
    void sendRecord(uint16_t main, uint16_t sub, const Record& record) {
        send(main, sub, &record, static_cast<uint16_t>(sizeof record));
    }

    net::SocketDataWrapper* connection_ = nullptr;  // owned
    std::string host_;
    int port_ = 0;
    int reconnecting_ = 0;
    bool isConnect_ = false;
    engine::EventListenerCustom* connectedListener_ = nullptr;
};
