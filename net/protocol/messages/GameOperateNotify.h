#pragma once
// The operate notice (100/103). The table changes the notice tile and the kong tile
// independently, and raises notices of its own from an empty object.
#include <cstdint>

#include "engine/core/Ref.h"
#include "net/protocol/records/RoomServerRecords.h"

class GameOperateNotify final : public engine::Ref {
public:
    static GameOperateNotify* createWithNoAutoRelease();
    static GameOperateNotify* createWithNoAutoRelease(const CMD_S_OperateNotify& record);
    bool initWithStruct(const CMD_S_OperateNotify& record);

    uint16_t wResumeUser = 0;
    uint8_t wActionMask = 0;  // the low 8 bits; no higher operation bit is used
    uint16_t wTargetUser = 0;

    uint8_t getOperateNotifyCard() const { return operateNotifyCard_; }
    void setOperateNotifyCard(uint8_t card) { operateNotifyCard_ = card; }
    uint8_t getGangActionCard() const { return gangActionCard_; }
    void setGangActionCard(uint8_t card) { gangActionCard_ = card; }
    // The notice is for the local player's chair.
    bool getIsForMe() const { return isForMe_; }
    void setIsForMe(bool forMe) { isForMe_ = forMe; }
    // Set by the table when more than one kong tile is possible.
    bool getIsMultiGang() const { return isMultiGang_; }
    void setIsMultiGang(bool multi) { isMultiGang_ = multi; }

private:
    uint8_t operateNotifyCard_ = 0;
    uint8_t gangActionCard_ = 0;
    bool isForMe_ = false;
    bool isMultiGang_ = false;
};
