// Leaving the table and ending the room together: what leaving means, the dismiss vote and its
// dialog.
#include <string>

#include "app/GlobalUserData.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "gametable/GameDismissLayer.h"
#include "gametable/GameTableRequests.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/TableControl.h"

// Turns the table's custom events into server requests, decides what quitting means at each stage
// of the match, and keeps the vote dialog in step with the server. quitGame either sends a request
// at once or asks a question that carries an event name; the handler listening for that event then
// sends the request. Each vote message opens, updates or closes the single dialog held in
// dismissLayer_.
void NetworkProcessCenter::addTableEventListeners() {
    // A second registration would make one event send its request twice.
    if (!tableListeners_.empty()) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const std::pair<const char*, void (NetworkProcessCenter::*)()> handlers[] = {
        {kDismissOrderEvent, &NetworkProcessCenter::SendDismissGameOrder},
        {kDissolveRoomEvent, &NetworkProcessCenter::EventDissolveGameRoom},
        {kAgreeEndEvent, &NetworkProcessCenter::SendUserAgreeToEndGame},
        {kRefuseEndEvent, &NetworkProcessCenter::SendUserNotAgreeToEndGame},
    };
    for (const auto& [name, handler] : handlers) {
        // The init-capture copies the member pointer out of the structured binding. The lambda
        // also holds a bare this, so the listeners must be removed before the layer is destroyed.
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
    // Tested before matchStarted_, so a finished match leads to standing up even if that flag is
    // still set.
    if (matchOver_) {
        if (table_) table_->setIsTableLeft(true);
        stopAllActions();
        tableRequests().sendStandupPacket();
    } else if (matchStarted_) {
        session.askQuestion(kAskDismissText, kDismissOrderEvent);
    } else if (!tableInfo_) {
        // Without table information the owner cannot be told from the other players, so nothing is
        // sent.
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
    // Set before the request goes out, so that handling of any reply already sees it.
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
        // A dialog in which the player has refused is on its way out, so a vote that is still open
        // gets a fresh one. The member is cleared before removal because removing the child may
        // destroy it.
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
    // Drops the message's reference after its last use, on the open and closed paths alike.
    dismiss->release();
}

void NetworkProcessCenter::forgetDismissLayer(GameDismissLayer* layer) {
    // A late call from an old dialog must not clear the pointer to the one that replaced it.
    if (dismissLayer_ == layer) dismissLayer_ = nullptr;
}

void NetworkProcessCenter::setTrusteeUserHeadIcon(uint32_t userId) {
    if (dismissLayer_) dismissLayer_->resetUserHeadIcon(userId);
}
