#pragma once
// One game server of the login server's list, and one game kind.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "net/protocol/records/PlazaRecords.h"

class GameServerInfo final : public engine::Ref {
public:
    static GameServerInfo* createWithNoAutoRelease(const tagGameServer& record);
    bool initWithStruct(const tagGameServer& record);

    uint16_t wSortID = 0;
    uint16_t wKindID = 0;
    uint16_t wServerID = 0;
    uint16_t wStationID = 0;
    uint16_t wServerPort = 0;
    uint32_t dwServerAddr = 0;
    std::string szServerAddr;  // host text as sent (name or dotted address); may be empty

    std::string getServerName() const { return serverName_; }  // UTF-8
    uint32_t getOnlineCount() const { return onlineCount_; }
    void setOnlineCount(uint32_t count) { onlineCount_ = count; }
    int getAnte() const { return ante_; }
    void setAnte(int ante) { ante_ = ante; }

    // The host to connect to: the address text, or the numeric address in dotted form (first
    // octet in the lowest byte) when the text is empty.
    std::string getHost() const;

    static bool sortByAnteAsc(const GameServerInfo* a, const GameServerInfo* b);
    static bool sortByOnlineCountDsc(const GameServerInfo* a, const GameServerInfo* b);

private:
    std::string serverName_;
    uint32_t onlineCount_ = 0;
    int ante_ = 0;
};

class GameKindInfo final : public engine::Ref {
public:
    static GameKindInfo* createWithNoAutoRelease(const tagGameKind& record);
    bool initWithStruct(const tagGameKind& record);

    const tagGameKind& record() const { return record_; }  // every kept field, unchanged
    uint16_t getKindID() const { return record_.wKindID; }
    std::string getKindName() const { return kindName_; }  // UTF-8

private:
    tagGameKind record_{};
    std::string kindName_;
};

// A room the player is still seated in, reported at logon.
class GameLogonServerID final : public engine::Ref {
public:
    static GameLogonServerID* createWithNoAutoRelease(const CMD_GP_LogonServerID& record);

    uint32_t dwServerID = 0;
    uint32_t dwTableID = 0;
};
