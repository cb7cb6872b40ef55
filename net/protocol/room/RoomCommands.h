#pragma once
// The game-server commands and connection steps the room layer uses; RoomClientRequest is the
// real one.
#include <cstdint>
#include <string>

#include "net/protocol/records/RoomClientRecords.h"

class RoomCommands {
public:
    virtual ~RoomCommands() = default;
    virtual void SendSitDownPacketTable(uint16_t tableID, uint16_t chairID, const std::string& password) = 0;
    virtual void SendEnterTableOK() = 0;
    virtual void WeChatJoinGame(uint32_t tableID) = 0;
    virtual void WeChatCreateRoom(const CMD_GF_CreateTable_QE& rule) = 0;
    virtual void setIsConnect(bool connected) = 0;
    virtual bool IsReconnecting() const = 0;
    // The logon finished: the connection arms its keep-alive watchdog and reports the success.
    virtual void socketClientDidConnectionSuccess() = 0;
    // Closes the connection without a report (it is not released).
    virtual void disConnection() = 0;
};
