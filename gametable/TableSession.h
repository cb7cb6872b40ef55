#pragma once
// What the table scene reads from the session controller (GameControl) and tells it: the room's
// play mode and rule variant, the player count, the tile and desk styles, the pao choices, and
// what the table learns about the room. Tests install a session of their own.
#include <cstdint>
#include <string>

#include "net/protocol/records/RoomClientRecords.h"

class TableSession {
public:
    virtual ~TableSession() = default;

    virtual int GetGameMode() const = 0;        // 1: private rooms
    virtual int getGameType() const = 0;        // 0 win on a discard, 1 self-draw with the wild tile
    virtual void setGameType(int type) = 0;
    virtual int getGameCity() const = 0;        // 0 Qelaro, 1 Vesho
    virtual void setGameCity(int city) = 0;
    virtual int getPlayerNumRule() const = 0;   // 4, or 3 for three-player rooms
    virtual int getResType() const = 0;         // tile-back style 1-3
    virtual int getGameDeskResType() const = 0; // desk style
    virtual int getFirstPao() const = 0;
    virtual void setFirstPao(int choice) = 0;
    virtual int getSecondPao() const = 0;
    virtual void setSecondPao(int choice) = 0;
    virtual bool getIsRepPlaying() const = 0;
    // Entering a table scene: no replay is showing and no deep link is being followed.
    virtual void onTableSceneBuilt() = 0;
    // The table information names the room: later entries rejoin it by number.
    virtual void rememberRoom(uint32_t tableID) = 0;
    // The owner's room rule, taken over as the rule of the next room to create.
    virtual void SetCreateTableRule(const CMD_GF_CreateTable_QE& rule) = 0;
    // A new tile or desk style chosen at the table: kept and applied to the table shown.
    virtual void setResType(int type) = 0;
    virtual void setGameDeskResType(int type) = 0;
    // The two-button question; confirming posts the custom event. closeQuestion removes an open one.
    virtual void askQuestion(const std::string& text, const std::string& confirmEvent) = 0;
    virtual void closeQuestion() = 0;
};

// The session in use: the installed one, or the session controller's.
TableSession& tableSession();
// Installs a session (null: back to the session controller's). The caller keeps ownership.
void setTableSession(TableSession* session);
