/*
 * Turns room state and texts into the game server's outgoing packets. A builder starts from a
 * zeroed record, so fields it does not set travel as zero, then fills it and hands it to packetOf
 * with a main and a sub command. Texts arrive as UTF-8 and are converted to GBK inside the record.
 * Messages, chat lines and logon failures also pass a byte length, which ends the packet right
 * after the text's terminator.
 */
#include "server/net/RoomRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/records/WireText.h"

namespace server::net {

namespace {

using namespace protocol::room;

// Writes the text into the field in GBK; returns the bytes it takes with its terminator, which
// travels too (the client drops the last byte it receives).
template <size_t N>
size_t gbkTextWithTerminator(const std::string& text, char (&field)[N]) {
    protocol::utf8ToGbkField(text, field);
    // strlen needs the zero byte to be inside the field. Two Chinese characters take four bytes in
    // GBK and so give 5; an empty text gives 1.
    return std::strlen(field) + 1;
}

WirePacket messagePacket(uint16_t main, uint16_t sub, uint16_t type, const std::string& text) {
    auto record = protocol::zeroedRecord<_CMD_GR_Message>();
    record.wMessageType = type;
    const size_t length = gbkTextWithTerminator(text, record.szContent);
    record.wMessageLength = static_cast<uint16_t>(length);
    // The packet covers the fields before szContent plus the counted text, so its size and
    // wMessageLength must come from the same length.
    return packetOf(main, sub, record, offsetof(_CMD_GR_Message, szContent) + length);
}

}  // namespace

WirePacket userComePacket(const RoomUser& user) {
    auto r = protocol::zeroedRecord<_tagPhoneUserInfoHead>();
    r.wFaceID = user.faceId;
    r.dwUserID = user.userId;
    r.dwGameID = user.gameId;
    protocol::utf8ToGbkField(user.nickname, r.szNickName);
    r.cbGender = user.gender;
    r.dwClientIP = user.clientIPv4;
    r.wTableID = user.tableId;
    r.wChairID = user.chairId;
    r.cbUserStatus = user.status;
    r.lGameGold = user.gold;
    // Only the first score value is filled in; anything after it in the array keeps the zeros of
    // the fresh record.
    r.lScoreData[0] = user.matchTotal;
    return packetOf(MDM_GR_USER, SUB_GR_USER_COME, r);
}

WirePacket seatStatePacket(uint32_t userId, uint16_t tableId, uint16_t chairId, uint8_t status) {
    auto r = protocol::zeroedRecord<CMD_GR_UserSeatState>();
    r.dwUserID = userId;
    r.wTableID = tableId;
    r.wChairID = chairId;
    r.cbUserStatus = status;
    return packetOf(MDM_GR_USER, SUB_GR_USER_STATUS, r);
}

WirePacket userScorePacket(uint32_t userId, int32_t gold, int32_t matchTotal) {
    auto r = protocol::zeroedRecord<CMD_GR_UserScoreInfo>();
    r.dwUserID = userId;
    r.lGameGold = gold;
    r.lScoreData[0] = matchTotal;
    return packetOf(MDM_GR_USER, SUB_GR_USER_SCORE, r);
}

// No length is passed on here, unlike in roomLogonFailurePacket, so the packet is not cut at the
// end of the text.
WirePacket sitFailedPacket(uint8_t code, const std::string& text) {
    auto r = protocol::zeroedRecord<_CMD_GR_SitFailed>();
    protocol::utf8ToGbkField(text, r.szDescribeString);
    r.cbFailureCode = code;
    return packetOf(MDM_GR_USER, SUB_GR_SIT_FAILED, r);
}

WirePacket userChatPacket(uint32_t senderUserId, const std::string& text) {
    auto r = protocol::zeroedRecord<_CMD_GF_UserChat>();
    r.dwSendUserID = senderUserId;
    const size_t length = gbkTextWithTerminator(text, r.szChatMessage);
    r.wChatLength = static_cast<uint16_t>(length);
    return packetOf(MDM_GF_FRAME, SUB_GF_USER_CHAT, r, offsetof(_CMD_GF_UserChat, szChatMessage) + length);
}

WirePacket userPropsPacket(uint32_t userId, int64_t roomCards) {
    auto r = protocol::zeroedRecord<CMD_GR_UserProps>();
    r.dwUserID = userId;
    // Negative counts become 0 and counts above 4294967295 stop there. A bare cast would keep the
    // low 32 bits and show 5000000000 cards as 705032704.
    r.dwRoomCard = static_cast<uint32_t>(std::clamp<int64_t>(roomCards, 0, UINT32_MAX));
    return packetOf(MDM_GR_USER, SUB_GR_USER_PROPS, r);
}

WirePacket roomLogonFailurePacket(int32_t code, const std::string& text) {
    auto r = protocol::zeroedRecord<CMD_GR_LogonFailure>();
    r.lErrorCode = code;
    const size_t length = gbkTextWithTerminator(text, r.szDescribeString);
    return packetOf(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE, r, offsetof(CMD_GR_LogonFailure, szDescribeString) + length);
}

WirePacket roomServerPacket(uint16_t serverId, uint32_t roomNumber) {
    auto r = protocol::zeroedRecord<TAVU_CMD_GR_LogonServer>();
    r.wServerID = serverId;
    r.dwRoomID = roomNumber;
    return packetOf(MDM_GR_LOGON, SUB_GR_LOGON_SERVER, r);
}

WirePacket systemMessagePacket(uint16_t type, const std::string& text) {
    return messagePacket(MDM_GR_SYSTEM, SUB_GR_MESSAGE, type, text);
}

WirePacket tableMessagePacket(uint16_t type, const std::string& text) {
    return messagePacket(MDM_GF_FRAME, SUB_GF_MESSAGE, type, text);
}

}  // namespace server::net
