/*
 * Maps each chair to a retained user and tells the table scene about arrivals, departures and
 * status changes. The seat map is updated before the scene is called, so a scene that looks up a
 * chair during the call sees the new state.
 */
#include "net/protocol/room/TableControl.h"

#include "app/GlobalUserData.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/room/ReceiverRegistry.h"

namespace {

// Null when forwarding is off or no scene is registered; the seats are kept up to date either way.
TableSceneReceiver* forwardTarget(bool forward) {
    return forward ? ReceiverRegistry::instance().getTableReceiver() : nullptr;
}

bool isSeatedStatus(uint8_t status) {
    using namespace protocol::room;
    return status == US_SIT || status == US_READY || status == US_PLAYING || status == US_OFFLINE;
}

}  // namespace

TableControl* TableControl::createWithNoAutoRelease() {
    auto* table = new TableControl();
    table->init();
    table->onEnter();  // lives with the room layer, never attached to a scene
    return table;
}

TableControl::~TableControl() {
    if (isRunning()) onExit();
    for (auto& seat : seats_) seat.second->release();
}

void TableControl::userEnterTableWithUser(GlobalUserData* user) {
    // A chair outside the table (none, or a bad value from the server) seats nobody.
    if (user == nullptr || user->wChairID >= GAME_PLAYER) {
        return;
    }
    // Retained before the old occupant is released, as both may be the same object.
    user->retain();
    auto& seat = seats_[user->wChairID];
    if (seat != nullptr) seat->release();
    seat = user;
    if (TableSceneReceiver* table = forwardTarget(forward_)) {
        table->UserEnterTable(user);
    }
}

// An occupied chair only has its status passed on. For an empty one, a seated status doubles as an
// arrival, so a sit-down report is enough to seat a user.
void TableControl::userStatueUpdate(uint16_t chairID, uint8_t status, GlobalUserData* user) {
    if (seats_.count(chairID) != 0) {
        if (TableSceneReceiver* table = forwardTarget(forward_)) {
            table->UserStatueUpdate(chairID, status);
        }
    } else if (isSeatedStatus(status)) {
        userEnterTableWithUser(user);
    }
}

void TableControl::userExitTableWithChairID(uint16_t chairID) {
    auto seat = seats_.find(chairID);
    if (seat == seats_.end()) {
        return;
    }
    // The pointer is taken out first because erasing the entry does not release the user.
    GlobalUserData* user = seat->second;
    seats_.erase(seat);
    user->release();
    if (TableSceneReceiver* table = forwardTarget(forward_)) {
        table->UserExitTable(chairID);
    }
}

GlobalUserData* TableControl::getUserDataWithIndex(uint16_t chairID) const {
    auto seat = seats_.find(chairID);
    return seat == seats_.end() ? nullptr : seat->second;
}

// The scene is not told about the emptied seats. The left mark stays until setIsTableLeft(false).
void TableControl::reSetTable() {
    status_.wTableID = protocol::INVALID_TABLE;
    for (auto& seat : seats_) seat.second->release();
    seats_.clear();
    tableLeft_ = true;
}
