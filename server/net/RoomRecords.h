#pragma once
// Game-server records outside the game itself: logon answers, the users of the room and their
// seats, scores and room cards, and system and table messages.
#include <cstdint>
#include <string>

#include "server/net/WirePacket.h"

namespace server::net {

// A user as the room lists it (2/100).
struct RoomUser {
    uint32_t userId = 0;
    uint32_t gameId = 0;
    std::string nickname;  // UTF-8
    uint8_t gender = 0;
    uint16_t faceId = 0;
    uint32_t clientIPv4 = 0;  // first octet in the lowest byte
    uint16_t tableId = 0xFFFF;
    uint16_t chairId = 0xFFFF;
    uint8_t status = 0;
    int32_t gold = 0;
    int32_t matchTotal = 0;  // the running total at a private table (the first further score value)
};

WirePacket userComePacket(const RoomUser& user);
WirePacket seatStatePacket(uint32_t userId, uint16_t tableId, uint16_t chairId, uint8_t status);
// 2/102 with the same values as the user's 2/100.
WirePacket userScorePacket(uint32_t userId, int32_t gold, int32_t matchTotal);
WirePacket userPropsPacket(uint32_t userId, int64_t roomCards);

// 1/101 on the game server, with the reason text.
WirePacket roomLogonFailurePacket(int32_t code, const std::string& text);
// 1/105: where a private room lives (server id 0: nowhere).
WirePacket roomServerPacket(uint16_t serverId, uint32_t roomNumber);

// 2/103: a sit-down was refused. With a non-zero code a client at a private table leaves after
// showing the text.
WirePacket sitFailedPacket(uint8_t code, const std::string& text);

// 101/200: a chat line of the user, in GBK with its terminator (counted in wChatLength).
WirePacket userChatPacket(uint32_t senderUserId, const std::string& text);

// 10/100 and 101/300: the text goes out in GBK with its terminator, and nothing after it.
WirePacket systemMessagePacket(uint16_t type, const std::string& text);
WirePacket tableMessagePacket(uint16_t type, const std::string& text);

}  // namespace server::net
