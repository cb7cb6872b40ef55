#pragma once
// Builders of every record the client sends, each in a zeroed record so that no stray byte
// leaves the client. Records with a size rule of their own say so.
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/records/PlazaRecords.h"
#include "net/protocol/records/RoomClientRecords.h"

namespace protocol {

// Login server.
CMD_GP_GuestLogon makeGuestLogon(const std::string& accountUtf8, const std::string& password);
CMD_GP_WeChatLogon makeWeChatLogon(uint32_t userID, const std::string& password);

// Game server.
CMD_GR_RoomLogon makeRoomLogon(uint32_t userID, const std::string& password);
CMD_GR_RequestRoom makeRequestRoom(uint32_t userID, uint32_t roomID);
// Only the first 5 + cbPassLen bytes go out; a password longer than 32 bytes is cut so that its
// terminator fits.
std::vector<uint8_t> makeSitDown(uint16_t tableID, uint16_t chairID, const std::string& password);
CMD_GF_TableReady makeTableReady();
CMD_C_OutCard makeOutCard(uint8_t card);
CMD_C_Chip makeChip(uint8_t firstPao, uint8_t secondPao);
CMD_C_OperateCard makeOperateCard(uint8_t card, uint16_t code);
// Cut to 99 characters so that a terminator always fits.
CMD_C_VoiceChat makeVoiceChat(const std::string& voiceFile);
CMD_C_QuYu makeQuYu(uint8_t index);
CMD_C_DismissVote makeDismissVote(bool agree);
// The last four words are sent only for the second variant (wGameCity 1); otherwise zero.
CMD_GF_CreateTable_QE makeCreateTable(const CMD_GF_CreateTable_QE& rule);
CMD_GF_JoinTable makeJoinTable(uint32_t tableID);

}  // namespace protocol
