#pragma once
// Who is in the game-server room and at the local player's table, and what the room-level
// commands lead to: entering the table scene, sitting down, creating or joining a private table,
// leaving. One instance at a time, reached through GetInstance while it exists.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/Node.h"
#include "net/protocol/room/RoomReceivers.h"

class GameServerInfo;
class RoomCommands;
class TableControl;

class RoomControl final : public engine::Node, public RoomMessageReceiver {
public:
    // Registers itself as the receiver of the room commands; `commands` defaults to the
    // game-server session (RoomClientRequest).
    static RoomControl* createWithNoAutoRelease(RoomCommands* commands = nullptr);
    static RoomControl* GetInstance();

    void setGameServer(GameServerInfo* server) { server_ = server; }
    GameServerInfo* getGameServer() const { return server_; }
    TableControl* getTableControl() const { return table_; }
    int getChangeTable() const { return changingTable_; }
    void setChangeTable(int changing) { changingTable_ = changing; }
    bool getEnteredByWeChat() const { return enteredByWeChat_; }
    void setEnteredByWeChat(bool byWeChat) { enteredByWeChat_ = byWeChat; }
    GlobalUserData* findUser(uint32_t userID) const;
    size_t userCount() const { return users_.size(); }

    // Room commands (each releases the message object it receives).
    void LogInGameRoomFinish() override;
    void LogInGameRoomFailed(int32_t errorCode, const std::string& text) override;
    void PlayerComeToRoom(GlobalUserData* user) override;
    void updateUserStatusByID(uint32_t userID, uint16_t tableID, uint16_t chairID, uint8_t status) override;
    void updateUserScore(GlobalUserData* user) override;
    void userSitFailed(GameSitFailed* failure) override;
    void RoomSystemMessage(GameMessage* message) override;

    void UserEnterRoom();
    void changeToGameScene();
    // Leaves the room: no report, the users forgotten, the table reset. Nothing while an automatic
    // reconnect is under way.
    void disConnectionSocket();
    // Back into the private room through the loading scene after a return to the foreground.
    void WeChatReconnect();

private:
    explicit RoomControl(RoomCommands* commands);
    ~RoomControl() override;

    void putUser(GlobalUserData* user);  // retains; replaces an entry with the same id
    void removeUser(uint32_t userID);

    RoomCommands* commands_;
    GameServerInfo* server_ = nullptr;  // not owned
    TableControl* table_;               // owned
    int changingTable_ = 0;
    std::map<uint32_t, GlobalUserData*> users_;  // one reference each
    bool enteredByWeChat_ = false;
};
