#pragma once
// The game state machine's events and scenes as the game-server records the client reads: one
// function per event kind, field by field. Events meant for the host alone have no record.
#include <optional>
#include <vector>

#include "server/game/Events.h"
#include "server/game/Scene.h"
#include "server/net/WirePacket.h"

namespace server::net {

// The record of an event for the seats, none for host-only events.
std::optional<WirePacket> gameEventPacket(const game::EventBody& body);

// The game option (101/100) and the matching status record (101/101).
std::vector<WirePacket> scenePackets(const game::Scene& scene);

// 100/111, with the countdown shown by the waiting notice.
WirePacket tableInfoPacket(const game::TableUserInfo& info);

}  // namespace server::net
