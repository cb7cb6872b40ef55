/*
 * Opens, closes and reopens the connection to a game server and sends commands over it. setRoomIP
 * stores the address and builds connection_, connectRoomServer opens it, and the senders go
 * through send, which does nothing while connection_ is null. After a drop, socketReconnet has
 * scheduleReconnect release the socket and wait; doReconnect then rebuilds it from the stored
 * address and logs on again. The cycle ends in socketReconnetSuccese, run by the connection event,
 * or in socketReconnetTimeOut. reconnecting_ is 1 during such a cycle if a table scene was
 * registered at its start.
 */
#include "net/protocol/room/RoomClientRequest.h"

#include "app/GlobalUserData.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "net/ConnectionEvents.h"
#include "net/SocketDataWrapper.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/OutgoingRecords.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientResponse.h"

using namespace protocol::room;

namespace {

// One byte less than the buffer leaves room for the terminator: a host of 70 characters is cut to
// its first 63.
constexpr size_t kHostCapacity = 63;  // the host text is kept in a 64-byte buffer
constexpr const char* kTimeOutKey = "socketReconnetTimeOut";

RoomScreens* screens() { return ReceiverRegistry::instance().getScreens(); }

}  // namespace

void RoomClientRequest::Ini() { start(); }

RoomClientRequest* RoomClientRequest::createWithNoAutoRelease() {
    auto* request = new RoomClientRequest();
    request->start();
    return request;
}

RoomClientRequest::RoomClientRequest() = default;

void RoomClientRequest::start() {
    init();
    onEnter();  // never attached to a scene: running by hand so that its delays run
    addEventListener();
}

// The listener goes first because its lambda captures this. onExit pairs with the onEnter that
// start called by hand.
RoomClientRequest::~RoomClientRequest() {
    removeEventListener();
    ReleaseSocket();
    ReceiverRegistry::instance().clearConnectionOwner(this);
    if (isRunning()) onExit();
}

// Overwrites connection_ without releasing an old one, so ReleaseSocket has to come first, as in
// both callers. The session that built a connection last is the registered owner, which
// RoomClientResponse asks to release the socket when a logon fails.
void RoomClientRequest::buildConnection() {
    connection_ = net::SocketDataWrapper::createWithNoAutoRelease(host_.c_str(), port_);
    connection_->setClientResponseDelegate(RoomClientResponse::GetInstance());
    ReceiverRegistry::instance().setConnectionOwner(this);
}

// Only prepares the connection; connectRoomServer opens it. The stored address outlives
// ReleaseSocket, which lets doReconnect use it again.
void RoomClientRequest::setRoomIP(const std::string& host, int port) {
    ReleaseSocket();
    host_ = host.substr(0, kHostCapacity);
    port_ = port;
    buildConnection();
}

void RoomClientRequest::connectRoomServer() {
    if (connection_ != nullptr) {
        connection_->connect();
    }
}

void RoomClientRequest::ReleaseSocket() {
    // reconnecting_ is left alone here, since the reconnect steps call this method in the middle
    // of a cycle.
    isConnect_ = false;
    if (connection_ != nullptr) {
        net::SocketDataWrapper* connection = connection_;
        // Cleared before the calls below, so that a nested ReleaseSocket finds no connection and
        // cannot release it twice.
        connection_ = nullptr;
        connection->setClientResponseDelegate(nullptr);
        connection->disConnectAndRelease();
    }
}

// Forgets the connection without disconnecting or releasing it; the senders then do nothing until
// a new one is built.
void RoomClientRequest::ReSetSocketDataWrapper() { connection_ = nullptr; }

void RoomClientRequest::testClose() {
    if (connection_ != nullptr) {
        connection_->testClose();
    }
}

void RoomClientRequest::CloseSystemLoadingUi() {
    if (RoomScreens* s = screens(); s != nullptr && s->getLoadingOverlayType() == 0) {
        s->closeNativeProgressDialog();
    }
}

void RoomClientRequest::addEventListener() {
    if (connectedListener_ != nullptr) {
        return;
    }
    connectedListener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        net::EVENT_SERVER_DIDCONNECTION, [this](engine::EventCustom*) { socketReconnetSuccese(); });
    // Holds a reference of its own, given back in removeEventListener, so the pointer stays valid
    // until then.
    connectedListener_->retain();
}

void RoomClientRequest::removeEventListener() {
    if (connectedListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(connectedListener_);
        connectedListener_->release();
        connectedListener_ = nullptr;
    }
}

void RoomClientRequest::send(uint16_t main, uint16_t sub, const void* data, uint16_t size) {
    if (connection_ != nullptr) {
        connection_->SendData(main, sub, data, size);
    }
}

void RoomClientRequest::SendLogonPacket() {
    const GlobalUserData* user = protocol::localUser();
    sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID, protocol::makeRoomLogon(user->dwUserID, user->szPassword));
}

void RoomClientRequest::WeChatSendRequestRoom(uint32_t roomID) {
    sendRecord(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, protocol::makeRequestRoom(protocol::localUser()->dwUserID, roomID));
}

// makeSitDown returns a byte container, not a fixed record, so its contents and run-time length
// are sent; sendRecord would send the container object itself.
void RoomClientRequest::SendSitDownPacketTable(uint16_t tableID, uint16_t chairID, const std::string& password) {
    auto bytes = protocol::makeSitDown(tableID, chairID, password);
    send(MDM_GR_USER, SUB_GR_USER_SIT_REQ, bytes.data(), static_cast<uint16_t>(bytes.size()));
}

void RoomClientRequest::sendStandupPacket() { send(MDM_GR_USER, SUB_GR_USER_STANDUP_REQ); }
void RoomClientRequest::sendLeftGamePacket() { send(MDM_GR_USER, SUB_GR_USER_LEFT_GAME_REQ); }
void RoomClientRequest::SendEnterTableOK() { sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady()); }
void RoomClientRequest::SendUserReady() { send(MDM_GF_FRAME, SUB_GF_USER_READY); }
void RoomClientRequest::OnOutCard(uint8_t card) { sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(card)); }

void RoomClientRequest::SendChip(uint8_t firstPao, uint8_t secondPao) {
    sendRecord(MDM_GF_GAME, SUB_C_CHIP, protocol::makeChip(firstPao, secondPao));
}

void RoomClientRequest::OnCardOperate(uint8_t card, uint16_t code) {
    sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(card, code));
}

void RoomClientRequest::SencCancelTing() { send(MDM_GF_GAME, SUB_C_CANCEL_TING); }

void RoomClientRequest::OnSendVoiceChat(const std::string& voiceFile) {
    sendRecord(MDM_GF_GAME, SUB_C_VOICE_CHAT, protocol::makeVoiceChat(voiceFile));
}

void RoomClientRequest::sendQuYuMessage(uint8_t index) { sendRecord(MDM_GF_GAME, SUB_C_QUYU, protocol::makeQuYu(index)); }
void RoomClientRequest::WeChatDissolveTable() { send(MDM_GF_GAME, SUB_C_DISSOLVE_TABLE); }
void RoomClientRequest::WeChatUserLeaveGame() { send(MDM_GF_GAME, SUB_C_LEAVE_TABLE); }
void RoomClientRequest::WeChatReqDismissGame() { send(MDM_GF_GAME, SUB_C_REQUEST_DISMISS); }

void RoomClientRequest::WeChatUserDismissComfirm(bool agree) {
    sendRecord(MDM_GF_GAME, SUB_C_DISMISS_VOTE, protocol::makeDismissVote(agree));
}

void RoomClientRequest::SendWeChatSingleRoundReady() { send(MDM_GF_GAME, SUB_C_SINGLE_ROUND_READY); }

void RoomClientRequest::WeChatCreateRoom(const CMD_GF_CreateTable_QE& rule) {
    sendRecord(MDM_GF_PRIVATE, SUB_GF_CREATE_TABLE, protocol::makeCreateTable(rule));
}

void RoomClientRequest::WeChatJoinGame(uint32_t tableID) {
    sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(tableID));
}

void RoomClientRequest::socketClientDidConnectionSuccess() {
    if (connection_ != nullptr) {
        connection_->socketClientDidConnectionSuccess();
    }
}

void RoomClientRequest::disConnection() {
    if (connection_ != nullptr) {
        connection_->disConnection();
    }
}

// While reconnecting_ is 1, further drops are ignored. Without a table scene it stays 0: the call
// makes one attempt, with no overlay and no time limit, and retryReconnect does nothing.
void RoomClientRequest::socketReconnet() {
    if (reconnecting_ == 1) {
        return;
    }
    if (ReceiverRegistry::instance().getTableReceiver() != nullptr) {
        if (RoomScreens* s = screens()) s->showLoadingOverlay(protocol::kLoadingOverlayReconnect);
        reconnecting_ = 1;
        // However the attempts go, the player is not kept waiting longer than this.
        unschedule(kTimeOutKey);
        // Counts from the first drop, and retries do not restart it: an attempt refused after 3 s
        // is repeated at about 5 s, while the limit stays at 20 s.
        scheduleOnce([this](float dt) { socketReconnetTimeOut(dt); }, kReconnectTimeout, kTimeOutKey);
    }
    scheduleReconnect();
}

void RoomClientRequest::retryReconnect() {
    if (reconnecting_ != 1) {
        return;
    }
    scheduleReconnect();
}

void RoomClientRequest::scheduleReconnect() {
    ReleaseSocket();
    // One pending reconnect at a time: a second call restarts the delay.
    stopAllActionsByTag(kReconnectActionTag);
    auto* delay = engine::Sequence::create(engine::DelayTime::create(kReconnectDelay),
                                           engine::CallFunc::create([this] { doReconnect(); }), nullptr);
    delay->setTag(kReconnectActionTag);
    runAction(delay);
}

// Releases again because setRoomIP may have built a connection during the delay. connection_ needs
// no null test, as buildConnection has just set it.
void RoomClientRequest::doReconnect() {
    ReleaseSocket();
    buildConnection();
    connection_->connect();
    SendLogonPacket();
}

// Runs on each connection event without looking at reconnecting_, so its steps must also suit a
// connection made outside a reconnect. An overlay of another type stays in place.
void RoomClientRequest::socketReconnetSuccese() {
    if (RoomScreens* s = screens(); s != nullptr && s->getLoadingOverlayType() == protocol::kLoadingOverlayReconnect) {
        s->removeLoadingOverlay();
    }
    reconnecting_ = 0;
    ClearSocketTimeOut();
    if (TableSceneReceiver* table = ReceiverRegistry::instance().getTableReceiver()) {
        table->ServerReConnectSuccese();
    }
}

// Gives up: the pending attempt is cancelled and the socket released, so that this cycle opens no
// connection after the prompt. Without registered screens the prompt is skipped but the rest still
// happens.
void RoomClientRequest::socketReconnetTimeOut(float) {
    if (reconnecting_ <= 0) {
        return;
    }
    reconnecting_ = 0;
    ClearSocketTimeOut();
    stopAllActionsByTag(kReconnectActionTag);
    if (RoomScreens* s = screens()) {
        if (s->getLoadingOverlayType() == protocol::kLoadingOverlayReconnect) s->removeLoadingOverlay();
        s->showPrompt(protocol::notifyText(0), protocol::kActionPopGameScene);
    }
    ReleaseSocket();
}

void RoomClientRequest::ClearSocketTimeOut() { unschedule(kTimeOutKey); }
