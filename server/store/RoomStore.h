#pragma once
// Private rooms: six-digit numbers, owners, rules, the hosting server and the room-card charge.
#include <optional>

#include "server/store/StoreContext.h"
#include "server/store/StoreTypes.h"

namespace server::store {

class RoomStore {
public:
    explicit RoomStore(StoreContext& context) : ctx_(context) {}

    // A new waiting room under a number that no open room uses; none when the owner is unknown.
    std::optional<Room> createRoom(uint32_t ownerUserId, const RuleWords& rule, uint16_t serverId);
    std::optional<Room> findOpenRoom(uint32_t roomNumber);
    std::optional<Room> findRoom(int64_t roomId);

    bool setState(int64_t roomId, RoomState state);
    // Takes the cost from the owner once per room; nothing changes unless the owner can pay.
    ChargeResult chargeOwner(int64_t roomId, int64_t cost);
    // Rooms left open by a server that stopped; returns how many were closed.
    int closeOpenRooms();

private:
    StoreContext& ctx_;
};

}  // namespace server::store
