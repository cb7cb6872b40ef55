/*
 * Sorts login-server commands by main and then sub number, and turns the replies into changes to
 * the local user record, the stored settings and ServerListStore, announced through custom events.
 * Logon and list payloads pass a size check before a record is read from them. The attempt in
 * progress is held in request_: a finish or a failure reply releases it, while a success reply
 * leaves it open for the replies that follow. List entries are stored as they arrive, and the
 * list-finish command then tells listeners that they can be read.
 */
#include "net/protocol/plaza/PlazaClientResponse.h"

#include <algorithm>
#include <string>

#include "app/GlobalUserData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaClientRequest.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/PlazaRecords.h"
#include "net/protocol/records/SizeRules.h"
#include "net/protocol/records/WireText.h"

using namespace protocol::plaza;

namespace {

constexpr int32_t kErrorShowLogonChoices = 100;

void post(const char* event, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, payload);
}

// A command without a rule passes, so an unknown sub number reaches the default branch of its
// switch and counts as handled. Only a command that has a rule can be rejected here.
bool sizeHolds(net::_CMD_Command command, const void* data, uint16_t size) {
    const auto* entry = protocol::findPlazaCommandRule(command.wMainCmdID, command.wSubCmdID);
    return entry == nullptr || protocol::sizeRuleHolds(entry->rule, data, size);
}

void storeVersion() {
    engine::UserDefault::getInstance()->setStringForKey("versionName", protocol::applicationVersion());
}

}  // namespace

PlazaClientResponse::PlazaClientResponse() = default;
PlazaClientResponse::~PlazaClientResponse() = default;

PlazaClientResponse* PlazaClientResponse::GetInstance() {
    // Created on the first call and never deleted, so the plain pointer that connections receive
    // as their delegate stays valid until the program ends.
    static PlazaClientResponse* const instance = new PlazaClientResponse();
    return instance;
}

void PlazaClientResponse::setRequest(PlazaClientRequest* request) {
    // One attempt at a time: replies of an abandoned attempt must not reach the shared handler.
    if (request_ && request_.get() != request) {
        request_->closeConnection();
    }
    request_ = request;
}

void PlazaClientResponse::releaseRequest() {
    // The reference moves to a local first: request_ no longer names the attempt while it closes,
    // and the request stays alive until closeConnection has returned, even if this was the last
    // reference.
    engine::RefPtr<PlazaClientRequest> ending = std::move(request_);
    if (ending) {
        ending->closeConnection();
    }
}

// The result is false only when a logon or list payload breaks its size rule. Unknown main
// numbers, like unknown sub numbers, return true and change nothing.
bool PlazaClientResponse::OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) {
    switch (command.wMainCmdID) {
        case MDM_GP_LOGON:
            return OnSocketMainLogonWithCommand(command, data, size);
        case MDM_GP_SERVER_LIST:
            return OnSocketMainServerListWithCommand(command, data, size);
        case MDM_GP_SYSTEM:
            return OnSocketMainSystemWithCommand(command, data, size);
        case MDM_GP_USER:
            return OnSocketMainUserWithCommand(command, data, size);
        default:
            return true;
    }
}

bool PlazaClientResponse::OnSocketMainLogonWithCommand(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (command.wSubCmdID) {
        case SUB_GP_LOGON_SUCCESS:
            onLogonSuccess(data, size);
            break;
        case SUB_GP_LOGON_FAILURE:
            onLogonFailure(data, size);
            break;
        case SUB_GP_LOGON_FINISH:
            post(protocol::EVENT_PLAZA_LOGON_FINISH);
            releaseRequest();
            break;
        case SUB_GP_WECHAT_LOGON_SUCCESS:
            onWeChatLogonSuccess(data, size);
            break;
        case SUB_GP_WECHAT_LOGON_FAILURE:
            // Released before the event goes out, because a listener may start a new attempt at
            // once. That attempt would be stored in request_, and a release after the event would
            // close it.
            releaseRequest();
            post(protocol::WECHAT_EVENT_SERVER_FAIL);
            break;
        case SUB_GP_LOGON_SERVER_ID: {
            auto record = protocol::readRecord<CMD_GP_LogonServerID>(data, size);
            // The local pointer owns the new object during the call; afterwards the store keeps it
            // alive through its own RefPtr.
            auto held = engine::RefPtr<GameLogonServerID>::adopt(GameLogonServerID::createWithNoAutoRelease(record));
            ServerListStore::instance().setLogonServerID(held.get());
            break;
        }
        case SUB_GP_SHOW_RECHARGE:
            protocol::switchOn(protocol::FeatureSwitch::Recharge);
            break;
        case SUB_GP_OPEN_RED_PACKET:
            protocol::switchOn(protocol::FeatureSwitch::RedPacket);
            break;
        case SUB_GP_SHOW_DT_AND_ZFB:
            protocol::switchOn(protocol::FeatureSwitch::DingTalkAndAlipay);
            break;
        case SUB_GP_USE_VOICE_KIT:
            protocol::switchOn(protocol::FeatureSwitch::VoiceKit);
            break;
        default:
            break;
    }
    return true;
}

void PlazaClientResponse::onLogonSuccess(const void* data, uint16_t size) {
    auto record = protocol::readRecord<CMD_GP_LogonSuccess>(data, size);
    GlobalUserData* user = protocol::localUser();
    user->dwUserID = record.dwUserID;
    user->dwGameID = record.dwGameID;
    user->wFaceID = record.wFaceID;
    user->cbUserKind = record.cbUserKind;
    user->lGameGold = record.lGameGold;
    user->wUserExtra = record.wUserExtra;
    // A logon at this server gives no seat, so both seat fields are reset to 0xFFFF and nothing
    // remains of an earlier session.
    user->wTableID = protocol::INVALID_TABLE;
    user->wChairID = protocol::INVALID_CHAIR;
    auto* settings = engine::UserDefault::getInstance();
    // This reply carries no card count, so it comes from the local settings under a key for each
    // user: user 1234 reads "lRoomCardNum1234", and 0 is used when nothing is stored.
    user->lRoomCard = settings->getIntegerForKey("lRoomCardNum" + std::to_string(record.dwUserID), 0);
    const std::string nickName = protocol::gbkFieldToUtf8(record.szNickName);
    protocol::copyToField(nickName, user->szNickName);
    protocol::copyToField(protocol::fieldBytes(record.szPassword), user->szPassword);

    // After a registration this saves the new account, so that the next visitor logon can use it
    // instead of registering again. The nickname serves as the account name and is kept in UTF-8;
    // makeGuestLogon turns it back into GBK.
    protocol::storeGuestAccount({nickName, protocol::fieldBytes(record.szPassword)});
    settings->setIntegerForKey("faceID", record.wFaceID);
    settings->setIntegerForKey("gameGold", record.lGameGold);
    settings->setIntegerForKey("dwGameID", static_cast<int>(record.dwGameID));

    // The user record, the stored account and the logon kind are all set before the event, so its
    // listeners can rely on them.
    protocol::setLogonKind(protocol::LogonKind::Guest);
    post(protocol::EVENT_SERVER_SUCCESS);
    protocol::registerDevice();
    storeVersion();
    // The lists that follow replace the ones of an earlier logon.
    ServerListStore::instance().clear();
}

// Unlike the guest reply, this one brings the room card count itself but no password. The password
// is therefore taken from the stored WeChat account, the same one the logon was sent with.
void PlazaClientResponse::onWeChatLogonSuccess(const void* data, uint16_t size) {
    auto record = protocol::readRecord<CMD_GP_WeChatLogonSuccess>(data, size);
    GlobalUserData* user = protocol::localUser();
    user->dwUserID = record.dwUserID;
    user->dwGameID = record.dwGameID;
    user->cbGender = record.cbGender;
    user->lRoomCard = record.dwRoomCard;
    protocol::copyToField(protocol::gbkFieldToUtf8(record.szNickName), user->szNickName);
    user->wTableID = protocol::INVALID_TABLE;
    user->wChairID = protocol::INVALID_CHAIR;
    protocol::copyToField(protocol::storedWeChatAccount().password, user->szPassword);

    protocol::setLogonKind(protocol::LogonKind::WeChat);
    post(protocol::WECHAT_EVENT_SERVER_SUCCESS);
    protocol::registerDevice();
    storeVersion();
}

void PlazaClientResponse::onLogonFailure(const void* data, uint16_t size) {
    auto record = protocol::readRecord<CMD_GP_LogonFailure>(data, size);
    releaseRequest();
    // The text starts at offset 4, so a 4-byte payload posts no event, and the test also keeps
    // size - 5 from wrapping below zero. A payload of 5 bytes posts an empty text, one of 20 bytes
    // gives 15 bytes of text, and one of 200 bytes is held to 128.
    if (size > 4) {
        // The last payload byte becomes the terminator; at most 128 bytes of text are read.
        size_t textLength = std::min<size_t>(size - 5u, sizeof record.szDescribeString);
        post(protocol::EVENT_INIT_LOGON_ERROR,
             StringObject::create(protocol::gbkFieldToUtf8(record.szDescribeString, textLength)));
    }
    // Independent of the text above: code 100 brings the choices back even when no reason was
    // sent. The pointer is null while no entry screen is registered.
    if (record.lErrorCode == kErrorShowLogonChoices && entryScreen_ != nullptr) {
        entryScreen_->ReDisplayLoginType();
    }
}

bool PlazaClientResponse::OnSocketMainServerListWithCommand(net::_CMD_Command command, void* data, uint16_t size) {
    if (!sizeHolds(command, data, size)) {
        return false;
    }
    switch (command.wSubCmdID) {
        case SUB_GP_LIST_KIND:
            onKindList(data, size);
            break;
        case SUB_GP_LIST_SERVER:
            onServerList(data, size);
            break;
        case SUB_GP_LIST_FINISH:
            // Only announces that the lists are complete. The attempt stays open, since
            // SUB_GP_LOGON_FINISH is what ends it.
            post(protocol::EVENT_GET_ROOMLIST);
            break;
        default:
            break;
    }
    return true;
}

void PlazaClientResponse::onServerList(const void* data, uint16_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // A pass needs a whole 208-byte entry: 416 bytes give entries at offsets 0 and 208, and the
    // loop stops there because a third would need 624. An empty payload adds nothing.
    for (size_t offset = 0; offset + sizeof(tagGameServer) <= size; offset += sizeof(tagGameServer)) {
        auto record = protocol::readRecord<tagGameServer>(bytes + offset, sizeof(tagGameServer));
        auto entry = engine::RefPtr<GameServerInfo>::adopt(GameServerInfo::createWithNoAutoRelease(record));
        ServerListStore::instance().addServer(entry.get());
    }
}

void PlazaClientResponse::onKindList(const void* data, uint16_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Same walk as in onServerList with 84-byte entries, so 252 bytes give offsets 0, 84 and 168.
    for (size_t offset = 0; offset + sizeof(tagGameKind) <= size; offset += sizeof(tagGameKind)) {
        auto record = protocol::readRecord<tagGameKind>(bytes + offset, sizeof(tagGameKind));
        auto entry = engine::RefPtr<GameKindInfo>::adopt(GameKindInfo::createWithNoAutoRelease(record));
        ServerListStore::instance().addKind(entry.get());
    }
}

bool PlazaClientResponse::OnSocketMainSystemWithCommand(net::_CMD_Command, void*, uint16_t) { return true; }
bool PlazaClientResponse::OnSocketMainUserWithCommand(net::_CMD_Command, void*, uint16_t) { return true; }
