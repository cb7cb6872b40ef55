#pragma once
// Message objects of records that carry text: numeric fields under the record's names, texts
// converted from GBK to UTF-8 when the object is built (read to the field's end at most).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "net/protocol/records/RoomServerRecords.h"

// 10/100 and 101/300.
class GameMessage final : public engine::Ref {
public:
    static GameMessage* createWithNoAutoRelease(const _CMD_GR_Message& record);
    bool initWithStruct(const _CMD_GR_Message& record);

    uint16_t wMessageType = 0;
    uint16_t wMessageLength = 0;
    std::string szContent;  // UTF-8
};

// 101/200.
class GameUserChat final : public engine::Ref {
public:
    static GameUserChat* createWithNoAutoRelease(const _CMD_GF_UserChat& record);
    bool initWithStruct(const _CMD_GF_UserChat& record);

    uint16_t wChatLength = 0;
    uint32_t dwChatColor = 0;
    uint32_t dwSendUserID = 0;
    uint32_t dwTargetUserID = 0;
    std::string szChatMessage;  // UTF-8, from at most 128 source bytes
};

// 2/103.
class GameSitFailed final : public engine::Ref {
public:
    static GameSitFailed* createWithNoAutoRelease(const _CMD_GR_SitFailed& record);
    bool initWithStruct(const _CMD_GR_SitFailed& record);

    std::string szDescribeString;  // UTF-8
    uint8_t cbFailureCode = 0;
};

// 100/115.
class TAVU_GameDissmissInfo final : public engine::Ref {
public:
    static TAVU_GameDissmissInfo* createWithNoAutoRelease(const TAVU_CMD_S_DISMSSINFO& record);
    bool initWithStruct(const TAVU_CMD_S_DISMSSINFO& record);

    uint8_t cbDismissing = 0;
    uint32_t dwLeftSeconds = 0;
    uint32_t dwUserID[GAME_PLAYER] = {};
    std::string szNickName[GAME_PLAYER];  // UTF-8
    uint8_t cbVoteStatus[GAME_PLAYER] = {};
};

// 100/133. The clip identifier travels as the sender wrote it and is kept unconverted.
class TAVU_GameVoiceChat final : public engine::Ref {
public:
    static TAVU_GameVoiceChat* createWithNoAutoRelease(const CMD_S_VoiceChat& record);
    bool initWithStruct(const CMD_S_VoiceChat& record);

    uint16_t wChairID = 0;
    std::string szVoiceFile;
};
