#pragma once
// Payload records of the login (plaza) server. Texts are fixed-size, zero-padded GBK fields;
// fields named cbReserved/wReserved are carried at their offsets and not read by the client.
#include <cstdint>

#include "net/protocol/records/WireRecord.h"

// 1/1: guest logon with the stored guest account.
struct CMD_GP_GuestLogon {
    uint16_t wPlazaVersion1;
    uint16_t wPlazaVersion2;
    uint8_t cbReserved1[33];
    char szAccounts[32];
    char szPassword[33];
    uint8_t cbClientKind;
    uint8_t cbReserved2;
};
WIRE_OFFSET(CMD_GP_GuestLogon, wPlazaVersion2, 2);
WIRE_OFFSET(CMD_GP_GuestLogon, cbReserved1, 4);
WIRE_OFFSET(CMD_GP_GuestLogon, szAccounts, 37);
WIRE_OFFSET(CMD_GP_GuestLogon, szPassword, 69);
WIRE_OFFSET(CMD_GP_GuestLogon, cbClientKind, 102);
WIRE_OFFSET(CMD_GP_GuestLogon, cbReserved2, 103);
WIRE_SIZE(CMD_GP_GuestLogon, 104);

// 1/6: logon with the account obtained through WeChat.
struct CMD_GP_WeChatLogon {
    uint32_t dwUserID;
    char szPassword[33];
    uint8_t cbClientKind;
    uint8_t cbReserved[2];
};
WIRE_OFFSET(CMD_GP_WeChatLogon, szPassword, 4);
WIRE_OFFSET(CMD_GP_WeChatLogon, cbClientKind, 37);
WIRE_OFFSET(CMD_GP_WeChatLogon, cbReserved, 38);
WIRE_SIZE(CMD_GP_WeChatLogon, 40);

// 1/100: guest logon accepted (at least 128 bytes).
struct CMD_GP_LogonSuccess {
    uint32_t dwUserID;
    uint32_t dwGameID;
    uint16_t wFaceID;
    uint8_t cbUserKind;
    uint8_t cbReserved1;
    int32_t lGameGold;
    uint16_t wUserExtra;
    uint8_t cbReserved2[10];
    char szPassword[33];
    char szNickName[32];
    uint8_t cbReserved3[35];
};
WIRE_OFFSET(CMD_GP_LogonSuccess, dwGameID, 4);
WIRE_OFFSET(CMD_GP_LogonSuccess, wFaceID, 8);
WIRE_OFFSET(CMD_GP_LogonSuccess, cbUserKind, 10);
WIRE_OFFSET(CMD_GP_LogonSuccess, lGameGold, 12);
WIRE_OFFSET(CMD_GP_LogonSuccess, wUserExtra, 16);
WIRE_OFFSET(CMD_GP_LogonSuccess, cbReserved2, 18);
WIRE_OFFSET(CMD_GP_LogonSuccess, szPassword, 28);
WIRE_OFFSET(CMD_GP_LogonSuccess, szNickName, 61);
WIRE_OFFSET(CMD_GP_LogonSuccess, cbReserved3, 93);
WIRE_SIZE(CMD_GP_LogonSuccess, 128);

// 1/101: logon refused; the reason text runs from offset 4 to the end of the payload (the
// client reads at most 128 bytes of it). Servers send only 4 + the text's length.
struct CMD_GP_LogonFailure {
    int32_t lErrorCode;
    char szDescribeString[128];
};
WIRE_OFFSET(CMD_GP_LogonFailure, szDescribeString, 4);
WIRE_SIZE(CMD_GP_LogonFailure, 132);

// 1/110: WeChat logon accepted (at least 48 bytes).
struct CMD_GP_WeChatLogonSuccess {
    uint32_t dwUserID;
    uint32_t dwGameID;
    uint8_t cbGender;
    uint8_t cbReserved[3];
    int32_t dwRoomCard;
    char szNickName[32];
};
WIRE_OFFSET(CMD_GP_WeChatLogonSuccess, dwGameID, 4);
WIRE_OFFSET(CMD_GP_WeChatLogonSuccess, cbGender, 8);
WIRE_OFFSET(CMD_GP_WeChatLogonSuccess, dwRoomCard, 12);
WIRE_OFFSET(CMD_GP_WeChatLogonSuccess, szNickName, 16);
WIRE_SIZE(CMD_GP_WeChatLogonSuccess, 48);

// 1/112: the player is still seated in a room of that server.
struct CMD_GP_LogonServerID {
    uint32_t dwServerID;
    uint32_t dwTableID;
};
WIRE_OFFSET(CMD_GP_LogonServerID, dwTableID, 4);
WIRE_SIZE(CMD_GP_LogonServerID, 8);

// 2/103 entry: one game server.
struct tagGameServer {
    uint16_t wSortID;
    uint16_t wKindID;
    uint16_t wServerID;
    uint16_t wStationID;
    uint16_t wServerPort;
    uint8_t cbReserved1[2];
    uint32_t dwServerAddr;
    char szServerAddr[128];
    uint32_t dwOnLineCount;
    uint8_t cbReserved2[28];
    char szServerName[32];
};
WIRE_OFFSET(tagGameServer, wKindID, 2);
WIRE_OFFSET(tagGameServer, wServerID, 4);
WIRE_OFFSET(tagGameServer, wStationID, 6);
WIRE_OFFSET(tagGameServer, wServerPort, 8);
WIRE_OFFSET(tagGameServer, dwServerAddr, 12);
WIRE_OFFSET(tagGameServer, szServerAddr, 16);
WIRE_OFFSET(tagGameServer, dwOnLineCount, 144);
WIRE_OFFSET(tagGameServer, cbReserved2, 148);
WIRE_OFFSET(tagGameServer, szServerName, 176);
WIRE_SIZE(tagGameServer, 208);

// 2/101 entry: one game kind. The kept fields are stored and never interpreted.
struct tagGameKind {
    uint16_t wTypeID;
    uint16_t wSortID;
    uint16_t wKindID;
    uint8_t cbReserved1[2];
    uint32_t dwMaxVersion;
    uint32_t dwOnLineCount;
    char szNameOfKind[32];
    uint8_t cbKindExtra[32];
    uint8_t cbKindFlag1;
    uint8_t cbKindFlag2;
    uint8_t cbReserved2[2];
};
WIRE_OFFSET(tagGameKind, wSortID, 2);
WIRE_OFFSET(tagGameKind, wKindID, 4);
WIRE_OFFSET(tagGameKind, dwMaxVersion, 8);
WIRE_OFFSET(tagGameKind, dwOnLineCount, 12);
WIRE_OFFSET(tagGameKind, szNameOfKind, 16);
WIRE_OFFSET(tagGameKind, cbKindExtra, 48);
WIRE_OFFSET(tagGameKind, cbKindFlag1, 80);
WIRE_OFFSET(tagGameKind, cbKindFlag2, 81);
WIRE_SIZE(tagGameKind, 84);
