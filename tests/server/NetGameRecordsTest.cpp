// The table's events and scenes on the wire: every field lands at its record's place, sizes
// follow the client's size rules, texts are GBK with their terminator.
#include <gtest/gtest.h>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/records/WireText.h"
#include "server/net/GameRecords.h"
#include "server/net/RoomRecords.h"

namespace {

using namespace server::game;
using namespace protocol::room;

// Reads a payload back as Record and expects its size to match exactly, so a longer or shorter
// packet fails even if the checked fields look right. The size check does not stop the test, so
// the field comparisons after it still run and report too. It suits fixed-size records only; the
// message texts below vary in length and are read without it.
template <typename Record>
Record decoded(const server::net::WirePacket& packet) {
    EXPECT_EQ(packet.payload.size(), sizeof(Record));
    return protocol::readRecord<Record>(packet.payload.data(), packet.payload.size());
}

// Fills the event, encodes it and reads the bytes back, so each value has to survive both the
// field mapping and the record layout.
TEST(NetGameRecords, TheRoundResultCarriesEveryPartPerChair) {
    GameEnd end;
    end.wHuUser = 2;
    end.cbHuCard = 0x27;
    end.wProvideUser = 1;
    end.cbMagicCard = 0x35;
    // The score arrays start ten apart and add the chair, so their values never overlap:
    // lGangScore1 of chair 1 is 21 and lGangScore2 is 31. Two swapped fields or two swapped chairs
    // therefore show up as a wrong number.
    for (int c = 0; c < 4; ++c) {
        end.dwHuKind[c] = 0x100 + c;
        end.lExtraScore[c] = 10 + c;
        end.lGangScore1[c] = 20 + c;
        end.lGangScore2[c] = 30 + c;
        end.lGangScore3[c] = 40 + c;
        end.lGameScore[c] = 50 + c;
        end.lHuScore[c] = 60 + c;
        end.lFirstPaoScore[c] = 70 + c;
        end.lSecondPaoScore[c] = 80 + c;
        end.cbCardCount[c] = static_cast<uint8_t>(10 + c);
        // Index 13 lies beyond the counted cards, since the counts run from 10 to 13. The whole
        // row has to be copied, not just the counted part. An element this deep also moves if the
        // event and the record disagree on the row width. The discard at index 54, with counts of
        // 5 to 8, works the same way.
        end.cbCardData[c][13] = static_cast<uint8_t>(0x11 + c);
        end.cbDiscardCount[c] = static_cast<uint8_t>(5 + c);
        end.cbDiscardCard[c][54] = static_cast<uint8_t>(0x21 + c);
        // The count says one weave while the filled slot is number 3, so the test holds only if
        // all slots are carried whatever the count.
        end.cbWeaveCount[c] = 1;
        end.WeaveItemArray[c][3].wKindOfWeave = 0x10;
        end.WeaveItemArray[c][3].cbCenterCard = static_cast<uint8_t>(0x01 + c);
        end.WeaveItemArray[c][3].cbPublicCard = 1;
        // The provider runs 3, 2, 1, 0 against the chair order, so it never equals the chair's own
        // number.
        end.WeaveItemArray[c][3].wProvideUser = static_cast<uint16_t>(3 - c);
        end.WeaveItemArray[c][3].cbWeaveExtra[0] = static_cast<uint8_t>(c);
        // The first choices are 0, 1, 2, 0 and the second 1, 2, 0, 1. They differ at every chair,
        // so exchanging the two arrays cannot pass.
        end.cbFirstPao[c] = static_cast<uint8_t>(c % 3);
        end.cbSecondPao[c] = static_cast<uint8_t>((c + 1) % 3);
    }
    auto packet = server::net::gameEventPacket(end);
    // The result is optional, because some events give no packet; stopping here keeps the
    // dereferences below valid.
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->main, MDM_GF_GAME);
    EXPECT_EQ(packet->sub, SUB_S_GAME_END);
    auto r = decoded<CMD_S_GameEnd>(*packet);
    EXPECT_EQ(r.wHuUser, 2);
    EXPECT_EQ(r.cbHuCard, 0x27);
    EXPECT_EQ(r.wProvideUser, 1);
    EXPECT_EQ(r.cbMagicCard, 0x35);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(r.dwHuKind[c], 0x100 + c);
        EXPECT_EQ(r.lExtraScore[c], 10 + c);
        EXPECT_EQ(r.lGangScore1[c], 20 + c);
        EXPECT_EQ(r.lGangScore2[c], 30 + c);
        EXPECT_EQ(r.lGangScore3[c], 40 + c);
        EXPECT_EQ(r.lGameScore[c], 50 + c);
        EXPECT_EQ(r.lHuScore[c], 60 + c);
        EXPECT_EQ(r.lFirstPaoScore[c], 70 + c);
        EXPECT_EQ(r.lSecondPaoScore[c], 80 + c);
        EXPECT_EQ(r.cbCardCount[c], 10 + c);
        EXPECT_EQ(r.cbCardData[c][13], 0x11 + c);
        EXPECT_EQ(r.cbDiscardCount[c], 5 + c);
        EXPECT_EQ(r.cbDiscardCard[c][54], 0x21 + c);
        EXPECT_EQ(r.cbWeaveCount[c], 1);
        EXPECT_EQ(r.WeaveItemArray[c][3].wKindOfWeave, 0x10);
        EXPECT_EQ(r.WeaveItemArray[c][3].cbCenterCard, 0x01 + c);
        EXPECT_EQ(r.WeaveItemArray[c][3].cbPublicCard, 1);
        EXPECT_EQ(r.WeaveItemArray[c][3].wProvideUser, 3 - c);
        EXPECT_EQ(r.WeaveItemArray[c][3].cbWeaveExtra[0], c);
        EXPECT_EQ(r.cbFirstPao[c], c % 3);
        EXPECT_EQ(r.cbSecondPao[c], (c + 1) % 3);
    }
}

TEST(NetGameRecords, TableInformationAndTheVoteState) {
    TableUserInfo info;
    info.dwTableID = 654321;
    info.dwOwnerUserID = 77;
    info.dwCountdown = 9;
    info.wPlayedCount = 3;
    info.cbMatchOver = 1;
    info.TableRule.wGameCity = 1;
    info.TableRule.wPlayCount = 8;
    info.TableRule.wLianJiu = 1;
    // The values fill the members in order, and the different counts reveal a mix-up among them.
    // The negative score also checks that the sign survives the wire.
    info.UserTotals[2] = UserTotal{-12, 1, 2, 3, 4};
    auto table = decoded<CMD_S_TableUserInfo>(server::net::tableInfoPacket(info));
    EXPECT_EQ(table.dwTableID, 654321u);
    EXPECT_EQ(table.dwOwnerUserID, 77u);
    EXPECT_EQ(table.dwCountdown, 9u);
    EXPECT_EQ(table.wPlayedCount, 3);
    EXPECT_EQ(table.cbMatchOver, 1);
    EXPECT_EQ(table.TableRule.wGameCity, 1);
    EXPECT_EQ(table.TableRule.wPlayCount, 8);
    EXPECT_EQ(table.TableRule.wLianJiu, 1);
    EXPECT_EQ(table.UserTotal[2].lTotalScore, -12);
    EXPECT_EQ(table.UserTotal[2].lZiMoCount, 1);
    EXPECT_EQ(table.UserTotal[2].lJiePaoCount, 2);
    EXPECT_EQ(table.UserTotal[2].lMingGangCount, 3);
    EXPECT_EQ(table.UserTotal[2].lAnGangCount, 4);

    DismissInfo vote;
    vote.cbDismissing = 1;
    vote.dwLeftSeconds = 287;
    vote.dwUserID = {5, 6, 7, 8};
    // The names go in as UTF-8 and travel as GBK: the two characters of the first take six bytes
    // here and four on the wire. The empty third name checks that a blank entry does not shift the
    // fourth.
    vote.szNickName = {"阿明", "robot", "", "小红"};
    vote.cbVoteStatus = {3, 1, 0, 4};
    auto packet = server::net::gameEventPacket(vote);
    ASSERT_TRUE(packet);
    auto state = decoded<TAVU_CMD_S_DISMSSINFO>(*packet);
    EXPECT_EQ(state.cbDismissing, 1);
    EXPECT_EQ(state.dwLeftSeconds, 287u);
    EXPECT_EQ(state.dwUserID[3], 8u);
    EXPECT_EQ(protocol::gbkFieldToUtf8(state.szNickName[0]), "阿明");
    EXPECT_EQ(protocol::gbkFieldToUtf8(state.szNickName[3]), "小红");
    EXPECT_EQ(state.cbVoteStatus[3], 4);
}

TEST(NetGameRecords, ScenesFollowTheSizeOfTheirStatus) {
    // Pairs a scene with the status byte and the payload size expected for it on the wire.
    struct Case {
        Scene scene;
        uint8_t status;
        size_t size;
    };
    StatusPlay play;
    play.wCurrentUser = 3;
    play.cbSendCardData = 0x19;
    play.cbCardCount = {13, 13, 13, 13};
    // With 13 cards per chair, this is the last counted card of the last chair, where an error in
    // the row arithmetic would show.
    play.cbCardData[3][12] = 0x31;
    play.cbListenStatus[1] = 1;
    const Case cases[] = {
        {Scene{kStatusFree, StatusFree{}}, GS_FREE, sizeof(CMD_S_StatusFree)},
        {Scene{kStatusChip, StatusChip{}}, GS_CHIP, sizeof(CMD_S_StatusChip)},
        {Scene{kStatusPlay, play}, GS_PLAYING, sizeof(CMD_S_StatusPlay)},
        {Scene{kStatusEnd, StatusEnd{}}, GS_END, sizeof(CMD_S_StatusEnd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        auto packets = server::net::scenePackets(c.scene);
        // Both packets must exist before they are indexed. Their order matters: the status comes
        // first, because a reader such as WireBot remembers it to know how to interpret the scene
        // that follows.
        ASSERT_EQ(packets.size(), 2u);
        EXPECT_EQ(packets[0].sub, SUB_GF_OPTION);
        EXPECT_EQ(decoded<CMD_GF_SceneStatus>(packets[0]).cbGameStatus, c.status);
        EXPECT_EQ(packets[1].sub, SUB_GF_SCENE);
        // The record type changes with the status, so the size is compared with the table's value
        // here; only the playing scene, which has fields set, is decoded.
        EXPECT_EQ(packets[1].payload.size(), c.size);
        if (c.status == GS_PLAYING) {
            auto r = decoded<CMD_S_StatusPlay>(packets[1]);
            EXPECT_EQ(r.wCurrentUser, 3);
            EXPECT_EQ(r.cbSendCardData, 0x19);
            EXPECT_EQ(r.cbCardData[3][12], 0x31);
            EXPECT_EQ(r.cbListenStatus[1], 1);
        }
    }
}

TEST(NetGameRecords, MessagesSendTheirTextWithItsTerminatorAndNothingMore) {
    struct Case {
        server::net::WirePacket packet;
        uint16_t main;
        uint16_t sub;
    };
    // System and table messages share one record but travel under different main commands. The
    // empty text is the edge case: it must still carry its terminator.
    const Case cases[] = {
        {server::net::systemMessagePacket(SMT_CLOSE_GAME, "房间不存在"), MDM_GR_SYSTEM, SUB_GR_MESSAGE},
        {server::net::tableMessagePacket(SMT_EJECT, "房主已解散房间"), MDM_GF_FRAME, SUB_GF_MESSAGE},
        {server::net::tableMessagePacket(SMT_INFO, ""), MDM_GF_FRAME, SUB_GF_MESSAGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.packet.main, c.main);
        EXPECT_EQ(c.packet.sub, c.sub);
        // The payload ends with the text, so it need not be as long as the full record, and the
        // exact size check of decoded would not fit.
        auto r = protocol::readRecord<_CMD_GR_Message>(c.packet.payload.data(), c.packet.payload.size());
        // The length counts the text bytes with the terminator, but not the four bytes ahead of
        // them. The first text has five characters, ten bytes in GBK, so its length is 11 and its
        // payload 15.
        EXPECT_EQ(c.packet.payload.size(), 4u + r.wMessageLength);
        EXPECT_EQ(c.packet.payload.back(), 0);
        EXPECT_GE(r.wMessageLength, 1);
    }
    // Events for the host alone have no record.
    EXPECT_FALSE(server::net::gameEventPacket(MatchBegun{}));
    EXPECT_FALSE(server::net::gameEventPacket(TableClosed{}));
}

}  // namespace
