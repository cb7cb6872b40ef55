/*
 * Gives the room code controllable answers and a record of what it did. A test sets public fields
 * such as gameMode or reconnecting, which the getters return unchanged, then runs the code and
 * reads the fields and the CallLog. RecordingScreens and RecordingSession reach the code through
 * the registry, so they must exist before it looks them up.
 */
#pragma once
// Recording stand-ins for the screens, the session controller and the game-server commands, for
// the room-membership scenarios. Creating the table scene registers a recording table receiver,
// as the real table scene registers itself.
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/room/RoomCommands.h"
#include "net/protocol/room/RoomScreens.h"
#include "net/protocol/room/RoomSession.h"
#include "tests/net_protocol/RecordingReceivers.h"

namespace testsupport {

class RecordingScreens : public RoomScreens {
public:
    explicit RecordingScreens(CallLog& log);
    ~RecordingScreens() override;

    int getLoadingOverlayType() const override { return overlayType; }
    void showLoadingOverlay(int type) override;
    void removeLoadingOverlay() override;
    void closeNativeProgressDialog() override;
    void showPrompt(const std::string& text, const std::string& action) override;
    void createTableScene(TableControl* table, bool replaceRunningScene) override;
    void popTableScene() override;
    void replaceWithRoomLoader(GameServerInfo* server, uint32_t tableID) override;

    bool hasTableScene() const { return tableScene != nullptr; }

    int overlayType = 0;
    // Owned here: the receiver lives from createTableScene until popTableScene or the end of this
    // object. In the latter case the screens leave the registry first, since the destructor body
    // runs before members are destroyed.
    std::unique_ptr<RecordingTableReceiver> tableScene;

private:
    // Held by reference, so the CallLog must outlive this object.
    CallLog& log_;
};

class RecordingSession : public RoomSession {
public:
    explicit RecordingSession(CallLog& log);
    ~RecordingSession() override;

    int GetGameMode() const override { return gameMode; }
    int GetGameEnterMode() const override { return enterMode; }
    void SetGameEnterMode(int mode) override;
    uint32_t getJoinGameTableId() const override { return joinTableID; }
    uint32_t getCurRoomID() const override { return curRoomID; }
    CMD_GF_CreateTable_QE GetCreateTableRule() const override { return rule; }
    void setReadyForMWSDK(int ready) override;

    int gameMode = 1;
    // Serves both as the answer a test presets and as the place where SetGameEnterMode stores its
    // argument.
    int enterMode = 0;
    uint32_t joinTableID = 0;
    uint32_t curRoomID = 0;
    // The values are given by position, so they depend on the order in CMD_GF_CreateTable_QE. The
    // getter returns a copy.
    CMD_GF_CreateTable_QE rule{0, 4, 1, 0, 0, 0, 0, 0};

private:
    CallLog& log_;
};

class RecordingCommands : public RoomCommands {
public:
    // Unlike the other two doubles, this constructor registers nothing; the test has to hand the
    // object to the code itself.
    explicit RecordingCommands(CallLog& log) : log_(log) {}

    void SendSitDownPacketTable(uint16_t tableID, uint16_t chairID, const std::string& password) override;
    void SendEnterTableOK() override;
    void WeChatJoinGame(uint32_t tableID) override;
    void WeChatCreateRoom(const CMD_GF_CreateTable_QE& rule) override;
    void setIsConnect(bool connected) override;
    bool IsReconnecting() const override { return reconnecting; }
    void socketClientDidConnectionSuccess() override;
    void disConnection() override;

    bool reconnecting = false;
    bool connected = false;

private:
    CallLog& log_;
};

}  // namespace testsupport
