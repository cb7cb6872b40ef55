#pragma once
// The users seated at the local player's table, by chair. Seat changes are passed on to the table
// scene while one exists and forwarding is on.
#include <cstdint>
#include <map>

#include "engine/scene/Node.h"

class GlobalUserData;

struct TableStatusInfo {
    uint16_t wTableID = 0xFFFF;
    uint8_t cbTableLock = 0;
    uint8_t cbPlayStatus = 0;
};

class TableControl final : public engine::Node {
public:
    static TableControl* createWithNoAutoRelease();

    void userEnterTableWithUser(GlobalUserData* user);
    void userStatueUpdate(uint16_t chairID, uint8_t status, GlobalUserData* user);
    void userExitTableWithChairID(uint16_t chairID);
    GlobalUserData* getUserDataWithIndex(uint16_t chairID) const;
    // Table none, seats emptied, the table marked as left.
    void reSetTable();

    const TableStatusInfo& getTableStatus() const { return status_; }
    void setTableID(uint16_t tableID) { status_.wTableID = tableID; }
    bool getForwardToTable() const { return forward_; }
    void setForwardToTable(bool forward) { forward_ = forward; }
    bool getIsTableLeft() const { return tableLeft_; }
    void setIsTableLeft(bool left) { tableLeft_ = left; }
    size_t seatedCount() const { return seats_.size(); }

private:
    TableControl() = default;
    ~TableControl() override;

    TableStatusInfo status_;
    std::map<uint16_t, GlobalUserData*> seats_;  // one reference each
    bool forward_ = true;
    bool tableLeft_ = false;
};
