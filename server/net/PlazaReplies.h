#pragma once
// The login server's replies as the client reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "server/net/WirePacket.h"
#include "server/store/StoreTypes.h"

namespace server::net {

// One game server as the server list announces it.
struct GameServerEntry {
    uint16_t serverId = 0;
    std::string host;
    uint16_t port = 0;
    uint32_t onlineCount = 0;
    std::string name;  // UTF-8
};

// 1/100; the password is the secret the client logs on to the game servers with.
WirePacket guestLogonSuccessPacket(const store::Account& account, const std::string& secret);
// 1/110
WirePacket weChatLogonSuccessPacket(const store::Account& account);
// 1/101 with the reason text.
WirePacket plazaLogonFailurePacket(int32_t code, const std::string& text);
// 1/112
WirePacket logonServerIdPacket(uint16_t serverId, uint32_t roomNumber);
// 2/101 with the one game kind, and 2/103 with the servers.
WirePacket gameKindListPacket(uint16_t kindId, const std::string& name);
WirePacket gameServerListPacket(const std::vector<GameServerEntry>& servers);

// The numeric form of a dotted IPv4 host (first octet lowest), 0 for anything else.
uint32_t numericIPv4(const std::string& host);

}  // namespace server::net
