/*
 * Builds operate notices, either empty with default fields or filled from a server record; the
 * flags isForMe_ and isMultiGang_ are left for the caller to set.
 */
#include "net/protocol/messages/GameOperateNotify.h"

GameOperateNotify* GameOperateNotify::createWithNoAutoRelease() { return new GameOperateNotify(); }

GameOperateNotify* GameOperateNotify::createWithNoAutoRelease(const CMD_S_OperateNotify& record) {
    auto* object = new GameOperateNotify();
    object->initWithStruct(record);
    return object;
}

bool GameOperateNotify::initWithStruct(const CMD_S_OperateNotify& record) {
    wResumeUser = record.wResumeUser;
    // Keeps the low byte: 0x0140 becomes 0x40.
    wActionMask = static_cast<uint8_t>(record.wActionMask & 0xFF);
    wTargetUser = record.wTargetUser;
    operateNotifyCard_ = record.cbActionCard;
    gangActionCard_ = record.cbActionCard;
    return true;
}
