// Leaving the table and ending the room together: the dismiss vote and its dialog, the owner's
// dissolve and invite buttons before the first round, and the invitation share.
#include <algorithm>
#include <string>

#include "app/ButtonFeedback.h"
#include "app/GlobalUserData.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "gametable/GameDismissLayer.h"
#include "gametable/GameTableRequests.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/TableControl.h"
#include "share/RoomInvitation.h"

namespace {

constexpr float kOwnerButtonGap = 190;
constexpr float kOwnerButtonY = 250;

}  // namespace

void NetworkProcessCenter::addTableEventListeners() {
    if (!tableListeners_.empty()) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const std::pair<const char*, void (NetworkProcessCenter::*)()> handlers[] = {
        {kDismissOrderEvent, &NetworkProcessCenter::SendDismissGameOrder},
        {kDissolveRoomEvent, &NetworkProcessCenter::EventDissolveGameRoom},
        {kAgreeEndEvent, &NetworkProcessCenter::SendUserAgreeToEndGame},
        {kRefuseEndEvent, &NetworkProcessCenter::SendUserNotAgreeToEndGame},
    };
    for (const auto& [name, handler] : handlers) {
        tableListeners_.push_back(
            events->addCustomEventListener(name, [this, handler = handler](engine::EventCustom*) { (this->*handler)(); }));
    }
}

void NetworkProcessCenter::removeTableEventListeners() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : tableListeners_) events->removeEventListener(listener);
    tableListeners_.clear();
}

// --- leaving ----------------------------------------------------------------------------------

void NetworkProcessCenter::quitGame() {
    TableSession& session = tableSession();
    if (matchOver_) {
        if (table_) table_->setIsTableLeft(true);
        stopAllActions();
        tableRequests().sendStandupPacket();
    } else if (matchStarted_) {
        session.askQuestion(kAskDismissText, kDismissOrderEvent);
    } else if (!tableInfo_) {
        return;
    } else if (tableInfo_->dwOwnerUserID == protocol::localUser()->dwUserID) {
        session.askQuestion(kAskDissolveText, kDissolveRoomEvent);
    } else {
        tableRequests().WeChatUserLeaveGame();
    }
}

void NetworkProcessCenter::SendDismissGameOrder() {
    ENGINE_LOG_INFO("table: asking for a dismiss vote");
    tableRequests().WeChatReqDismissGame();
}

void NetworkProcessCenter::EventDissolveGameRoom() {
    ownerDissolving_ = true;
    tableRequests().WeChatDissolveTable();
}

void NetworkProcessCenter::SendUserAgreeToEndGame() { tableRequests().WeChatUserDismissComfirm(true); }

void NetworkProcessCenter::SendUserNotAgreeToEndGame() { tableRequests().WeChatUserDismissComfirm(false); }

// --- the vote -----------------------------------------------------------------------------------

void NetworkProcessCenter::WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* dismiss) {
    ENGINE_LOG_INFO("table: dismiss vote %s, %u s left, votes %u %u %u %u", dismiss->cbDismissing ? "open" : "over",
                    dismiss->dwLeftSeconds, dismiss->cbVoteStatus[0], dismiss->cbVoteStatus[1], dismiss->cbVoteStatus[2],
                    dismiss->cbVoteStatus[3]);
    if (dismiss->cbDismissing != 0) {
        if (dismissLayer_ && dismissLayer_->isRefused()) {
            GameDismissLayer* closing = dismissLayer_;
            dismissLayer_ = nullptr;
            closing->removeFromParent();
        }
        if (!dismissLayer_) {
            dismissLayer_ = GameDismissLayer::create();
            if (dismissLayer_) addChild(dismissLayer_, kDismissZOrder, GameDismissLayer::kName);
        }
        if (dismissLayer_) dismissLayer_->setUserDismissStatus(dismiss);
    } else if (dismissLayer_) {
        GameDismissLayer* closing = dismissLayer_;
        dismissLayer_ = nullptr;
        closing->removeFromParent();
    }
    dismiss->release();
}

void NetworkProcessCenter::forgetDismissLayer(GameDismissLayer* layer) {
    if (dismissLayer_ == layer) dismissLayer_ = nullptr;
}

void NetworkProcessCenter::setTrusteeUserHeadIcon(uint32_t userId) {
    if (dismissLayer_) dismissLayer_->resetUserHeadIcon(userId);
}

// --- the owner's buttons --------------------------------------------------------------------------

void NetworkProcessCenter::ShowRoomOwnerBtn() {
    if (tableSession().GetGameMode() != 1 || ownerButtons_) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ownerButtons_ = engine::Node::create();
    addChild(ownerButtons_, kOwnerButtonZOrder, "roomOwnerButtons");
    engine::ui::Button* dissolve = screens::createFrameButton("QELA_Game/qela_game_btn_jiesan.png", "jiesuanButton");
    dissolve->setPosition(engine::Vec2(visible.width / 2 - kOwnerButtonGap, kOwnerButtonY));
    screens::wireButton(dissolve, [] { tableSession().askQuestion(kAskDissolveText, kDissolveRoomEvent); });
    ownerButtons_->addChild(dissolve);
    engine::ui::Button* invite = screens::createFrameButton("QELA_Game/qela_game_btn_yaoqing.png", "yaoqingButton");
    invite->setPosition(engine::Vec2(visible.width / 2 + kOwnerButtonGap, kOwnerButtonY));
    screens::wireButton(invite, [this] { InviteFriendsCallback(); });
    ownerButtons_->addChild(invite);
}

void NetworkProcessCenter::RemoveWeChatBtn() {
    if (tableSession().GetGameMode() != 1) return;
    if (ownerButtons_) {
        ownerButtons_->removeFromParent();
        ownerButtons_ = nullptr;
    }
    ClearGameStatsText();
}

void NetworkProcessCenter::InviteFriendsCallback() { CommonInviteFunctions(1); }

void NetworkProcessCenter::CommonInviteFunctions(int shareType) {
    if (!tableInfo_) return;
    InvitationRule rule{};
    std::copy(tableRule_.begin(), tableRule_.end(), rule.begin());
    shareRoomInvitation(makeRoomInvitation(tableSession().getRoomShareTexts(), tableInfo_->dwTableID, rule, shareType));
}
