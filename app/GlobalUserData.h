#pragma once
// One user's record: the local user (owned by the session state) and every player seated in a
// room. Reference-counted; each creator returns it with one reference for the caller.
#include <cstdint>
#include <cstring>

#include "app/TextEncoding.h"
#include "engine/core/Ref.h"

class GlobalUserData : public engine::Ref {
public:
    static constexpr uint16_t kInvalidTable = 0xFFFF;
    static constexpr uint16_t kInvalidChair = 0xFFFF;

    // An empty record: numbers 0, texts empty.
    static GlobalUserData* createWithNoAutoRelease() { return new GlobalUserData(); }

    // From a game-server user record (any type with the fields below, so that this layer needs
    // no knowledge of the wire records).
    template <typename Record>
    static GlobalUserData* createWithNoAutoRelease(const Record& record) {
        GlobalUserData* user = new GlobalUserData();
        user->initWithStruct(record);
        return user;
    }

    // Copies the fields the record shares with this one; the nick name arrives in GBK.
    template <typename Record>
    bool initWithStruct(const Record& record) {
        wFaceID = record.wFaceID;
        dwUserID = record.dwUserID;
        dwGameID = record.dwGameID;
        cbUserKind = record.cbUserKind;
        setNickNameFromGBK(record.szNickName, sizeof record.szNickName);
        cbGender = record.cbGender;
        dwClientIP = record.dwClientIP;
        wTableID = record.wTableID;
        wChairID = record.wChairID;
        cbUserStatus = record.cbUserStatus;
        lGameGold = record.lGameGold;
        static_assert(sizeof record.lScoreData == sizeof lScoreData, "ten score values");
        std::memcpy(lScoreData, record.lScoreData, sizeof lScoreData);
        return true;
    }

    // Converts a GBK field into szNickName (an unconvertible text leaves what converted before it).
    void setNickNameFromGBK(const char* gbk, size_t size);

    uint16_t wFaceID = 0;
    uint32_t dwUserID = 0;
    uint32_t dwGameID = 0;
    uint8_t cbUserKind = 0;
    char szNickName[64] = {};  // UTF-8; 32 GBK bytes can take up to 48
    char szPassword[33] = {};  // logon password text
    uint8_t cbGender = 0;
    int32_t lRoomCard = 0;
    uint32_t dwClientIP = 0;  // first octet in the lowest byte
    uint16_t wTableID = 0;
    uint16_t wChairID = 0;
    uint8_t cbUserStatus = 0;
    int32_t lGameGold = 0;
    int32_t lScoreData[10] = {};
    uint32_t wUserExtra = 0;

private:
    GlobalUserData() = default;
};
