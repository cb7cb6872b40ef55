#pragma once
// What the protocols need of the session state: the local user's record, the logon kind, the
// switches the login server sends, and the user records built from game-server records.
#include <cstdint>
#include <string>

#include "net/protocol/records/RoomServerRecords.h"

class GlobalUserData;

namespace protocol {

// The local user's record (owned by the session state; never null).
GlobalUserData* localUser();
// The local player's chair, 0xFFFF when not seated.
uint16_t localChairID();

// User records built from game-server records, each with one reference for the caller.
GlobalUserData* createUserFromRecord(const _tagPhoneUserInfoHead& record);
// Only the user id, the gold and the ten score values are filled.
GlobalUserData* createUserFromScore(const CMD_GR_UserScoreInfo& record);
void releaseUser(GlobalUserData* user);

enum class LogonKind { Guest = 0, WeChat = 1 };
void setLogonKind(LogonKind kind);

enum class FeatureSwitch { Recharge, RedPacket, DingTalkAndAlipay, VoiceKit };
void switchOn(FeatureSwitch which);

// Forgets a deep link that was waiting to be followed.
void clearUrlScheme();
// A text of the notification table ("GameNotify"); empty when the entry is missing.
std::string notifyText(uint32_t entry);

// Registers the device with the web service after a logon.
void registerDevice();
std::string applicationVersion();

}  // namespace protocol
