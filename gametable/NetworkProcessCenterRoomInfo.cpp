// What the table shows of the private room (its number, the rounds played, its rules) and what
// the session controller asks of the table scene (the drop of the connection, leaving, styles).
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"
#include "net/protocol/room/TableControl.h"

namespace {

constexpr float kInfoFrameGap = 58;
constexpr float kInfoLift = 17;
constexpr float kInfoFontSize = 24;
constexpr float kRuleFontSize = 21;
const engine::Color4B kCaptionColour(74, 206, 154, 255);
const engine::Color4B kValueColour(223, 205, 53, 255);
const engine::Color4B kRuleColour(160, 198, 195, 255);

engine::Label* infoLabel(engine::Node* parent, const std::string& text, const std::string& name, float x, float y,
                         float size, const engine::Color4B& colour) {
    auto* label = engine::Label::createWithSystemFont(text, "Arial", size);
    label->setTextColor(colour);
    label->setPosition(x, y);
    parent->addChild(label, 1, name);
    return label;
}

}  // namespace

void NetworkProcessCenter::SetRoomNumAndPlayCount() {
    if (tableSession().GetGameMode() != 1 || !tableInfo_) return;
    if (!roomNumberLabel_) {
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        auto* left = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe.png");
        left->setAnchorPoint(engine::Vec2(1, 0.5f));
        left->setPosition(visible.width / 2 - kInfoFrameGap, visible.height / 2 + kInfoLift);
        decorationNode_->addChild(left, 0, "roomInfoFrame");
        auto* right = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe.png");
        right->setAnchorPoint(engine::Vec2(0, 0.5f));
        right->setPosition(visible.width / 2 + kInfoFrameGap, visible.height / 2 + kInfoLift);
        decorationNode_->addChild(right, 0, "playCountFrame");
        infoLabel(decorationNode_, "房号", "roomNumberCaption", 516, 396, kInfoFontSize, kCaptionColour);
        infoLabel(decorationNode_, "局数", "playCountCaption", 761, 396, kInfoFontSize, kCaptionColour);
        roomNumberLabel_ = infoLabel(decorationNode_, "", "roomNumberLabel", 515, 355, kInfoFontSize, kValueColour);
        playCountLabel_ = infoLabel(decorationNode_, "", "playCountLabel", 762, 355, kInfoFontSize, kValueColour);
    }
    static_cast<engine::Label*>(roomNumberLabel_)->setString(std::to_string(tableInfo_->dwTableID));
    static_cast<engine::Label*>(playCountLabel_)
        ->setString(std::to_string(tableInfo_->wPlayedCount) + "/" + std::to_string(tableInfo_->TableRule.wPlayCount));
}

void NetworkProcessCenter::setWanfaType() {
    if (wanfaShown_ || !tableInfo_) return;
    wanfaShown_ = true;
    const CMD_GF_CreateTable_QE& rule = tableInfo_->TableRule;
    std::string text = rule.wGameCity != 0 ? "Vesho" : "Qelaro";
    text += rule.wGameType != 0 ? "·自摸玩法" : "·点炮玩法";
    if (rule.wQueMen != 0) text += "·缺门";
    if (rule.wKaZi != 0) text += "·卡子";
    if (rule.wLianJiu != 0) text += "·连九";
    if (rule.wDaJiangMo != 0) text += "·大将抹";
    if (rule.wBanBanGao != 0) text += "·般般高";
    auto* frame = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe2.png");
    frame->setPosition(640, 450);
    decorationNode_->addChild(frame, 0, "wanfaFrame");
    infoLabel(decorationNode_, text, "wanfaLabel", 643, 450, kRuleFontSize, kRuleColour);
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
