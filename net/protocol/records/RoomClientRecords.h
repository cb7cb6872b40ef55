#pragma once
// Payload records the client sends to a game server. They are built in zeroed records
// (OutgoingRecords.h); bytes no field covers go out as 0.
#include <cstdint>

#include "net/protocol/records/WireRecord.h"

// 1/2: logon to the game server with the identity the login server gave.
struct CMD_GR_RoomLogon {
    uint32_t dwUserID;
    char szPassword[33];
    uint8_t cbClientKind;
    uint8_t cbLogonMode;
    uint8_t cbReserved;
};
WIRE_OFFSET(CMD_GR_RoomLogon, szPassword, 4);
WIRE_OFFSET(CMD_GR_RoomLogon, cbClientKind, 37);
WIRE_OFFSET(CMD_GR_RoomLogon, cbLogonMode, 38);
WIRE_SIZE(CMD_GR_RoomLogon, 40);

// 1/4: which server hosts a private room.
struct CMD_GR_RequestRoom {
    uint32_t dwUserID;
    uint32_t dwRoomID;
};
WIRE_OFFSET(CMD_GR_RequestRoom, dwRoomID, 4);
WIRE_SIZE(CMD_GR_RequestRoom, 8);

// 2/1: sit down; only the first 5 + cbPassLen bytes are sent.
struct CMD_GR_SitDownReq {
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbPassLen;
    char szTablePass[33];
};
WIRE_OFFSET(CMD_GR_SitDownReq, wChairID, 2);
WIRE_OFFSET(CMD_GR_SitDownReq, cbPassLen, 4);
WIRE_OFFSET(CMD_GR_SitDownReq, szTablePass, 5);
WIRE_SIZE(CMD_GR_SitDownReq, 38);

// 101/1: the table scene is ready.
struct CMD_GF_TableReady {
    uint8_t cbReady;
};
WIRE_SIZE(CMD_GF_TableReady, 1);

// 100/1: discard a tile.
struct CMD_C_OutCard {
    uint8_t cbCardData;
};
WIRE_SIZE(CMD_C_OutCard, 1);

// 100/2: the pao choice.
struct CMD_C_Chip {
    uint8_t cbFirstPao;
    uint8_t cbSecondPao;
};
WIRE_SIZE(CMD_C_Chip, 2);

// 100/3: answer an operation notice; the code comes first on the wire.
struct CMD_C_OperateCard {
    uint16_t wOperateCode;
    uint8_t cbOperateCard;
    uint8_t cbReserved;
};
WIRE_OFFSET(CMD_C_OperateCard, cbOperateCard, 2);
WIRE_SIZE(CMD_C_OperateCard, 4);

// 100/11: announce an uploaded voice clip; always terminated inside the field.
struct CMD_C_VoiceChat {
    char szVoiceFile[100];
};
WIRE_SIZE(CMD_C_VoiceChat, 100);

// 100/12: a quick-chat phrase.
struct CMD_C_QuYu {
    uint8_t cbReserved1;
    uint8_t cbQuYuIndex;
    uint8_t cbReserved2[255];
};
WIRE_OFFSET(CMD_C_QuYu, cbQuYuIndex, 1);
WIRE_SIZE(CMD_C_QuYu, 257);

// 100/18: a vote on a dismiss request (1 agree, 0 refuse).
struct CMD_C_DismissVote {
    uint8_t cbAgree;
};
WIRE_SIZE(CMD_C_DismissVote, 1);

// 106/228: the rules of a new private table; also part of the table information. The last four
// words belong to the second variant (wGameCity 1) only.
struct CMD_GF_CreateTable_QE {
    uint16_t wGameCity;
    uint16_t wPlayCount;
    uint16_t wGameType;
    uint16_t wQueMen;
    uint16_t wKaZi;
    uint16_t wDaJiangMo;
    uint16_t wLianJiu;
    uint16_t wBanBanGao;
};
WIRE_OFFSET(CMD_GF_CreateTable_QE, wPlayCount, 2);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wGameType, 4);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wQueMen, 6);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wKaZi, 8);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wDaJiangMo, 10);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wLianJiu, 12);
WIRE_OFFSET(CMD_GF_CreateTable_QE, wBanBanGao, 14);
WIRE_SIZE(CMD_GF_CreateTable_QE, 16);

// 106/229: join a private table by number.
struct CMD_GF_JoinTable {
    uint32_t dwTableID;
};
WIRE_SIZE(CMD_GF_JoinTable, 4);
