/*
 * Builds the packets the login server sends, as functions that keep no state. A record starts
 * zeroed, so a field that is not set goes out as zeros; text is converted from UTF-8 to GBK, and
 * the result is wrapped with its command pair. Two packets differ from this one-record pattern:
 * the logon failure is cut after its text, and the server list holds one record per server.
 */
#include "server/net/PlazaReplies.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <asio/ip/address_v4.hpp>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/PlazaRecords.h"
#include "net/protocol/records/WireText.h"

namespace server::net {

using namespace protocol::plaza;

WirePacket guestLogonSuccessPacket(const store::Account& account, const std::string& secret) {
    auto r = protocol::zeroedRecord<CMD_GP_LogonSuccess>();
    r.dwUserID = account.userId;
    r.dwGameID = account.gameId;
    r.wFaceID = account.faceId;
    // Copied without conversion, because guestLogon() compares the bytes the client sends back.
    protocol::copyToField(secret, r.szPassword);
    // Guests log on again with this name, so it is the account name rather than a nickname.
    protocol::utf8ToGbkField(account.accountName, r.szNickName);
    return packetOf(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS, r);
}

WirePacket weChatLogonSuccessPacket(const store::Account& account) {
    auto r = protocol::zeroedRecord<CMD_GP_WeChatLogonSuccess>();
    r.dwUserID = account.userId;
    r.dwGameID = account.gameId;
    r.cbGender = account.gender;
    // The balance is held to what the signed 32-bit field can carry: -5 is sent as 0 and
    // 3000000000 as 2147483647.
    r.dwRoomCard = static_cast<int32_t>(std::clamp<int64_t>(account.roomCards, 0, INT32_MAX));
    protocol::utf8ToGbkField(account.nickname, r.szNickName);
    return packetOf(MDM_GP_LOGON, SUB_GP_WECHAT_LOGON_SUCCESS, r);
}

WirePacket plazaLogonFailurePacket(int32_t code, const std::string& text) {
    auto r = protocol::zeroedRecord<CMD_GP_LogonFailure>();
    r.lErrorCode = code;
    protocol::utf8ToGbkField(text, r.szDescribeString);
    // Counting the terminator means that the dropped byte is not part of the text: a text of 4 GBK
    // bytes gives length 5, and the client keeps all 4.
    const size_t length = std::strlen(r.szDescribeString) + 1;  // the client drops the last byte
    return packetOf(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE, r, offsetof(CMD_GP_LogonFailure, szDescribeString) + length);
}

WirePacket logonServerIdPacket(uint16_t serverId, uint32_t roomNumber) {
    auto r = protocol::zeroedRecord<CMD_GP_LogonServerID>();
    r.dwServerID = serverId;
    // The field carries the room number, the key by which the game server finds a table.
    r.dwTableID = roomNumber;
    return packetOf(MDM_GP_LOGON, SUB_GP_LOGON_SERVER_ID, r);
}

WirePacket gameKindListPacket(uint16_t kindId, const std::string& name) {
    auto r = protocol::zeroedRecord<tagGameKind>();
    r.wKindID = kindId;
    protocol::utf8ToGbkField(name, r.szNameOfKind);
    return packetOf(MDM_GP_SERVER_LIST, SUB_GP_LIST_KIND, r);
}

WirePacket gameServerListPacket(const std::vector<GameServerEntry>& servers) {
    // Without servers the packet still goes out, with an empty payload.
    WirePacket packet{MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER, {}};
    for (size_t i = 0; i < servers.size(); ++i) {
        const GameServerEntry& entry = servers[i];
        auto r = protocol::zeroedRecord<tagGameServer>();
        // Sort ids follow the order of the vector and start at 1.
        r.wSortID = static_cast<uint16_t>(i + 1);
        r.wKindID = protocol::PRIVATE_ROOM_KIND_ID;
        r.wServerID = entry.serverId;
        r.wServerPort = entry.port;
        // The host is sent both as a number and as text; for a host name the number is 0 and only
        // the text tells the address.
        r.dwServerAddr = numericIPv4(entry.host);
        protocol::copyToField(entry.host, r.szServerAddr);
        r.dwOnLineCount = entry.onlineCount;
        protocol::utf8ToGbkField(entry.name, r.szServerName);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
        // Records are appended back to back with no count in front, so three servers give 3 *
        // sizeof r bytes.
        packet.payload.insert(packet.payload.end(), bytes, bytes + sizeof r);
    }
    return packet;
}

uint32_t numericIPv4(const std::string& host) {
    asio::error_code error;
    asio::ip::address_v4 address = asio::ip::make_address_v4(host, error);
    if (error) {
        return 0;
    }
    asio::ip::address_v4::bytes_type bytes = address.to_bytes();
    // Each byte is widened before the shift, since an octet of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace server::net
