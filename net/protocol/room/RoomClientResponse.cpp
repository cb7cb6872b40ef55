/*
 * Turns the payloads that arrive from a game server into records or message objects and passes
 * them to the receivers found in ReceiverRegistry. OnEventTCPSocketReadWithCommand picks a handler
 * by main command, and that handler checks the payload size before a sub command's data is read. A
 * result of false means that a size rule failed; unknown commands and absent receivers still give
 * true. Message objects are handed over to the receiver, or released here when there is none. The
 * one order between messages that matters is in the frame group: SUB_GF_OPTION stores gameStatus_,
 * which decides how a later SUB_GF_SCENE is checked and read.
 */
#include "net/protocol/room/RoomClientResponse.h"

#include <algorithm>
#include <string>

#include "net/protocol/LocalSession.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/SizeRules.h"
#include "net/protocol/records/WireText.h"

using namespace protocol::room;

namespace {

// A command without an entry in the rule table passes, so it reaches the default branch of its
// switch instead of being reported as an error. A command that gets a handler reading data
// therefore needs a rule as well.
bool sizeHolds(net::_CMD_Command command, const void* data, uint16_t size) {
    const auto* entry = protocol::findRoomCommandRule(command.wMainCmdID, command.wSubCmdID);
    return entry == nullptr || protocol::sizeRuleHolds(entry->rule, data, size);
}

TableSceneReceiver* table() { return ReceiverRegistry::instance().getTableReceiver(); }
RoomMessageReceiver* room() { return ReceiverRegistry::instance().getRoomReceiver(); }

// Builds the message object first, then hands it to the table scene; without one it is released.
template <typename Object>
void toTable(Object* object, void (TableSceneReceiver::*operation)(Object*)) {
    // The receiver is looked up at delivery, so a scene that has just gone is not called. After
    // the call nothing is released here: the object's reference now belongs to the receiver.
    if (TableSceneReceiver* receiver = table()) {
        (receiver->*operation)(object);
    } else {
        object->release();
    }
}

// Object names both the record layout, through its RecordType, and the parameter of the receiver's
// method, so a message class paired with the wrong table method does not compile.
template <typename Object>
void recordToTable(const void* data, uint16_t size, void (TableSceneReceiver::*operation)(Object*)) {
    using Record = typename Object::RecordType;
    toTable(Object::createWithNoAutoRelease(protocol::readRecord<Record>(data, size)), operation);
}

// Texts of messages: the server ends them with a terminator, and the last byte it sends is
// always dropped.
_CMD_GR_Message messageRecord(const void* data, uint16_t size) {
    // Works on the record's own copy, so the payload is not changed.
    auto record = protocol::readRecord<_CMD_GR_Message>(data, size);
    // A length of 6 puts the terminator at index 5 and leaves at most 5 bytes of text.
    size_t last = static_cast<size_t>(record.wMessageLength) - 1;  // size rule: length >= 1
    // A length beyond the field writes nothing, which keeps the index inside szContent.
    if (last < sizeof record.szContent) {
        record.szContent[last] = '\0';
    }
    return record;
}

}  // namespace

// Allocated once and never deleted, so the delegate pointer held by a connection stays valid until
// the process ends. Each RoomClientRequest session uses this same object, so they also share
// gameStatus_ and allowLookon_.
RoomClientResponse* RoomClientResponse::GetInstance() {
    static RoomClientResponse* const instance = new RoomClientResponse();
    return instance;
}

// The main command selects the group, and the group's handler selects by sub command. A main
// command with no case is accepted unread.
bool RoomClientResponse::OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) {
    switch (command.wMainCmdID) {
        case MDM_GR_LOGON:
            return OnSocketMainLogon(command, data, size);
        case MDM_GR_USER:
            return OnSocketMainUser(command, data, size);
        case MDM_GR_INFO:
            return OnSocketMainInfo(command, data, size);
        case MDM_GR_STATUS:
            return OnSocketMainStatus(command, data, size);
        case MDM_GR_SYSTEM:
            return OnSocketMainSystem(command, data, size);
        case MDM_GR_SERVER_INFO:
            return OnSocketMainServerInfo(command, data, size);
        case MDM_GF_GAME:
            return OnGameMessage(command, data, size);
        case MDM_GF_FRAME:
            return OnGameSceneMessage(command, data, size);
        default:
            return true;
    }
}

// The answers go to two different receivers: the finish and the failure to the room receiver, the
// SUB_GR_LOGON_SERVER answer to the room request receiver. One may be registered without the
// other, so each is tested separately.
bool RoomClientResponse::OnSocketMainLogon(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (command.wSubCmdID) {
        case SUB_GR_LOGON_FINISH:
            if (RoomMessageReceiver* receiver = room()) receiver->LogInGameRoomFinish();
            break;
        case SUB_GR_LOGON_FAILURE:
            OnSocketSubLogonFailure(data, size);
            break;
        case SUB_GR_LOGON_SERVER: {
            auto* answer = ServerLogoInfo::createWithNoAutoRelease(
                protocol::readRecord<TAVU_CMD_GR_LogonServer>(data, size));
            if (auto* receiver = ReceiverRegistry::instance().getRoomRequestReceiver()) {
                receiver->OnGetRoomRequest(answer);
            } else {
                answer->release();
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void RoomClientResponse::OnSocketSubLogonFailure(const void* data, uint16_t size) {
    // Copied first: the payload lives in the connection that is released next.
    auto record = protocol::readRecord<CMD_GR_LogonFailure>(data, size);
    // The socket is released even when no room receiver exists to hear of the failure. From here
    // on only record and size may be used, not data.
    if (auto* owner = ReceiverRegistry::instance().getConnectionOwner()) {
        owner->ReleaseSocket();
    }
    if (size <= 4) {
        return;  // no text: the connection is released and nothing is reported
    }
    // The last payload byte becomes the terminator; at most 128 bytes of text are read.
    size_t textLength = std::min<size_t>(size - 5u, sizeof record.szDescribeString);
    std::string text = protocol::gbkFieldToUtf8(record.szDescribeString, textLength);
    if (RoomMessageReceiver* receiver = room()) {
        receiver->LogInGameRoomFailed(record.lErrorCode, text);
    }
}

// Users, seats and scores go to the room receiver, while SUB_GR_USER_PROPS goes to the table
// scene. Sub commands without a case are accepted.
bool RoomClientResponse::OnSocketMainUser(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (command.wSubCmdID) {
        case SUB_GR_USER_COME:
            OnSocketSubUserCome(command, data, size);
            break;
        case SUB_GR_USER_STATUS:
            OnSocketSubStatus(command, data, size);
            break;
        case SUB_GR_USER_SCORE:
            OnSocketSubScore(command, data, size);
            break;
        case SUB_GR_SIT_FAILED:
            OnSocketSubSitFailedWithCommand(command, data, size);
            break;
        case SUB_GR_USER_PROPS:
            OnWeChatUpDataUserRoomCard(data, size);
            break;
        case SUB_GR_USER_CHAT:
            break;  // room chat is accepted and ignored
        default:
            break;
    }
    return true;
}

// The user object is made before the receiver is looked up, so both outcomes must dispose of it:
// PlayerComeToRoom takes it over, or releaseUser frees it. OnSocketSubScore follows the same rule.
void RoomClientResponse::OnSocketSubUserCome(net::_CMD_Command, const void* data, uint16_t size) {
    GlobalUserData* user = protocol::createUserFromRecord(protocol::readRecord<_tagPhoneUserInfoHead>(data, size));
    if (RoomMessageReceiver* receiver = room()) {
        receiver->PlayerComeToRoom(user);
    } else {
        protocol::releaseUser(user);
    }
}

// Passes plain values instead of an object, so there is nothing to release when no receiver is
// registered.
void RoomClientResponse::OnSocketSubStatus(net::_CMD_Command, const void* data, uint16_t size) {
    auto record = protocol::readRecord<CMD_GR_UserSeatState>(data, size);
    if (RoomMessageReceiver* receiver = room()) {
        receiver->updateUserStatusByID(record.dwUserID, record.wTableID, record.wChairID, record.cbUserStatus);
    }
}

void RoomClientResponse::OnSocketSubScore(net::_CMD_Command, const void* data, uint16_t size) {
    GlobalUserData* user = protocol::createUserFromScore(protocol::readRecord<CMD_GR_UserScoreInfo>(data, size));
    if (RoomMessageReceiver* receiver = room()) {
        receiver->updateUserScore(user);
    } else {
        protocol::releaseUser(user);
    }
}

// The refusal of a seat goes to the room receiver, not the table scene, and is released here when
// there is none.
void RoomClientResponse::OnSocketSubSitFailedWithCommand(net::_CMD_Command, const void* data, uint16_t size) {
    auto* failure = GameSitFailed::createWithNoAutoRelease(protocol::readRecord<_CMD_GR_SitFailed>(data, size));
    if (RoomMessageReceiver* receiver = room()) {
        receiver->userSitFailed(failure);
    } else {
        failure->release();
    }
}

void RoomClientResponse::OnWeChatUpDataUserRoomCard(const void* data, uint16_t size) {
    recordToTable<GameUserProps>(data, size, &TableSceneReceiver::WeChatGameUpDataUserRoomCard);
}

// These three groups are accepted without a size check, which is possible because their payload is
// never read.
bool RoomClientResponse::OnSocketMainInfo(net::_CMD_Command, void*, uint16_t) { return true; }
bool RoomClientResponse::OnSocketMainStatus(net::_CMD_Command, void*, uint16_t) { return true; }
bool RoomClientResponse::OnSocketMainServerInfo(net::_CMD_Command, void*, uint16_t) { return true; }

bool RoomClientResponse::OnSocketMainSystem(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    // The size rule has been checked by now, which messageRecord relies on for a length of at
    // least 1.
    if (command.wSubCmdID == SUB_GR_MESSAGE) {
        OnSocketSubMessage(data, size, false);
    }
    return true;
}

// Shared by the room's system message and the table's SUB_GF_MESSAGE; fromTable picks the
// receiver. There is no fallback between the two: a table message that finds no table scene is
// released even when a room receiver exists.
void RoomClientResponse::OnSocketSubMessage(const void* data, uint16_t size, bool fromTable) {
    auto* message = GameMessage::createWithNoAutoRelease(messageRecord(data, size));
    if (fromTable) {
        toTable(message, &TableSceneReceiver::TabaleSystemMessage);
    } else if (RoomMessageReceiver* receiver = room()) {
        receiver->RoomSystemMessage(message);
    } else {
        message->release();
    }
}

bool RoomClientResponse::OnGameMessage(net::_CMD_Command command, void* data, uint16_t size) {
    const uint16_t sub = command.wSubCmdID;
    // The range test comes before the size check, so a sub command outside the range is accepted
    // whatever its size. A new game command must lie within SUB_S_FIRST to SUB_S_LAST, or its case
    // below is never reached.
    if (sub < SUB_S_FIRST || sub > SUB_S_LAST) {
        return true;
    }
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (sub) {
        case SUB_S_GAME_START: OnSubGameStartWithData(data, size); break;
        case SUB_S_OUT_CARD: OnSubOutCardWithData(data, size); break;
        case SUB_S_SEND_CARD: OnSubSendCardWithData(data, size); break;
        case SUB_S_OPERATE_NOTIFY: OnSubOperateNotify(data, size); break;
        case SUB_S_OPERATE_RESULT: OnSubOperateResult(data, size); break;
        case SUB_S_GAME_END: OnSubGameEndWithData(data, size); break;
        case SUB_S_QUYU: OnSubQuyuWithData(data, size); break;
        case SUB_S_READY_PLAY: OnWeChatSingleBureauReady(data, size); break;
        case SUB_S_TABLE_USER_INFO: OnWeChatGameTableInfo(data, size); break;
        case SUB_S_DISMISS_INFO: OnWeChatGameUserReqDismiss(data, size); break;
        case SUB_S_CHIP: OnGameChip(data, size); break;
        case SUB_S_CHIP_RESULT: OnGameChipResult(data, size); break;
        case SUB_S_LISTEN_CARD: OnSubOperateListenCard(data, size); break;
        case SUB_S_VOICE_CHAT: OnSubVoiceChat(data, size); break;
        default: break;
    }
    return true;
}

// This handler and the similar ones below only pair a message class with a table scene method;
// recordToTable does the reading, the delivery and the release. They do not check the size
// themselves and rely on OnGameMessage having done so.
void RoomClientResponse::OnSubGameStartWithData(const void* data, uint16_t size) {
    recordToTable<GameStartInfo>(data, size, &TableSceneReceiver::GameStartEvent);
}
void RoomClientResponse::OnSubOutCardWithData(const void* data, uint16_t size) {
    recordToTable<GameOutCard>(data, size, &TableSceneReceiver::OutCardEvent);
}
void RoomClientResponse::OnSubSendCardWithData(const void* data, uint16_t size) {
    recordToTable<GameSendCard>(data, size, &TableSceneReceiver::SendCardEvent);
}
void RoomClientResponse::OnSubOperateResult(const void* data, uint16_t size) {
    recordToTable<GameOperateNotifyResult>(data, size, &TableSceneReceiver::OperateNotifyResultEvent);
}
void RoomClientResponse::OnSubGameEndWithData(const void* data, uint16_t size) {
    recordToTable<GameEndInfo>(data, size, &TableSceneReceiver::GameEndEvent);
}
void RoomClientResponse::OnSubQuyuWithData(const void* data, uint16_t size) {
    recordToTable<GameFunnySound>(data, size, &TableSceneReceiver::OnQuyuCallback);
}
void RoomClientResponse::OnWeChatSingleBureauReady(const void* data, uint16_t size) {
    recordToTable<TAVU_SingleBureauReady>(data, size, &TableSceneReceiver::WeChatSingleBureauReady);
}
void RoomClientResponse::OnWeChatGameTableInfo(const void* data, uint16_t size) {
    recordToTable<TAVU_GameTableUserInfo>(data, size, &TableSceneReceiver::WeChatGameTagUserInfo);
}
void RoomClientResponse::OnGameChip(const void* data, uint16_t size) {
    recordToTable<GameChip>(data, size, &TableSceneReceiver::OnGameBuyChip);
}
void RoomClientResponse::OnGameChipResult(const void* data, uint16_t size) {
    recordToTable<GameChipResult>(data, size, &TableSceneReceiver::OnGameBuyChipResult);
}

// Follows the same path as recordToTable, but names the record type here instead of taking it from
// the message class. The voice and chat handlers do likewise.
void RoomClientResponse::OnWeChatGameUserReqDismiss(const void* data, uint16_t size) {
    toTable(TAVU_GameDissmissInfo::createWithNoAutoRelease(protocol::readRecord<TAVU_CMD_S_DISMSSINFO>(data, size)),
            &TableSceneReceiver::WeChatOnUserReqDismiss);
}

void RoomClientResponse::OnSubVoiceChat(const void* data, uint16_t size) {
    toTable(TAVU_GameVoiceChat::createWithNoAutoRelease(protocol::readRecord<CMD_S_VoiceChat>(data, size)),
            &TableSceneReceiver::onUserVoiceChat);
}

void RoomClientResponse::OnSubOperateNotify(const void* data, uint16_t size) {
    auto* notify = GameOperateNotify::createWithNoAutoRelease(protocol::readRecord<CMD_S_OperateNotify>(data, size));
    // Must be set before the hand-over, since the object belongs to the receiver afterwards. With
    // the local player on chair 2, a notice whose wTargetUser is 2 is marked as the player's own,
    // and one for chair 0 is not.
    notify->setIsForMe(notify->wTargetUser == protocol::localChairID());
    toTable(notify, &TableSceneReceiver::OperateNotifyEvent);
}

// The receiver needs only the wListenUser value, so no message object is built and nothing has to
// be released.
void RoomClientResponse::OnSubOperateListenCard(const void* data, uint16_t size) {
    auto record = protocol::readRecord<CMD_S_ListenCard>(data, size);
    if (TableSceneReceiver* receiver = table()) {
        receiver->OperateNotifyListenEvent(record.wListenUser);
    }
}

// A scene passes two checks: the general one by command here, then one by the stored status,
// because the scene's layout differs from status to status.
bool RoomClientResponse::OnGameSceneMessage(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (command.wSubCmdID) {
        case SUB_GF_OPTION: {
            auto record = protocol::readRecord<CMD_GF_SceneStatus>(data, size);
            // Kept for the scene that follows. A scene that arrives without a new option message
            // is judged by the status stored last, even if that came over an earlier connection.
            gameStatus_ = record.cbGameStatus;
            allowLookon_ = record.cbAllowLookon != 0;
            return true;
        }
        case SUB_GF_SCENE: {
            const protocol::SizeRule* rule = protocol::findSceneRule(gameStatus_);
            if (rule == nullptr) {
                return true;  // an unknown stored status: the scene is ignored
            }
            // The rule belongs to the stored status: after GS_PLAYING the payload must fit the
            // playing scene, and a payload of another size is refused before OnGameScene reads it.
            if (!protocol::sizeRuleHolds(*rule, data, size)) {
                return false;
            }
            OnGameScene(data, size);
            return true;
        }
        case SUB_GF_USER_CHAT:
            OnSocketSubChat(data, size);
            return true;
        case SUB_GF_MESSAGE:
            OnSocketSubMessage(data, size, true);
            return true;
        default:
            return true;
    }
}

// Relies on the caller having checked the size for this same gameStatus_. The cases and the rules
// behind findSceneRule must be kept in step: a status with a rule but no case is dropped silently,
// and one with a case but no rule never gets here.
void RoomClientResponse::OnGameScene(const void* data, uint16_t size) {
    switch (gameStatus_) {
        case GS_FREE:
            recordToTable<GameStatusFree>(data, size, &TableSceneReceiver::GameSceneOfStatusFree);
            break;
        case GS_CHIP:
            recordToTable<GameStatusChip>(data, size, &TableSceneReceiver::GameSceneOfStatusChip);
            break;
        case GS_PLAYING:
            recordToTable<GameStatusPlay>(data, size, &TableSceneReceiver::GameSceneOfStatusPlay);
            break;
        case GS_END:
            recordToTable<GameStatusEnd>(data, size, &TableSceneReceiver::GameSceneOfStatusGameEnd);
            break;
        default:
            break;
    }
}

// Only chat from the frame group gets here and goes to the table scene; room chat is dropped in
// OnSocketMainUser.
void RoomClientResponse::OnSocketSubChat(const void* data, uint16_t size) {
    toTable(GameUserChat::createWithNoAutoRelease(protocol::readRecord<_CMD_GF_UserChat>(data, size)),
            &TableSceneReceiver::OnChatCallback);
}
