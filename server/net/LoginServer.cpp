/*
 * Answers the logon commands of clients that have no game connection yet. A request is checked
 * against the account store and gets either a refusal or a success packet, and finishLogon() then
 * sends the rest of the sequence in a fixed order. Nothing is remembered per connection: a command
 * is judged from its payload and the store, and only the registration limiter and the refusal log
 * carry state from one request to the next.
 */
#include "server/net/LoginServer.h"

#include <asio/ip/address_v4.hpp>

#include <cstddef>

#include "engine/core/Log.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/PlazaRecords.h"
#include "net/protocol/records/WireRecord.h"
#include "net/protocol/records/WireText.h"
#include "server/net/PlazaReplies.h"
#include "server/net/ServerDirectory.h"

namespace server::net {

namespace {

using namespace protocol::plaza;

// The client shows its logon choices again on this code.
constexpr int32_t kShowLogonChoices = 100;
// These texts are converted to GBK when the failure packet is built.
const char* const kTextBadGuest = "游客帐号或密码错误，请重新登录";
const char* const kTextRegisterFailed = "注册游客帐号失败，请稍后再试";
const char* const kTextRegisterTooOften = "注册过于频繁，请稍后再试";
constexpr int64_t kMinuteMs = 60000;
const char* const kKindName = "Qelaro麻将";

std::string dotted(uint32_t ipv4) {
    asio::ip::address_v4::bytes_type bytes{static_cast<unsigned char>(ipv4), static_cast<unsigned char>(ipv4 >> 8),
                                           static_cast<unsigned char>(ipv4 >> 16),
                                           static_cast<unsigned char>(ipv4 >> 24)};
    return asio::ip::address_v4(bytes).to_string();
}

}  // namespace

LoginServer::LoginServer(store::Store& store, const ServerDirectory& directory, FeatureSwitches features,
                         int guestsPerPeerPerMinute)
    : store_(store),
      directory_(directory),
      features_(features),
      guestRegistrations_(guestsPerPeerPerMinute, kMinuteMs) {}

void LoginServer::onCommand(Peer& peer, const ::net::ServerCommand& command) {
    const uint16_t main = command.command.wMainCmdID;
    const uint16_t sub = command.command.wSubCmdID;
    // Commands of another group are logged and dropped without a reply, and the connection stays
    // open.
    if (main != MDM_GP_LOGON) {
        ENGINE_LOG_DEBUG("login server: %u/%u ignored", static_cast<unsigned>(main), static_cast<unsigned>(sub));
        return;
    }
    switch (sub) {
        case SUB_GP_REGISTER_GUEST:
            registerGuest(peer);
            break;
        case SUB_GP_LOGON_GUEST:
            guestLogon(peer, command);
            break;
        case SUB_GP_LOGON_WECHAT:
            weChatLogon(peer, command);
            break;
        default:
            ENGINE_LOG_DEBUG("login server: 1/%u ignored", static_cast<unsigned>(sub));
            break;
    }
}

// Serves both registration and guest logon. The connection is not closed, so the client can try
// again on it.
void LoginServer::refuseGuest(Peer& peer, const std::string& text) {
    peer.send(plazaLogonFailurePacket(kShowLogonChoices, text));
}

void LoginServer::registerGuest(Peer& peer) {
    const std::string address = dotted(peer.peerIPv4());
    // The limiter is asked before the store, so a refused request creates no account.
    if (!guestRegistrations_.allow(address)) {
        refusals_.refused("login server: guest registration refused for", address,
                          "more than " + std::to_string(guestRegistrations_.limit()) + " a minute");
        refuseGuest(peer, kTextRegisterTooOften);
        return;
    }
    std::optional<store::IssuedAccount> issued = store_.accounts().registerGuest("guest@" + address);
    if (!issued) {
        refuseGuest(peer, kTextRegisterFailed);
        return;
    }
    ENGINE_LOG_INFO("login server: guest %u registered", issued->account.userId);
    // The secret travels with the account because the client has to present it in later guest
    // logons.
    peer.send(guestLogonSuccessPacket(issued->account, issued->secret));
    finishLogon(peer, issued->account.userId);
}

void LoginServer::guestLogon(Peer& peer, const ::net::ServerCommand& command) {
    // Only the fields in front of cbClientKind are required: a payload that ends exactly there
    // passes, one byte less is refused.
    if (command.payload.size() < offsetof(CMD_GP_GuestLogon, cbClientKind)) {
        ENGINE_LOG_WARN("login server: short guest logon refused");
        refuseGuest(peer, kTextBadGuest);
        return;
    }
    auto request = protocol::readRecord<CMD_GP_GuestLogon>(command.payload.data(), command.payload.size());
    // The name is converted to UTF-8 for the lookup, while the secret stays raw bytes, just as
    // guestLogonSuccessPacket() copies it out.
    const std::string name = protocol::gbkFieldToUtf8(request.szAccounts);
    const std::string secret = protocol::fieldBytes(request.szPassword);
    std::optional<store::Account> account = store_.accounts().findByAccountName(name);
    // Only guest accounts log on this way; robots never log on.
    const bool guest = account && !account->guestMachine.empty() && account->guestMachine.rfind("robot:", 0) != 0;
    // The prefix test matches only at position 0, so "robot:7" is turned away and "my-robot:7" is
    // not. When guest is false the secret is not checked and the account, which may be empty, is
    // not touched; past this block it is set. An unknown name, an account of the wrong kind and a
    // wrong secret all get the same answer, so the reply does not tell which it was.
    if (!guest || !store_.accounts().verifySecret(account->userId, secret)) {
        ENGINE_LOG_WARN("login server: guest logon refused");
        refuseGuest(peer, kTextBadGuest);
        return;
    }
    // The secret is echoed from the request, so the client receives the same record as after
    // registering.
    peer.send(guestLogonSuccessPacket(*account, secret));
    finishLogon(peer, account->userId);
}

void LoginServer::weChatLogon(Peer& peer, const ::net::ServerCommand& command) {
    // The same length rule as for guests, but the refusal is a packet without payload, so no code
    // or text goes with it.
    if (command.payload.size() < offsetof(CMD_GP_WeChatLogon, cbClientKind)) {
        ENGINE_LOG_WARN("login server: short WeChat logon refused");
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_WECHAT_LOGON_FAILURE));
        return;
    }
    auto request = protocol::readRecord<CMD_GP_WeChatLogon>(command.payload.data(), command.payload.size());
    // Found by user id, where guests are found by account name.
    std::optional<store::Account> account = store_.accounts().findById(request.dwUserID);
    // An empty guestMachine marks the accounts allowed here, so guests and robots are refused even
    // with the right secret.
    const bool weChat = account && account->guestMachine.empty();
    if (!weChat || !store_.accounts().verifySecret(request.dwUserID, protocol::fieldBytes(request.szPassword))) {
        ENGINE_LOG_WARN("login server: WeChat logon of user %u refused", request.dwUserID);
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_WECHAT_LOGON_FAILURE));
        return;
    }
    peer.send(weChatLogonSuccessPacket(*account));
    finishLogon(peer, account->userId);
}

// Runs after the success packet has been sent. With the default switches it sends three switch
// packets, the kind list, the server list and two closing packets, seven in all, or eight when the
// user still has a seat.
void LoginServer::finishLogon(Peer& peer, uint32_t userId) {
    // A switch is announced only when it is on; for one that is off nothing is sent.
    if (features_.recharge) {
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_SHOW_RECHARGE));
    }
    if (features_.redPackets) {
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_OPEN_RED_PACKET));
    }
    if (features_.dingTalkAlipay) {
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_SHOW_DT_AND_ZFB));
    }
    if (features_.voiceKit) {
        peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_USE_VOICE_KIT));
    }
    peer.send(gameKindListPacket(protocol::PRIVATE_ROOM_KIND_ID, kKindName));
    // The entries are read from the directory at each logon, so the list shows the servers as they
    // are at that moment.
    peer.send(gameServerListPacket(directory_.entries()));
    // Before the list is complete: the client's lobby follows the complete list at once and asks
    // then whether there is a room to go back to.
    if (std::optional<SeatLocation> seat = directory_.seatOf(userId)) {
        peer.send(logonServerIdPacket(seat->serverId, seat->roomNumber));
    }
    peer.send(emptyPacket(MDM_GP_SERVER_LIST, SUB_GP_LIST_FINISH));
    peer.send(emptyPacket(MDM_GP_LOGON, SUB_GP_LOGON_FINISH));
}

}  // namespace server::net
