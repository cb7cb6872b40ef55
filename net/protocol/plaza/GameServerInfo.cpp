/*
 * Copies the login server's list records into reference-counted objects, converting names to
 * UTF-8. Server entries also supply the host to connect to and the orderings for sorting a list;
 * kind entries keep the whole record beside the converted name.
 */
#include "net/protocol/plaza/GameServerInfo.h"

#include "net/protocol/records/WireText.h"

GameServerInfo* GameServerInfo::createWithNoAutoRelease(const tagGameServer& record) {
    auto* object = new GameServerInfo();
    object->initWithStruct(record);
    return object;
}

// The ante is not part of this copy: it stays 0 until setAnte is called, so do that before sorting
// by it.
bool GameServerInfo::initWithStruct(const tagGameServer& record) {
    wSortID = record.wSortID;
    wKindID = record.wKindID;
    wServerID = record.wServerID;
    wStationID = record.wStationID;
    wServerPort = record.wServerPort;
    dwServerAddr = record.dwServerAddr;
    szServerAddr = protocol::fieldBytes(record.szServerAddr);
    serverName_ = protocol::gbkFieldToUtf8(record.szServerName);
    onlineCount_ = record.dwOnLineCount;
    return true;
}

std::string GameServerInfo::getHost() const {
    if (!szServerAddr.empty()) {
        return szServerAddr;
    }
    // Lowest byte first: 0x04030201 gives the octets 1, 2, 3 and 4 in that order.
    return std::to_string(dwServerAddr & 0xFF) + "." + std::to_string((dwServerAddr >> 8) & 0xFF) + "." +
           std::to_string((dwServerAddr >> 16) & 0xFF) + "." + std::to_string(dwServerAddr >> 24);
}

// Strict comparison, as std::sort requires: servers with equal antes count as equivalent.
bool GameServerInfo::sortByAnteAsc(const GameServerInfo* a, const GameServerInfo* b) {
    return a->getAnte() < b->getAnte();
}

bool GameServerInfo::sortByOnlineCountDsc(const GameServerInfo* a, const GameServerInfo* b) {
    return a->getOnlineCount() > b->getOnlineCount();
}

GameKindInfo* GameKindInfo::createWithNoAutoRelease(const tagGameKind& record) {
    auto* object = new GameKindInfo();
    object->initWithStruct(record);
    return object;
}

bool GameKindInfo::initWithStruct(const tagGameKind& record) {
    record_ = record;
    kindName_ = protocol::gbkFieldToUtf8(record.szNameOfKind);
    return true;
}

GameLogonServerID* GameLogonServerID::createWithNoAutoRelease(const CMD_GP_LogonServerID& record) {
    auto* object = new GameLogonServerID();
    object->dwServerID = record.dwServerID;
    object->dwTableID = record.dwTableID;
    return object;
}
