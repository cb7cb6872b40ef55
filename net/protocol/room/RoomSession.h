#pragma once
// What the room layer needs of the session controller: how the room is entered and the rule of
// the table to create. The session controller implements it.
#include <cstdint>

#include "net/protocol/records/RoomClientRecords.h"

class RoomSession {
public:
    virtual ~RoomSession() = default;
    // 0 ordinary rooms; any other value: private tables.
    virtual int GetGameMode() const = 0;
    // 0 create a table, 1 join by number, 2 return to the room of the logon.
    virtual int GetGameEnterMode() const = 0;
    virtual void SetGameEnterMode(int mode) = 0;
    virtual uint32_t getJoinGameTableId() const = 0;
    virtual uint32_t getCurRoomID() const = 0;
    virtual CMD_GF_CreateTable_QE GetCreateTableRule() const = 0;
    virtual void setReadyForMWSDK(int ready) = 0;
};
