/*
 * Gives each fixed-layout record its own message class, with all behaviour inherited from
 * RecordMessage. A handler passes the received record to createWithNoAutoRelease, which copies it
 * whole into a new object, so the message doesn't depend on the receive buffer afterwards.
 */
#pragma once
// Message objects of the game commands and scene records that carry no text: each is the record
// itself, reference-counted.
#include "net/protocol/messages/RecordMessage.h"
#include "net/protocol/records/RoomServerRecords.h"

// Each class names itself as the first template argument so that the inherited factory creates and
// returns that exact type. The second argument fixes the record that is copied, so a change to the
// record's fields shows up in the message without edits here.
class GameStartInfo final : public RecordMessage<GameStartInfo, CMD_S_GameStart> {};
class GameOutCard final : public RecordMessage<GameOutCard, CMD_S_OutCard> {};
class GameSendCard final : public RecordMessage<GameSendCard, CMD_S_SendCard> {};
class GameOperateNotifyResult final : public RecordMessage<GameOperateNotifyResult, CMD_S_OperateResult> {};
class GameEndInfo final : public RecordMessage<GameEndInfo, CMD_S_GameEnd> {};
class GameFunnySound final : public RecordMessage<GameFunnySound, CMD_S_User_QuYu> {};
class TAVU_SingleBureauReady final : public RecordMessage<TAVU_SingleBureauReady, TAVU_CMD_S_ReadyPlay> {};
class TAVU_GameTableUserInfo final : public RecordMessage<TAVU_GameTableUserInfo, CMD_S_TableUserInfo> {};
class GameChip final : public RecordMessage<GameChip, CMD_S_Chip> {};
class GameChipResult final : public RecordMessage<GameChipResult, CMD_S_Chip_Result> {};
class GameUserProps final : public RecordMessage<GameUserProps, CMD_GR_UserProps> {};
class ServerLogoInfo final : public RecordMessage<ServerLogoInfo, TAVU_CMD_GR_LogonServer> {};

class GameStatusFree final : public RecordMessage<GameStatusFree, CMD_S_StatusFree> {};
class GameStatusChip final : public RecordMessage<GameStatusChip, CMD_S_StatusChip> {};
class GameStatusPlay final : public RecordMessage<GameStatusPlay, CMD_S_StatusPlay> {};
class GameStatusEnd final : public RecordMessage<GameStatusEnd, CMD_S_StatusEnd> {};
