// What the table shows of the private room (its number, the rounds played, its rules) and what
// the session controller asks of the table scene (the drop of the connection, leaving, styles).
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/RoomDecorations.h"
#include "gametable/TableSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"
#include "net/protocol/room/TableControl.h"

void NetworkProcessCenter::SetRoomNumAndPlayCount() {
    if (tableSession().GetGameMode() != 1 || !tableInfo_) return;
    if (!roomNumberLabel_) {
        const roomdecor::RoomBoxes boxes = roomdecor::addRoomBoxes(decorationNode_, 0);
        roomNumberLabel_ = boxes.roomNumber;
        playCountLabel_ = boxes.playCount;
    }
    roomNumberLabel_->setString(std::to_string(tableInfo_->dwTableID));
    playCountLabel_->setString(std::to_string(tableInfo_->wPlayedCount) + "/" +
                               std::to_string(tableInfo_->TableRule.wPlayCount));
}

void NetworkProcessCenter::setWanfaType() {
    if (wanfaShown_ || !tableInfo_) return;
    wanfaShown_ = true;
    const CMD_GF_CreateTable_QE& rule = tableInfo_->TableRule;
    roomdecor::RuleFlags flags;
    flags.vesho = rule.wGameCity != 0;
    flags.selfDrawn = rule.wGameType != 0;
    flags.queMen = rule.wQueMen != 0;
    flags.kaZi = rule.wKaZi != 0;
    flags.lianJiu = rule.wLianJiu != 0;
    flags.daJiangMo = rule.wDaJiangMo != 0;
    flags.banBanGao = rule.wBanBanGao != 0;
    roomdecor::addRuleLine(decorationNode_, roomdecor::ruleText(flags), 0);
}

// --- what the session controller asks -----------------------------------------------------------

void NetworkProcessCenter::onServerDropped() {
    RoomClientRequest* session = RoomClientRequest::GetInstance();
    session->setIsConnect(false);
    if (matchStarted_ && !matchOver_) {
        if (session->IsReconnecting()) {
            // The reconnect under way failed to connect: it tries again until its time-out.
            session->retryReconnect();
        } else if (reconnectAttempts_ == 0) {
            ++reconnectAttempts_;
            session->socketReconnet();
        } else {
            // Dropped again after a reconnect that had given up.
            session->socketReconnetTimeOut(0);
        }
        return;
    }
    if (table_) table_->setIsTableLeft(true);
    stopAllActions();
    leaveTableScene();
}

void NetworkProcessCenter::leaveTableScene() {
    if (RoomControl* room = RoomControl::GetInstance()) room->disConnectionSocket();
    if (RoomScreens* screens = ReceiverRegistry::instance().getScreens()) {
        screens->popTableScene();
    } else {
        engine::Director::getInstance()->popScene();
    }
}

void NetworkProcessCenter::refreshTileStyle() { ChangeCardRes(tableSession().getResType()); }

void NetworkProcessCenter::refreshDeskBackground() { ChangeDeskRes(tableSession().getGameDeskResType()); }
