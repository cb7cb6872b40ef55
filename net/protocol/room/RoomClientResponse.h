#pragma once
// The protocol handler of the game-server connection: checks each command's payload size, copies
// the record into a message object and hands it to its receiver (ReceiverRegistry). A payload
// that breaks its size rule is dropped silently and changes nothing.
#include <cstdint>

#include "net/ClientReponseDelegate.h"
#include "net/PacketFormat.h"

class RoomClientResponse : public net::ClientReponseDelegate {
public:
    // The shared handler of every game-server connection; tests may build their own.
    static RoomClientResponse* GetInstance();
    RoomClientResponse() = default;

    // True when the command was handled or ignored, false when its size rule failed.
    bool OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) override;

    // The game status of the last game option (0 until one arrives); selects the scene record.
    uint8_t getGameStatus() const { return gameStatus_; }
    bool getAllowLookon() const { return allowLookon_; }

    bool OnSocketMainLogon(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainUser(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainInfo(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainStatus(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainSystem(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainServerInfo(net::_CMD_Command command, void* data, uint16_t size);
    bool OnGameMessage(net::_CMD_Command command, void* data, uint16_t size);
    bool OnGameSceneMessage(net::_CMD_Command command, void* data, uint16_t size);

private:
    void OnSocketSubLogonFailure(const void* data, uint16_t size);
    void OnSocketSubUserCome(net::_CMD_Command command, const void* data, uint16_t size);
    void OnSocketSubStatus(net::_CMD_Command command, const void* data, uint16_t size);
    void OnSocketSubScore(net::_CMD_Command command, const void* data, uint16_t size);
    void OnSocketSubSitFailedWithCommand(net::_CMD_Command command, const void* data, uint16_t size);
    void OnSocketSubChat(const void* data, uint16_t size);
    void OnSocketSubMessage(const void* data, uint16_t size, bool fromTable);
    void OnWeChatUpDataUserRoomCard(const void* data, uint16_t size);
    void OnSubGameStartWithData(const void* data, uint16_t size);
    void OnSubOutCardWithData(const void* data, uint16_t size);
    void OnSubSendCardWithData(const void* data, uint16_t size);
    void OnSubOperateNotify(const void* data, uint16_t size);
    void OnSubOperateResult(const void* data, uint16_t size);
    void OnSubGameEndWithData(const void* data, uint16_t size);
    void OnSubQuyuWithData(const void* data, uint16_t size);
    void OnWeChatSingleBureauReady(const void* data, uint16_t size);
    void OnWeChatGameTableInfo(const void* data, uint16_t size);
    void OnWeChatGameUserReqDismiss(const void* data, uint16_t size);
    void OnGameChip(const void* data, uint16_t size);
    void OnGameChipResult(const void* data, uint16_t size);
    void OnSubOperateListenCard(const void* data, uint16_t size);
    void OnSubVoiceChat(const void* data, uint16_t size);
    void OnGameScene(const void* data, uint16_t size);

    uint8_t gameStatus_ = 0;
    bool allowLookon_ = false;
};
