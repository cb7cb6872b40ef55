/*
 * Maps the payloads a game server sends onto plain structs, so that readRecord can copy the
 * received bytes into one and its fields can be read directly. The layout relies on natural
 * alignment, with reserved fields filling the gaps, and the checks after each struct stop the
 * build if a field moves. The sizes also appear as plain numbers in the tables of SizeRules.cpp,
 * so a changed record needs its rule changed too. The four 101/101 scene records share one
 * command; the status from CMD_GF_SceneStatus picks among them, so that status has to be known
 * first.
 */
#pragma once
// Payload records a game server sends. Chairs are 0..3 (0xFFFF none); tile bytes use the tile
// encoding of the rules library (0 no tile); texts are zero-padded GBK. Fields named cbReserved /
// wReserved / dwReserved are carried at their offsets and not read by the client.
#include <cstdint>

#include "net/protocol/records/RoomClientRecords.h"
#include "net/protocol/records/WireRecord.h"

// These four constants are array dimensions inside the wire records, so changing one moves every
// field behind the array. In CMD_S_StatusPlay the discard block takes 4 * 55 = 220 bytes, the
// hands 4 * 14 = 56 and the melds 4 * 4 * 12 = 192.
constexpr int GAME_PLAYER = 4;
constexpr int MAX_COUNT = 14;          // tiles in a hand
constexpr int MAX_DISCARD = 55;        // tiles in one discard pile
constexpr int MAX_WEAVE = 4;           // melds per chair

// One exposed or concealed meld.
struct tagWeaveItem {
    // The widest member is a uint16_t, so the struct aligns to 2 and its array may start at offset
    // 318 in CMD_S_StatusPlay. A four-byte member here would force that array to a multiple of 4
    // and break the layout.
    uint16_t wKindOfWeave;
    uint8_t cbCenterCard;
    uint8_t cbPublicCard;
    uint16_t wProvideUser;
    uint8_t cbWeaveExtra[6];
};
WIRE_OFFSET(tagWeaveItem, cbCenterCard, 2);
WIRE_OFFSET(tagWeaveItem, cbPublicCard, 3);
WIRE_OFFSET(tagWeaveItem, wProvideUser, 4);
WIRE_OFFSET(tagWeaveItem, cbWeaveExtra, 6);
WIRE_SIZE(tagWeaveItem, 12);

// 1/105: which server hosts a requested private room.
struct TAVU_CMD_GR_LogonServer {
    // The two reserved bytes keep dwRoomID on its four-byte boundary. The room number comes back
    // with the server, in the same position as in CMD_GR_RequestRoom.
    uint16_t wServerID;
    uint8_t cbReserved[2];
    uint32_t dwRoomID;
};
WIRE_OFFSET(TAVU_CMD_GR_LogonServer, dwRoomID, 4);
WIRE_SIZE(TAVU_CMD_GR_LogonServer, 8);

// 1/101: room logon refused; the reason text runs to the end of the payload (at most 128 read).
struct CMD_GR_LogonFailure {
    // The size rule asks for these four bytes only. A 24-byte payload therefore brings 20 text
    // bytes, and readRecord leaves the other 108 as zeros. A text of 128 bytes or more fills the
    // field without a terminator, so it has to be read by width, as fieldBytes does.
    int32_t lErrorCode;
    char szDescribeString[128];
};
WIRE_OFFSET(CMD_GR_LogonFailure, szDescribeString, 4);
WIRE_SIZE(CMD_GR_LogonFailure, 132);

// 2/100: one user in the room.
struct _tagPhoneUserInfoHead {
    // The head is a fixed 104 bytes and its rule is a minimum, so a longer payload is accepted and
    // readRecord ignores the excess.
    uint16_t wFaceID;
    uint8_t cbReserved1[2];
    uint32_t dwUserID;
    uint32_t dwGameID;
    // GBK bytes, 32 wide; a name that fills the field has no terminator.
    char szNickName[32];
    uint8_t cbGender;
    uint8_t cbUserKind;
    uint8_t cbReserved2[2];
    uint32_t dwClientIP;
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbUserStatus;
    uint8_t cbReserved3[3];
    int32_t lGameGold;
    int32_t lScoreData[10];
};
WIRE_OFFSET(_tagPhoneUserInfoHead, dwUserID, 4);
WIRE_OFFSET(_tagPhoneUserInfoHead, dwGameID, 8);
WIRE_OFFSET(_tagPhoneUserInfoHead, szNickName, 12);
WIRE_OFFSET(_tagPhoneUserInfoHead, cbGender, 44);
WIRE_OFFSET(_tagPhoneUserInfoHead, cbUserKind, 45);
WIRE_OFFSET(_tagPhoneUserInfoHead, dwClientIP, 48);
WIRE_OFFSET(_tagPhoneUserInfoHead, wTableID, 52);
WIRE_OFFSET(_tagPhoneUserInfoHead, wChairID, 54);
WIRE_OFFSET(_tagPhoneUserInfoHead, cbUserStatus, 56);
WIRE_OFFSET(_tagPhoneUserInfoHead, lGameGold, 60);
WIRE_OFFSET(_tagPhoneUserInfoHead, lScoreData, 64);
WIRE_SIZE(_tagPhoneUserInfoHead, 104);

// 2/101: a user's table, chair and status changed.
struct CMD_GR_UserSeatState {
    // Nine bytes carry data; the three reserved ones bring the record to 12, the next multiple of
    // its four-byte alignment.
    uint32_t dwUserID;
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbUserStatus;
    uint8_t cbReserved[3];
};
WIRE_OFFSET(CMD_GR_UserSeatState, wTableID, 4);
WIRE_OFFSET(CMD_GR_UserSeatState, wChairID, 6);
WIRE_OFFSET(CMD_GR_UserSeatState, cbUserStatus, 8);
WIRE_SIZE(CMD_GR_UserSeatState, 12);

// 2/102: a user's gold and score values.
struct CMD_GR_UserScoreInfo {
    // The user ID is the second word here, not the first as in CMD_GR_UserSeatState and
    // CMD_GR_UserProps, so these records have no common prefix to read it from.
    uint32_t dwReserved;
    uint32_t dwUserID;
    int32_t lGameGold;
    int32_t lScoreData[10];
};
WIRE_OFFSET(CMD_GR_UserScoreInfo, dwUserID, 4);
WIRE_OFFSET(CMD_GR_UserScoreInfo, lGameGold, 8);
WIRE_OFFSET(CMD_GR_UserScoreInfo, lScoreData, 12);
WIRE_SIZE(CMD_GR_UserScoreInfo, 52);

// 2/103: sitting down failed.
struct _CMD_GR_SitFailed {
    // The code follows the full text field, whatever the length of the text. The rule wants more
    // than 256 bytes, which guarantees that cbFailureCode was really received and is not a zero
    // left by readRecord.
    char szDescribeString[256];
    uint8_t cbFailureCode;
};
WIRE_OFFSET(_CMD_GR_SitFailed, cbFailureCode, 256);
WIRE_SIZE(_CMD_GR_SitFailed, 257);

// 2/118: a user's room-card balance.
struct CMD_GR_UserProps {
    // Only the first eight bytes are used, but the rule demands exactly 24, so the reserved words
    // must stay.
    uint32_t dwUserID;
    uint32_t dwRoomCard;
    uint32_t dwReserved[4];
};
WIRE_OFFSET(CMD_GR_UserProps, dwRoomCard, 4);
WIRE_OFFSET(CMD_GR_UserProps, dwReserved, 8);
WIRE_SIZE(CMD_GR_UserProps, 24);

// 10/100 and 101/300: a system or table message. The text is wMessageLength bytes including its
// terminator; servers send only 4 + wMessageLength bytes.
struct _CMD_GR_Message {
    // A text of five bytes plus terminator has wMessageLength 6 and a payload of 10 bytes. The
    // rule compares the length with the payload, not with the 1024 bytes of szContent: for a
    // longer text readRecord keeps the first 1024 bytes while wMessageLength still holds the full
    // count, so a reader has to limit itself to the field width.
    uint16_t wMessageType;
    uint16_t wMessageLength;
    char szContent[1024];
};
WIRE_OFFSET(_CMD_GR_Message, wMessageLength, 2);
WIRE_OFFSET(_CMD_GR_Message, szContent, 4);
WIRE_SIZE(_CMD_GR_Message, 1028);
using _CMD_GF_Message = _CMD_GR_Message;

// 2/200 and 101/200: a chat line. Servers send only 16 + wChatLength bytes.
struct _CMD_GF_UserChat {
    // The text starts at offset 16, so a 20-byte line arrives as 36 bytes. Unlike the message
    // record, a length of 0 passes the rule, with a payload of just the 16-byte head. The field
    // holds 128 bytes, which also caps what can be read when wChatLength is larger.
    uint16_t wChatLength;
    uint8_t cbReserved[2];
    uint32_t dwChatColor;
    uint32_t dwSendUserID;
    uint32_t dwTargetUserID;
    char szChatMessage[128];
};
WIRE_OFFSET(_CMD_GF_UserChat, dwChatColor, 4);
WIRE_OFFSET(_CMD_GF_UserChat, dwSendUserID, 8);
WIRE_OFFSET(_CMD_GF_UserChat, dwTargetUserID, 12);
WIRE_OFFSET(_CMD_GF_UserChat, szChatMessage, 16);
WIRE_SIZE(_CMD_GF_UserChat, 144);

// 101/100: the game option; cbGameStatus selects how the next scene record is read.
struct CMD_GF_SceneStatus {
    // Values 0, 101, 102 and 103 lead to the four scene records below. The scene payload does not
    // name its own status, so this value has to be kept until the scene arrives.
    uint8_t cbGameStatus;
    uint8_t cbAllowLookon;
};
WIRE_SIZE(CMD_GF_SceneStatus, 2);

// 101/101 in status 0: free table.
struct CMD_S_StatusFree {
    // The reserved fields are needed for the size: the rule for this scene accepts exactly 12
    // bytes.
    uint32_t dwBaseValue;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint8_t cbReserved[4];
};
WIRE_OFFSET(CMD_S_StatusFree, wReserved1, 4);
WIRE_OFFSET(CMD_S_StatusFree, wReserved2, 6);
WIRE_OFFSET(CMD_S_StatusFree, cbReserved, 8);
WIRE_SIZE(CMD_S_StatusFree, 12);

// 101/101 in status 101: pao choice under way.
struct CMD_S_StatusChip {
    // The per-chair arrays start at offset 10, which is not a multiple of 4. That is why
    // cbReserved1 is four single bytes: a uint32_t there would be aligned to 8 and push the arrays
    // back.
    uint32_t dwBaseValue;
    uint16_t wBankerUser;
    uint8_t cbReserved1[4];
    uint8_t cbFirstPao[GAME_PLAYER];
    uint8_t cbSecondPao[GAME_PLAYER];
    uint8_t cbPaoChosen[GAME_PLAYER];
    uint8_t cbReserved2[2];
};
WIRE_OFFSET(CMD_S_StatusChip, wBankerUser, 4);
WIRE_OFFSET(CMD_S_StatusChip, cbReserved1, 6);
WIRE_OFFSET(CMD_S_StatusChip, cbFirstPao, 10);
WIRE_OFFSET(CMD_S_StatusChip, cbSecondPao, 14);
WIRE_OFFSET(CMD_S_StatusChip, cbPaoChosen, 18);
WIRE_OFFSET(CMD_S_StatusChip, cbReserved2, 22);
WIRE_SIZE(CMD_S_StatusChip, 24);

// 101/101 in status 102: everything a reconnecting player needs to rebuild a round in play.
struct CMD_S_StatusPlay {
    // Every per-chair array covers all four chairs at full width, so the record is 524 bytes
    // however few tiles are on the table. The counts tell how many entries of a row are in use,
    // and the size rule does not look at them, so a count has to be held to its row width before
    // it bounds a loop.
    uint32_t dwBaseValue;
    uint16_t wBankerUser;
    uint16_t wCurrentUser;
    uint8_t cbActionCard;
    uint8_t cbReserved1;
    uint16_t wActionMask;
    uint8_t cbLeftCardCount;
    uint8_t cbReserved2;
    uint8_t cbReserved3[GAME_PLAYER];
    uint8_t cbFirstPao[GAME_PLAYER];
    uint8_t cbSecondPao[GAME_PLAYER];
    uint16_t wOutCardUser;
    uint8_t cbOutCardData;
    uint8_t cbDiscardCount[GAME_PLAYER];
    // The row of a chair starts at 33 + 55 * chair; chair 2 begins at 143.
    uint8_t cbDiscardCard[GAME_PLAYER][MAX_DISCARD];
    uint8_t cbCardCount[GAME_PLAYER];
    // Rows are 14 bytes wide, so the hand of chair 3 starts at 257 + 42 = 299.
    uint8_t cbCardData[GAME_PLAYER][MAX_COUNT];
    uint8_t cbSendCardData;
    uint8_t cbWeaveCount[GAME_PLAYER];
    // Chairs come first, then melds: meld 2 of chair 1 is at 318 + (1 * 4 + 2) * 12 = 390.
    tagWeaveItem WeaveItemArray[GAME_PLAYER][MAX_WEAVE];
    uint8_t cbMagicCard;
    uint8_t cbReserved4;
    uint32_t dwReserved;
    uint8_t cbListenStatus[GAME_PLAYER];
    uint8_t cbListenFinish[GAME_PLAYER];
};
WIRE_OFFSET(CMD_S_StatusPlay, wBankerUser, 4);
WIRE_OFFSET(CMD_S_StatusPlay, wCurrentUser, 6);
WIRE_OFFSET(CMD_S_StatusPlay, cbActionCard, 8);
WIRE_OFFSET(CMD_S_StatusPlay, wActionMask, 10);
WIRE_OFFSET(CMD_S_StatusPlay, cbLeftCardCount, 12);
WIRE_OFFSET(CMD_S_StatusPlay, cbReserved3, 14);
WIRE_OFFSET(CMD_S_StatusPlay, cbFirstPao, 18);
WIRE_OFFSET(CMD_S_StatusPlay, cbSecondPao, 22);
WIRE_OFFSET(CMD_S_StatusPlay, wOutCardUser, 26);
WIRE_OFFSET(CMD_S_StatusPlay, cbOutCardData, 28);
WIRE_OFFSET(CMD_S_StatusPlay, cbDiscardCount, 29);
WIRE_OFFSET(CMD_S_StatusPlay, cbDiscardCard, 33);
WIRE_OFFSET(CMD_S_StatusPlay, cbCardCount, 253);
WIRE_OFFSET(CMD_S_StatusPlay, cbCardData, 257);
WIRE_OFFSET(CMD_S_StatusPlay, cbSendCardData, 313);
WIRE_OFFSET(CMD_S_StatusPlay, cbWeaveCount, 314);
WIRE_OFFSET(CMD_S_StatusPlay, WeaveItemArray, 318);
WIRE_OFFSET(CMD_S_StatusPlay, cbMagicCard, 510);
WIRE_OFFSET(CMD_S_StatusPlay, dwReserved, 512);
WIRE_OFFSET(CMD_S_StatusPlay, cbListenStatus, 516);
WIRE_OFFSET(CMD_S_StatusPlay, cbListenFinish, 520);
WIRE_SIZE(CMD_S_StatusPlay, 524);

// 101/101 in status 103: round ended, result shown.
struct CMD_S_StatusEnd {
    // The order differs from the other scenes: the banker is at offset 0 and the base value at 4,
    // where the chip and play scenes have them the other way round. No scene field can be read
    // before the status is known.
    uint16_t wBankerUser;
    uint16_t wReserved;
    uint32_t dwBaseValue;
    uint8_t cbMagicCard;
    uint8_t cbReserved1;
    uint8_t cbFirstPao[GAME_PLAYER];
    uint8_t cbSecondPao[GAME_PLAYER];
    uint8_t cbReserved2[2];
};
WIRE_OFFSET(CMD_S_StatusEnd, dwBaseValue, 4);
WIRE_OFFSET(CMD_S_StatusEnd, cbMagicCard, 8);
WIRE_OFFSET(CMD_S_StatusEnd, cbFirstPao, 10);
WIRE_OFFSET(CMD_S_StatusEnd, cbSecondPao, 14);
WIRE_OFFSET(CMD_S_StatusEnd, cbReserved2, 18);
WIRE_SIZE(CMD_S_StatusEnd, 20);

// 100/100: the deal.
struct CMD_S_GameStart {
    // Unlike the play scene, this record carries a single hand of up to 14 tiles, with no chair
    // index and no count. Unused places can be told by the value 0, which is no tile.
    uint8_t cbSendCardData;
    uint8_t cbReserved1;
    uint16_t wBankerUser;
    uint16_t wCurrentUser;
    uint16_t wSiceCount1;
    uint16_t wSiceCount2;
    uint16_t wReserved;
    uint16_t wActionMask;
    uint8_t cbCardData[MAX_COUNT];
    uint8_t cbMagicCard;
    uint8_t cbReserved2[3];
    uint32_t dwReserved;
};
WIRE_OFFSET(CMD_S_GameStart, wBankerUser, 2);
WIRE_OFFSET(CMD_S_GameStart, wCurrentUser, 4);
WIRE_OFFSET(CMD_S_GameStart, wSiceCount1, 6);
WIRE_OFFSET(CMD_S_GameStart, wSiceCount2, 8);
WIRE_OFFSET(CMD_S_GameStart, wActionMask, 12);
WIRE_OFFSET(CMD_S_GameStart, cbCardData, 14);
WIRE_OFFSET(CMD_S_GameStart, cbMagicCard, 28);
WIRE_OFFSET(CMD_S_GameStart, dwReserved, 32);
WIRE_SIZE(CMD_S_GameStart, 36);

// 100/101: a discard.
struct CMD_S_OutCard {
    // The discarding chair comes first, then the tile; the trailing byte rounds the record up to
    // 4.
    uint16_t wOutCardUser;
    uint8_t cbOutCardData;
    uint8_t cbReserved;
};
WIRE_OFFSET(CMD_S_OutCard, cbOutCardData, 2);
WIRE_SIZE(CMD_S_OutCard, 4);

// 100/102: a drawn tile (known to the drawer only).
struct CMD_S_SendCard {
    // The tile is one byte, so cbReserved1 fills the second and lets the 16-bit mask start at an
    // even offset.
    uint8_t cbCardData;
    uint8_t cbReserved1;
    uint16_t wActionMask;
    uint16_t wCurrentUser;
    uint8_t cbReserved2[2];
    uint32_t dwReserved;
};
WIRE_OFFSET(CMD_S_SendCard, wActionMask, 2);
WIRE_OFFSET(CMD_S_SendCard, wCurrentUser, 4);
WIRE_OFFSET(CMD_S_SendCard, dwReserved, 8);
WIRE_SIZE(CMD_S_SendCard, 12);

// 100/103: an operation is open to wTargetUser.
struct CMD_S_OperateNotify {
    // The chair that may act is wTargetUser at offset 12, near the end. The word at offset 0 is
    // also a chair but a different one, so the two must not be swapped.
    uint16_t wResumeUser;
    uint16_t wActionMask;
    uint8_t cbActionCard;
    uint8_t cbReserved1[3];
    uint32_t dwReserved;
    uint16_t wTargetUser;
    uint8_t cbReserved2[2];
};
WIRE_OFFSET(CMD_S_OperateNotify, wActionMask, 2);
WIRE_OFFSET(CMD_S_OperateNotify, cbActionCard, 4);
WIRE_OFFSET(CMD_S_OperateNotify, dwReserved, 8);
WIRE_OFFSET(CMD_S_OperateNotify, wTargetUser, 12);
WIRE_SIZE(CMD_S_OperateNotify, 16);

// 100/104: an operation was performed.
struct CMD_S_OperateResult {
    // The code comes before the tile, as in CMD_C_OperateCard. wOperateUser acted, while
    // wProvideUser is a separate chair field.
    uint16_t wOperateUser;
    uint16_t wProvideUser;
    uint16_t wOperateCode;
    uint8_t cbOperateCard;
    uint8_t cbReserved;
    // Always 16 bytes on the wire; no field of the record says how many of them are filled.
    uint8_t cbOperateData[16];
};
WIRE_OFFSET(CMD_S_OperateResult, wProvideUser, 2);
WIRE_OFFSET(CMD_S_OperateResult, wOperateCode, 4);
WIRE_OFFSET(CMD_S_OperateResult, cbOperateCard, 6);
WIRE_OFFSET(CMD_S_OperateResult, cbOperateData, 8);
WIRE_SIZE(CMD_S_OperateResult, 24);

// 100/105: the round result; per-chair arrays are indexed by chair.
struct CMD_S_GameEnd {
    // May be 0xFFFF for no chair, so it has to be checked against 0..3 before it indexes the
    // arrays below.
    uint16_t wHuUser;
    uint8_t cbHuCard;
    uint8_t cbReserved1;
    // Nine int32 arrays of four follow one another, 9 * 16 = 144 bytes, and end at offset 148. The
    // score of chair 2 in lGameScore is at 84 + 2 * 4 = 92. The values are signed, this one
    // included despite its prefix.
    int32_t dwHuKind[GAME_PLAYER];
    int32_t lExtraScore[GAME_PLAYER];
    int32_t lGangScore1[GAME_PLAYER];
    int32_t lGangScore2[GAME_PLAYER];
    int32_t lGangScore3[GAME_PLAYER];
    int32_t lGameScore[GAME_PLAYER];
    int32_t lHuScore[GAME_PLAYER];
    int32_t lFirstPaoScore[GAME_PLAYER];
    int32_t lSecondPaoScore[GAME_PLAYER];
    // From here on the hands, discards and melds use the same row widths as CMD_S_StatusPlay, but
    // the order differs: hands come before discards. The two records cannot share one block copy.
    uint8_t cbCardCount[GAME_PLAYER];
    uint8_t cbCardData[GAME_PLAYER][MAX_COUNT];
    uint8_t cbMagicCard;
    uint8_t cbReserved2;
    uint16_t wProvideUser;
    uint8_t cbDiscardCount[GAME_PLAYER];
    uint8_t cbDiscardCard[GAME_PLAYER][MAX_DISCARD];
    uint8_t cbWeaveCount[GAME_PLAYER];
    tagWeaveItem WeaveItemArray[GAME_PLAYER][MAX_WEAVE];
    uint8_t cbFirstPao[GAME_PLAYER];
    uint8_t cbSecondPao[GAME_PLAYER];
};
WIRE_OFFSET(CMD_S_GameEnd, cbHuCard, 2);
WIRE_OFFSET(CMD_S_GameEnd, dwHuKind, 4);
WIRE_OFFSET(CMD_S_GameEnd, lExtraScore, 20);
WIRE_OFFSET(CMD_S_GameEnd, lGangScore1, 36);
WIRE_OFFSET(CMD_S_GameEnd, lGangScore2, 52);
WIRE_OFFSET(CMD_S_GameEnd, lGangScore3, 68);
WIRE_OFFSET(CMD_S_GameEnd, lGameScore, 84);
WIRE_OFFSET(CMD_S_GameEnd, lHuScore, 100);
WIRE_OFFSET(CMD_S_GameEnd, lFirstPaoScore, 116);
WIRE_OFFSET(CMD_S_GameEnd, lSecondPaoScore, 132);
WIRE_OFFSET(CMD_S_GameEnd, cbCardCount, 148);
WIRE_OFFSET(CMD_S_GameEnd, cbCardData, 152);
WIRE_OFFSET(CMD_S_GameEnd, cbMagicCard, 208);
WIRE_OFFSET(CMD_S_GameEnd, wProvideUser, 210);
WIRE_OFFSET(CMD_S_GameEnd, cbDiscardCount, 212);
WIRE_OFFSET(CMD_S_GameEnd, cbDiscardCard, 216);
WIRE_OFFSET(CMD_S_GameEnd, cbWeaveCount, 436);
WIRE_OFFSET(CMD_S_GameEnd, WeaveItemArray, 440);
WIRE_OFFSET(CMD_S_GameEnd, cbFirstPao, 632);
WIRE_OFFSET(CMD_S_GameEnd, cbSecondPao, 636);
WIRE_SIZE(CMD_S_GameEnd, 640);

// 100/109: a quick-chat phrase; bytes 2..258 are the sender's CMD_C_QuYu.
struct CMD_S_User_QuYu {
    // The 257-byte client record starts at offset 2, so its index byte, at 1 there, lands at 3
    // here. It ends at byte 258; byte 259 belongs to cbReserved2 as well and completes the 260
    // bytes the rule demands.
    uint16_t wChairID;
    uint8_t cbReserved1;
    uint8_t cbQuYuIndex;
    uint8_t cbReserved2[256];
};
WIRE_OFFSET(CMD_S_User_QuYu, cbQuYuIndex, 3);
WIRE_OFFSET(CMD_S_User_QuYu, cbReserved2, 4);
WIRE_SIZE(CMD_S_User_QuYu, 260);

// 100/110: per chair, ready for the next round.
struct TAVU_CMD_S_ReadyPlay {
    uint8_t cbReady[GAME_PLAYER];
};
WIRE_SIZE(TAVU_CMD_S_ReadyPlay, 4);

// Match statistics of one chair inside the table information.
struct tagUserTotal {
    // Seven words make a stride of 28 bytes. The two reserved words sit between used ones, so
    // dropping either would shift the counters after it.
    uint32_t dwReserved1;
    int32_t lTotalScore;
    int32_t lZiMoCount;      // self-drawn wins
    uint32_t dwReserved2;
    int32_t lJiePaoCount;    // wins on a discard
    int32_t lMingGangCount;  // exposed kongs
    int32_t lAnGangCount;    // concealed kongs
};
WIRE_OFFSET(tagUserTotal, lTotalScore, 4);
WIRE_OFFSET(tagUserTotal, lZiMoCount, 8);
WIRE_OFFSET(tagUserTotal, lJiePaoCount, 16);
WIRE_OFFSET(tagUserTotal, lMingGangCount, 20);
WIRE_OFFSET(tagUserTotal, lAnGangCount, 24);
WIRE_SIZE(tagUserTotal, 28);

// 100/111: the private table's state.
struct CMD_S_TableUserInfo {
    // The rules are embedded as the same struct the client sends to create a table, so a change to
    // CMD_GF_CreateTable_QE moves UserTotal and breaks the size of 144. The total score of chair 3
    // is at 32 + 3 * 28 + 4 = 120.
    uint32_t dwTableID;
    uint32_t dwOwnerUserID;
    uint32_t dwCountdown;
    uint16_t wPlayedCount;
    uint8_t cbMatchOver;
    uint8_t cbReserved;
    CMD_GF_CreateTable_QE TableRule;
    tagUserTotal UserTotal[GAME_PLAYER];
};
WIRE_OFFSET(CMD_S_TableUserInfo, dwOwnerUserID, 4);
WIRE_OFFSET(CMD_S_TableUserInfo, dwCountdown, 8);
WIRE_OFFSET(CMD_S_TableUserInfo, wPlayedCount, 12);
WIRE_OFFSET(CMD_S_TableUserInfo, cbMatchOver, 14);
WIRE_OFFSET(CMD_S_TableUserInfo, TableRule, 16);
WIRE_OFFSET(CMD_S_TableUserInfo, UserTotal, 32);
WIRE_SIZE(CMD_S_TableUserInfo, 144);

// 100/115: the state of a dismiss vote.
struct TAVU_CMD_S_DISMSSINFO {
    // IDs, names and votes are parallel arrays of four, with the names 32 bytes apart: name 1
    // starts at 24 + 32 = 56. A name that fills its 32 bytes runs straight into the next, so each
    // is read by width.
    uint8_t cbDismissing;
    uint8_t cbReserved[3];
    uint32_t dwLeftSeconds;
    uint32_t dwUserID[GAME_PLAYER];
    char szNickName[GAME_PLAYER][32];
    uint8_t cbVoteStatus[GAME_PLAYER];
};
WIRE_OFFSET(TAVU_CMD_S_DISMSSINFO, dwLeftSeconds, 4);
WIRE_OFFSET(TAVU_CMD_S_DISMSSINFO, dwUserID, 8);
WIRE_OFFSET(TAVU_CMD_S_DISMSSINFO, szNickName, 24);
WIRE_OFFSET(TAVU_CMD_S_DISMSSINFO, cbVoteStatus, 152);
WIRE_SIZE(TAVU_CMD_S_DISMSSINFO, 156);

// 100/117: the pao choice begins.
struct CMD_S_Chip {
    uint16_t wBankerUser;
};
WIRE_SIZE(CMD_S_Chip, 2);

// 100/118: a chair made its pao choice.
struct CMD_S_Chip_Result {
    // One chair is named, yet the pao values of all four are sent, so the arrays are indexed by
    // chair and not by position of arrival.
    uint8_t cbReserved[2];
    uint16_t wChairID;
    uint8_t cbFirstPao[GAME_PLAYER];
    uint8_t cbSecondPao[GAME_PLAYER];
};
WIRE_OFFSET(CMD_S_Chip_Result, wChairID, 2);
WIRE_OFFSET(CMD_S_Chip_Result, cbFirstPao, 4);
WIRE_OFFSET(CMD_S_Chip_Result, cbSecondPao, 8);
WIRE_SIZE(CMD_S_Chip_Result, 12);

// 100/119: a chair declared ting.
struct CMD_S_ListenCard {
    uint16_t wListenUser;
};
WIRE_SIZE(CMD_S_ListenCard, 2);

// 100/133: a voice clip was announced.
struct CMD_S_VoiceChat {
    // The 100-byte name field matches CMD_C_VoiceChat, moved back by the two bytes of the chair.
    // Being a char array it needs no alignment, so it follows at offset 2 without a gap.
    uint16_t wChairID;
    char szVoiceFile[100];
};
WIRE_OFFSET(CMD_S_VoiceChat, szVoiceFile, 2);
WIRE_SIZE(CMD_S_VoiceChat, 102);
