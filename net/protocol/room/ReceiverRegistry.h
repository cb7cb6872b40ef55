#pragma once
// Where the game-server dispatcher and the room layer find their receivers. Each receiver
// registers itself while it exists (the table scene from creation to destruction) and clears its
// slot when it goes; an empty slot means the receiver does not exist.
#include "net/protocol/room/RoomReceivers.h"
#include "net/protocol/room/RoomScreens.h"
#include "net/protocol/room/RoomSession.h"

class ReceiverRegistry {
public:
    static ReceiverRegistry& instance();

    RoomMessageReceiver* getRoomReceiver() const { return room_; }
    void setRoomReceiver(RoomMessageReceiver* receiver) { room_ = receiver; }
    RoomRequestReceiver* getRoomRequestReceiver() const { return roomRequest_; }
    void setRoomRequestReceiver(RoomRequestReceiver* receiver) { roomRequest_ = receiver; }
    TableSceneReceiver* getTableReceiver() const { return table_; }
    void setTableReceiver(TableSceneReceiver* receiver) { table_ = receiver; }
    RoomConnectionOwner* getConnectionOwner() const { return connection_; }
    void setConnectionOwner(RoomConnectionOwner* owner) { connection_ = owner; }

    RoomScreens* getScreens() const { return screens_; }
    void setScreens(RoomScreens* screens) { screens_ = screens; }
    RoomSession* getSession() const { return session_; }
    void setSession(RoomSession* session) { session_ = session; }

    // Clears a slot only when it still holds this receiver (a newer one may have taken it).
    void clearRoomReceiver(const RoomMessageReceiver* receiver) {
        if (room_ == receiver) room_ = nullptr;
    }
    void clearRoomRequestReceiver(const RoomRequestReceiver* receiver) {
        if (roomRequest_ == receiver) roomRequest_ = nullptr;
    }
    void clearTableReceiver(const TableSceneReceiver* receiver) {
        if (table_ == receiver) table_ = nullptr;
    }
    void clearConnectionOwner(const RoomConnectionOwner* owner) {
        if (connection_ == owner) connection_ = nullptr;
    }
    void clearScreens(const RoomScreens* screens) {
        if (screens_ == screens) screens_ = nullptr;
    }
    void clearSession(const RoomSession* session) {
        if (session_ == session) session_ = nullptr;
    }

private:
    ReceiverRegistry() = default;

    RoomMessageReceiver* room_ = nullptr;
    RoomRequestReceiver* roomRequest_ = nullptr;
    TableSceneReceiver* table_ = nullptr;
    RoomConnectionOwner* connection_ = nullptr;
    RoomScreens* screens_ = nullptr;
    RoomSession* session_ = nullptr;
};
