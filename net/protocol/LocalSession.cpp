/*
 * Lets the protocol code reach session state through plain functions. Most calls forward to the
 * AppData singleton and keep nothing here, so the local user is looked up afresh each time. User
 * records built from server records are separate objects that belong to the caller, who hands them
 * back through releaseUser.
 */
#include "net/protocol/LocalSession.h"

#include <cstring>

#include "app/AppData.h"
#include "app/DataTable.h"
#include "app/GlobalUserData.h"
#include "app/TableRows.h"

namespace protocol {

GlobalUserData* localUser() { return AppData::GetInstance()->getUserData(); }

uint16_t localChairID() { return localUser()->wChairID; }

GlobalUserData* createUserFromRecord(const _tagPhoneUserInfoHead& record) {
    return GlobalUserData::createWithNoAutoRelease(record);
}

GlobalUserData* createUserFromScore(const CMD_GR_UserScoreInfo& record) {
    GlobalUserData* user = GlobalUserData::createWithNoAutoRelease();
    user->dwUserID = record.dwUserID;
    user->lGameGold = record.lGameGold;
    // The size comes from the destination array, so the record's array must be at least that
    // large.
    std::memcpy(user->lScoreData, record.lScoreData, sizeof user->lScoreData);
    return user;
}

void releaseUser(GlobalUserData* user) {
    if (user != nullptr) user->release();
}

void setLogonKind(LogonKind kind) { AppData::GetInstance()->setLogonKind(static_cast<int>(kind)); }

// Switches are only ever turned on here; no case passes false.
void switchOn(FeatureSwitch which) {
    AppData* app = AppData::GetInstance();
    switch (which) {
        case FeatureSwitch::Recharge: app->setIsShowRecharge(true); break;
        case FeatureSwitch::RedPacket: app->setOpenRedPacket(true); break;
        case FeatureSwitch::DingTalkAndAlipay: app->setShowDTandZFB(true); break;
        case FeatureSwitch::VoiceKit: app->setUseYWSDK(true); break;
    }
}

void clearUrlScheme() { AppData::GetInstance()->ClearUrlScheme(); }

std::string notifyText(uint32_t entry) {
    const GameNotify* row = DataTable<GameNotify>::GetInstance()->FindEntry(entry);
    // strnlen stops at the array's end, so a message that fills the field without a terminator is
    // still read within bounds.
    return row != nullptr ? std::string(row->szMessage, strnlen(row->szMessage, sizeof row->szMessage)) : std::string();
}

void registerDevice() { AppData::GetInstance()->sendMobileReg(); }

std::string applicationVersion() { return AppData::GetInstance()->getAppVersion(); }

}  // namespace protocol
