/*
 * Turns records with fixed-size text fields into message objects that own their strings. Each
 * factory goes through createFrom, which allocates the object and lets its initWithStruct copy the
 * numbers and convert the text. Since strings are held by value, the record is no longer needed
 * once the factory returns.
 */
#include "net/protocol/messages/TextMessages.h"

#include "net/protocol/records/WireText.h"

namespace {

// Works for any class with a default constructor and an initWithStruct taking the record; the
// result of initWithStruct is not looked at, as each one here returns true.
template <typename Object, typename Record>
Object* createFrom(const Record& record) {
    auto* object = new Object();
    object->initWithStruct(record);
    return object;
}

}  // namespace

GameMessage* GameMessage::createWithNoAutoRelease(const _CMD_GR_Message& record) {
    return createFrom<GameMessage>(record);
}

bool GameMessage::initWithStruct(const _CMD_GR_Message& record) {
    wMessageType = record.wMessageType;
    // Copied as sent; it plays no part in how much of szContent is read, and the converted UTF-8
    // text can have a different byte length.
    wMessageLength = record.wMessageLength;
    szContent = protocol::gbkFieldToUtf8(record.szContent);
    return true;
}

GameUserChat* GameUserChat::createWithNoAutoRelease(const _CMD_GF_UserChat& record) {
    return createFrom<GameUserChat>(record);
}

bool GameUserChat::initWithStruct(const _CMD_GF_UserChat& record) {
    wChatLength = record.wChatLength;
    dwChatColor = record.dwChatColor;
    dwSendUserID = record.dwSendUserID;
    dwTargetUserID = record.dwTargetUserID;
    szChatMessage = protocol::gbkFieldToUtf8(record.szChatMessage);
    return true;
}

GameSitFailed* GameSitFailed::createWithNoAutoRelease(const _CMD_GR_SitFailed& record) {
    return createFrom<GameSitFailed>(record);
}

bool GameSitFailed::initWithStruct(const _CMD_GR_SitFailed& record) {
    szDescribeString = protocol::gbkFieldToUtf8(record.szDescribeString);
    cbFailureCode = record.cbFailureCode;
    return true;
}

TAVU_GameDissmissInfo* TAVU_GameDissmissInfo::createWithNoAutoRelease(const TAVU_CMD_S_DISMSSINFO& record) {
    return createFrom<TAVU_GameDissmissInfo>(record);
}

bool TAVU_GameDissmissInfo::initWithStruct(const TAVU_CMD_S_DISMSSINFO& record) {
    cbDismissing = record.cbDismissing;
    dwLeftSeconds = record.dwLeftSeconds;
    // The three arrays share the chair as index, so entry 2 of each describes the same player.
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
        dwUserID[chair] = record.dwUserID[chair];
        szNickName[chair] = protocol::gbkFieldToUtf8(record.szNickName[chair]);
        cbVoteStatus[chair] = record.cbVoteStatus[chair];
    }
    return true;
}

TAVU_GameVoiceChat* TAVU_GameVoiceChat::createWithNoAutoRelease(const CMD_S_VoiceChat& record) {
    return createFrom<TAVU_GameVoiceChat>(record);
}

bool TAVU_GameVoiceChat::initWithStruct(const CMD_S_VoiceChat& record) {
    wChairID = record.wChairID;
    // Uses fieldBytes, not the GBK conversion, because the identifier must keep its exact bytes.
    szVoiceFile = protocol::fieldBytes(record.szVoiceFile);
    return true;
}
