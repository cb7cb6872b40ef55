/*
 * Checks three holders of session data: the user record filled from a server record, the set of
 * image keys already downloaded, and the list of offers for sale. The user record is created empty
 * or from a source struct, with the nickname converted from GBK to UTF-8 on the way. The other two
 * are filled step by step, queried, and then emptied. Reference counts are checked as well, since
 * the user record and the price dictionary are shared objects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ChargeData.h"
#include "app/FaceImageControl.h"
#include "app/GlobalUserData.h"

namespace {

// Shaped like the game server's user record: the fields the user record copies, plus others.
struct UserRecord {
    // This type exists only here, so the factory of the user record has to accept any type that
    // has the members it copies.
    uint16_t wFaceID;
    uint32_t dwUserID;
    uint32_t dwGameID;
    uint32_t dwGroupID;  // not copied
    uint8_t cbUserKind;
    char szNickName[32];
    uint8_t cbGender;
    uint32_t dwClientIP;
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbUserStatus;
    int32_t lGameGold;
    int32_t lScoreData[10];
};

// The factory returns an object that already carries one reference. adopt() takes that reference
// over without adding another, so the count is 1 and the object goes away with the pointer.
TEST(GlobalUserData, EmptyRecordAndCopyFromAServerRecord) {
    engine::RefPtr<GlobalUserData> empty = engine::RefPtr<GlobalUserData>::adopt(GlobalUserData::createWithNoAutoRelease());
    EXPECT_EQ(empty->getReferenceCount(), 1u);
    EXPECT_EQ(empty->dwUserID, 0u);
    EXPECT_STREQ(empty->szNickName, "");
    EXPECT_STREQ(empty->szPassword, "");

    UserRecord record{};
    record.wFaceID = 3;
    record.dwUserID = 100234;
    record.dwGameID = 88;
    record.dwGroupID = 9;
    record.cbUserKind = 2;
    // 16 Chinese characters fill all 32 GBK bytes: 48 UTF-8 bytes, stored whole.
    const std::string gbk = "\xC2\xE9\xBD\xAB";  // 麻将
    // Eight copies of four bytes fill offsets 0 to 31 and leave no terminator, so the conversion
    // has to stop at the size of the field.
    for (int i = 0; i < 8; ++i) std::memcpy(record.szNickName + 4 * i, gbk.data(), 4);
    record.cbGender = 2;
    record.dwClientIP = 0x0100007F;
    record.wTableID = 5;
    record.wChairID = 1;
    record.cbUserStatus = 3;
    record.lGameGold = -20;
    // The values run from -3 to 60 in steps of 7, all different, so an element copied to the wrong
    // place shows up.
    for (int i = 0; i < 10; ++i) record.lScoreData[i] = i * 7 - 3;

    engine::RefPtr<GlobalUserData> user = engine::RefPtr<GlobalUserData>::adopt(GlobalUserData::createWithNoAutoRelease(record));
    EXPECT_EQ(user->getReferenceCount(), 1u);
    EXPECT_EQ(user->wFaceID, 3);
    EXPECT_EQ(user->dwUserID, 100234u);
    EXPECT_EQ(user->dwGameID, 88u);
    EXPECT_EQ(user->cbUserKind, 2);
    std::string expectedName;
    for (int i = 0; i < 8; ++i) expectedName += "麻将";
    EXPECT_EQ(std::string(user->szNickName), expectedName);
    EXPECT_EQ(std::strlen(user->szNickName), 48u);
    EXPECT_EQ(user->cbGender, 2);
    EXPECT_EQ(user->dwClientIP, 0x0100007Fu);
    EXPECT_EQ(user->wTableID, 5);
    EXPECT_EQ(user->wChairID, 1);
    EXPECT_EQ(user->cbUserStatus, 3);
    EXPECT_EQ(user->lGameGold, -20);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(user->lScoreData[i], i * 7 - 3);
    EXPECT_EQ(user->lRoomCard, 0);  // not part of the server record
}

// Bytes 0xFF 0xFF are not a GBK character. The conversion stops there, and the three letters
// before them stay as a terminated name.
TEST(GlobalUserData, AnUnconvertibleNameKeepsItsConvertedHead) {
    engine::RefPtr<GlobalUserData> user = engine::RefPtr<GlobalUserData>::adopt(GlobalUserData::createWithNoAutoRelease());
    const char name[32] = "Ann\xFF\xFF";
    user->setNickNameFromGBK(name, sizeof name);
    EXPECT_STREQ(user->szNickName, "Ann");
}

// Adding a key twice is harmless, and clearing forgets it.
TEST(FaceImageControl, RemembersDownloadedKeys) {
    FaceImageControl images;
    EXPECT_FALSE(images.GetImageIsDownLoaded("http://h/1.png"));
    images.SetImageIsDownLoaded("http://h/1.png");
    images.SetImageIsDownLoaded("http://h/1.png");
    EXPECT_TRUE(images.GetImageIsDownLoaded("http://h/1.png"));
    EXPECT_FALSE(images.GetImageIsDownLoaded("http://h/2.png"));
    images.ClearAllKeys();
    EXPECT_FALSE(images.GetImageIsDownLoaded("http://h/1.png"));
}

// Adds nothing to Ref; it only gives the test an object whose reference count can be watched.
class Dictionary : public engine::Ref {};

TEST(ChargeData, OffersByIndexWithSafeEnds) {
    ChargeData charge;
    EXPECT_FALSE(charge.GetIsFilled());
    auto dictionary = engine::makeRef<Dictionary>();
    charge.SetPriceDictionary(dictionary.get());
    // One reference belongs to the local pointer and one to the charge data, which must give its
    // own back in Clear().
    EXPECT_EQ(dictionary->getReferenceCount(), 2u);
    charge.AddOffer(10, 12.0f, "10张房卡");
    charge.AddOffer(30, 30.5f, "30张房卡");
    charge.SetIsFilled(true);
    EXPECT_EQ(charge.GetOfferCount(), 2u);
    EXPECT_EQ(charge.GetGoldNum(1), 30);
    EXPECT_FLOAT_EQ(charge.GetPriceNum(1), 30.5f);
    EXPECT_EQ(charge.GetTitleName(0), "10张房卡");
    EXPECT_EQ(charge.GetIndentifier(0), "");  // never filled
    // Two offers use the indexes 0 and 1, so 2 is the first one past the end. Such an index gives
    // zero or an empty text and no failure.
    EXPECT_EQ(charge.GetGoldNum(2), 0);
    EXPECT_FLOAT_EQ(charge.GetPriceNum(99), 0.0f);
    EXPECT_EQ(charge.GetTitleName(2), "");
    charge.Clear();
    EXPECT_EQ(dictionary->getReferenceCount(), 1u);
    EXPECT_FALSE(charge.GetIsFilled());
    EXPECT_EQ(charge.GetOfferCount(), 0u);
}

}  // namespace
