/*
 * Translates the game's event and scene structs into the packets the client reads. gameEventPacket
 * chooses by event type at compile time: nothing for host-only events, a room builder for the two
 * text events, an encode overload for the rest. Each overload fills a zeroed record field by field
 * and wraps it with its sub command. scenePackets produces two packets whose order matters, the
 * option and then the status. No state is kept between calls.
 */
#include "server/net/GameRecords.h"

#include <algorithm>
#include <type_traits>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/records/WireText.h"
#include "server/net/RoomRecords.h"

namespace server::net {

namespace {

using namespace protocol::room;
namespace g = server::game;

// Encoders start from zero so that a record field they do not set goes out as 0 and not as
// leftover memory.
template <typename Record>
Record zeroed() {
    return protocol::zeroedRecord<Record>();
}

// N is deduced from both arguments, so a record array and an event array of different lengths do
// not compile.
template <typename T, size_t N>
void copyArray(T (&to)[N], const std::array<T, N>& from) {
    std::copy(from.begin(), from.end(), to);
}

// Both dimensions are deduced from both sides, as in copyArray; each row is then copied whole.
template <typename T, size_t N, size_t M>
void copyRows(T (&to)[N][M], const std::array<std::array<T, M>, N>& from) {
    for (size_t row = 0; row < N; ++row) {
        std::copy(from[row].begin(), from[row].end(), to[row]);
    }
}

tagWeaveItem wireWeave(const g::WeaveItem& item) {
    tagWeaveItem out = zeroed<tagWeaveItem>();
    out.wKindOfWeave = item.wKindOfWeave;
    out.cbCenterCard = item.cbCenterCard;
    out.cbPublicCard = item.cbPublicCard;
    out.wProvideUser = item.wProvideUser;
    // The length comes from the source, so the record's array must hold at least as many entries.
    std::copy(std::begin(item.cbWeaveExtra), std::end(item.cbWeaveExtra), out.cbWeaveExtra);
    return out;
}

// The source is fixed at four chairs of four weaves, so neither GAME_PLAYER nor MAX_WEAVE may
// exceed 4. Every slot is converted, including those beyond a chair's weave count.
void copyWeaves(tagWeaveItem (&to)[GAME_PLAYER][MAX_WEAVE],
                const std::array<std::array<g::WeaveItem, 4>, 4>& from) {
    for (size_t chair = 0; chair < GAME_PLAYER; ++chair) {
        for (size_t i = 0; i < MAX_WEAVE; ++i) {
            to[chair][i] = wireWeave(from[chair][i]);
        }
    }
}

// The reverse of ruleOf in GameServer.cpp, using the same record the client sends to create a
// table. A new rule word has to be added in both places.
CMD_GF_CreateTable_QE wireRule(const g::TableRule& rule) {
    CMD_GF_CreateTable_QE out = zeroed<CMD_GF_CreateTable_QE>();
    out.wGameCity = rule.wGameCity;
    out.wPlayCount = rule.wPlayCount;
    out.wGameType = rule.wGameType;
    out.wQueMen = rule.wQueMen;
    out.wKaZi = rule.wKaZi;
    out.wDaJiangMo = rule.wDaJiangMo;
    out.wLianJiu = rule.wLianJiu;
    out.wBanBanGao = rule.wBanBanGao;
    return out;
}

// Puts a record under the game main command. Nothing checks that the sub command belongs to the
// record type, so each encoder must pair them correctly.
template <typename Record>
WirePacket game(uint16_t sub, const Record& record) {
    return packetOf(MDM_GF_GAME, sub, record);
}

// The encode overloads are picked by the event's type in gameEventPacket. An event type that is
// neither listed as host-only nor handled there by name needs its own overload here, or the build
// fails.
WirePacket encode(const g::ChipBegin& e) {
    auto r = zeroed<CMD_S_Chip>();
    r.wBankerUser = e.wBankerUser;
    return game(SUB_S_CHIP, r);
}

WirePacket encode(const g::ChipResult& e) {
    auto r = zeroed<CMD_S_Chip_Result>();
    r.wChairID = e.wChairID;
    copyArray(r.cbFirstPao, e.cbFirstPao);
    copyArray(r.cbSecondPao, e.cbSecondPao);
    return game(SUB_S_CHIP_RESULT, r);
}

WirePacket encode(const g::GameStart& e) {
    auto r = zeroed<CMD_S_GameStart>();
    r.cbSendCardData = e.cbSendCardData;
    r.wBankerUser = e.wBankerUser;
    r.wCurrentUser = e.wCurrentUser;
    r.wSiceCount1 = e.wSiceCount1;
    r.wSiceCount2 = e.wSiceCount2;
    r.wActionMask = e.wActionMask;
    copyArray(r.cbCardData, e.cbCardData);
    r.cbMagicCard = e.cbMagicCard;
    return game(SUB_S_GAME_START, r);
}

WirePacket encode(const g::OutCard& e) {
    auto r = zeroed<CMD_S_OutCard>();
    r.wOutCardUser = e.wOutCardUser;
    r.cbOutCardData = e.cbOutCardData;
    return game(SUB_S_OUT_CARD, r);
}

WirePacket encode(const g::SendCard& e) {
    auto r = zeroed<CMD_S_SendCard>();
    r.cbCardData = e.cbCardData;
    r.wActionMask = e.wActionMask;
    r.wCurrentUser = e.wCurrentUser;
    return game(SUB_S_SEND_CARD, r);
}

WirePacket encode(const g::OperateNotify& e) {
    auto r = zeroed<CMD_S_OperateNotify>();
    r.wResumeUser = e.wResumeUser;
    r.wActionMask = e.wActionMask;
    r.cbActionCard = e.cbActionCard;
    r.wTargetUser = e.wTargetUser;
    return game(SUB_S_OPERATE_NOTIFY, r);
}

WirePacket encode(const g::OperateResult& e) {
    auto r = zeroed<CMD_S_OperateResult>();
    r.wOperateUser = e.wOperateUser;
    r.wProvideUser = e.wProvideUser;
    r.wOperateCode = e.wOperateCode;
    r.cbOperateCard = e.cbOperateCard;
    copyArray(r.cbOperateData, e.cbOperateData);
    return game(SUB_S_OPERATE_RESULT, r);
}

WirePacket encode(const g::ListenCard& e) {
    auto r = zeroed<CMD_S_ListenCard>();
    r.wListenUser = e.wListenUser;
    return game(SUB_S_LISTEN_CARD, r);
}

// Hands, discards and weaves travel as full fixed-size arrays next to their counts, so the packet
// has the same size however many cards are in play. The reader needs the counts to know which
// entries matter.
WirePacket encode(const g::GameEnd& e) {
    auto r = zeroed<CMD_S_GameEnd>();
    r.wHuUser = e.wHuUser;
    r.cbHuCard = e.cbHuCard;
    copyArray(r.dwHuKind, e.dwHuKind);
    copyArray(r.lExtraScore, e.lExtraScore);
    copyArray(r.lGangScore1, e.lGangScore1);
    copyArray(r.lGangScore2, e.lGangScore2);
    copyArray(r.lGangScore3, e.lGangScore3);
    copyArray(r.lGameScore, e.lGameScore);
    copyArray(r.lHuScore, e.lHuScore);
    copyArray(r.lFirstPaoScore, e.lFirstPaoScore);
    copyArray(r.lSecondPaoScore, e.lSecondPaoScore);
    copyArray(r.cbCardCount, e.cbCardCount);
    copyRows(r.cbCardData, e.cbCardData);
    r.cbMagicCard = e.cbMagicCard;
    r.wProvideUser = e.wProvideUser;
    copyArray(r.cbDiscardCount, e.cbDiscardCount);
    copyRows(r.cbDiscardCard, e.cbDiscardCard);
    copyArray(r.cbWeaveCount, e.cbWeaveCount);
    copyWeaves(r.WeaveItemArray, e.WeaveItemArray);
    copyArray(r.cbFirstPao, e.cbFirstPao);
    copyArray(r.cbSecondPao, e.cbSecondPao);
    return game(SUB_S_GAME_END, r);
}

WirePacket encode(const g::ReadyPlay& e) {
    auto r = zeroed<TAVU_CMD_S_ReadyPlay>();
    copyArray(r.cbReady, e.cbReady);
    return game(SUB_S_READY_PLAY, r);
}

// Forwards to the public builder, so the event and a direct call give the same packet.
WirePacket encode(const g::TableUserInfo& e) { return tableInfoPacket(e); }

WirePacket encode(const g::DismissInfo& e) {
    auto r = zeroed<TAVU_CMD_S_DISMSSINFO>();
    r.cbDismissing = e.cbDismissing;
    r.dwLeftSeconds = e.dwLeftSeconds;
    copyArray(r.dwUserID, e.dwUserID);
    for (size_t chair = 0; chair < GAME_PLAYER; ++chair) {
        // Nicknames are UTF-8 in the server and GBK on the wire, so they are converted into the
        // fixed-size field and not copied.
        protocol::utf8ToGbkField(e.szNickName[chair], r.szNickName[chair]);
    }
    copyArray(r.cbVoteStatus, e.cbVoteStatus);
    return game(SUB_S_DISMISS_INFO, r);
}

WirePacket encode(const g::UserQuYu& e) {
    auto r = zeroed<CMD_S_User_QuYu>();
    r.wChairID = e.wChairID;
    r.cbQuYuIndex = e.cbQuYuIndex;
    return game(SUB_S_QUYU, r);
}

WirePacket encode(const g::VoiceChat& e) {
    auto r = zeroed<CMD_S_VoiceChat>();
    r.wChairID = e.wChairID;
    // Copied straight into the field, without the GBK conversion nicknames get.
    protocol::copyToField(e.szVoiceFile, r.szVoiceFile);
    return game(SUB_S_VOICE_CHAT, r);
}

// Events that stay inside the server. A new one must be listed here, or gameEventPacket will look
// for an encode overload for it.
template <typename T>
constexpr bool kHostOnly = std::is_same_v<T, g::MatchBegun> || std::is_same_v<T, g::RoundFinished> ||
                           std::is_same_v<T, g::MatchFinished> || std::is_same_v<T, g::TableClosed>;

}  // namespace

WirePacket tableInfoPacket(const game::TableUserInfo& info) {
    auto r = zeroed<CMD_S_TableUserInfo>();
    r.dwTableID = info.dwTableID;
    r.dwOwnerUserID = info.dwOwnerUserID;
    r.dwCountdown = info.dwCountdown;
    r.wPlayedCount = info.wPlayedCount;
    r.cbMatchOver = info.cbMatchOver;
    r.TableRule = wireRule(info.TableRule);
    // The record names its counters differently from the game, so the pairs below are matched by
    // meaning: lSelfDrawnWins goes to lZiMoCount, lDiscardWins to lJiePaoCount, lExposedKongs to
    // lMingGangCount and lConcealedKongs to lAnGangCount.
    for (size_t chair = 0; chair < GAME_PLAYER; ++chair) {
        const g::UserTotal& total = info.UserTotals[chair];
        r.UserTotal[chair].lTotalScore = total.lTotalScore;
        r.UserTotal[chair].lZiMoCount = total.lSelfDrawnWins;
        r.UserTotal[chair].lJiePaoCount = total.lDiscardWins;
        r.UserTotal[chair].lMingGangCount = total.lExposedKongs;
        r.UserTotal[chair].lAnGangCount = total.lConcealedKongs;
    }
    return packetOf(MDM_GF_GAME, SUB_S_TABLE_USER_INFO, r);
}

// Empty means there is nothing to send, which callers must treat as normal and not as a failure.
std::optional<WirePacket> gameEventPacket(const game::EventBody& body) {
    return std::visit(
        [](const auto& event) -> std::optional<WirePacket> {
            using T = std::decay_t<decltype(event)>;
            // These branches have to be resolved at compile time: host-only events have no encode
            // overload, so a plain if would not build.
            if constexpr (kHostOnly<T>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, g::TableMessage>) {
                return tableMessagePacket(event.wMessageType, event.text);
            } else if constexpr (std::is_same_v<T, g::UserChat>) {
                return userChatPacket(event.dwSendUserID, event.text);
            } else {
                return encode(event);
            }
        },
        body);
}

// The status record is chosen by the type held in scene.status, while the option carries
// scene.cbGameStatus. Nothing here compares the two, so whoever builds the scene must keep them in
// step.
std::vector<WirePacket> scenePackets(const game::Scene& scene) {
    auto option = zeroed<CMD_GF_SceneStatus>();
    option.cbGameStatus = scene.cbGameStatus;
    // All four status records below share one sub command, which therefore does not tell them
    // apart; the game status sent first does.
    std::vector<WirePacket> packets{packetOf(MDM_GF_FRAME, SUB_GF_OPTION, option)};
    std::visit(
        [&packets](const auto& status) {
            using T = std::decay_t<decltype(status)>;
            if constexpr (std::is_same_v<T, g::StatusFree>) {
                auto r = zeroed<CMD_S_StatusFree>();
                r.dwBaseValue = status.dwBaseValue;
                packets.push_back(packetOf(MDM_GF_FRAME, SUB_GF_SCENE, r));
            } else if constexpr (std::is_same_v<T, g::StatusChip>) {
                auto r = zeroed<CMD_S_StatusChip>();
                r.dwBaseValue = status.dwBaseValue;
                r.wBankerUser = status.wBankerUser;
                copyArray(r.cbFirstPao, status.cbFirstPao);
                copyArray(r.cbSecondPao, status.cbSecondPao);
                copyArray(r.cbPaoChosen, status.cbPaoChosen);
                packets.push_back(packetOf(MDM_GF_FRAME, SUB_GF_SCENE, r));
            } else if constexpr (std::is_same_v<T, g::StatusPlay>) {
                // A complete picture of a round in progress: turn, pending action, hands,
                // discards, weaves and listen flags, so a client can draw the table without
                // earlier events.
                auto r = zeroed<CMD_S_StatusPlay>();
                r.dwBaseValue = status.dwBaseValue;
                r.wBankerUser = status.wBankerUser;
                r.wCurrentUser = status.wCurrentUser;
                r.cbActionCard = status.cbActionCard;
                r.wActionMask = status.wActionMask;
                r.cbLeftCardCount = status.cbLeftCardCount;
                copyArray(r.cbFirstPao, status.cbFirstPao);
                copyArray(r.cbSecondPao, status.cbSecondPao);
                r.wOutCardUser = status.wOutCardUser;
                r.cbOutCardData = status.cbOutCardData;
                copyArray(r.cbDiscardCount, status.cbDiscardCount);
                copyRows(r.cbDiscardCard, status.cbDiscardCard);
                copyArray(r.cbCardCount, status.cbCardCount);
                // Cards are copied as the scene gives them. Which hands a seat may see has to be
                // settled when the scene is built.
                copyRows(r.cbCardData, status.cbCardData);
                r.cbSendCardData = status.cbSendCardData;
                copyArray(r.cbWeaveCount, status.cbWeaveCount);
                copyWeaves(r.WeaveItemArray, status.WeaveItemArray);
                r.cbMagicCard = status.cbMagicCard;
                copyArray(r.cbListenStatus, status.cbListenStatus);
                copyArray(r.cbListenFinish, status.cbListenFinish);
                packets.push_back(packetOf(MDM_GF_FRAME, SUB_GF_SCENE, r));
            } else {
                // Takes every status type not named above. A further type would land here and
                // compile only if it had these same fields.
                auto r = zeroed<CMD_S_StatusEnd>();
                r.wBankerUser = status.wBankerUser;
                r.dwBaseValue = status.dwBaseValue;
                r.cbMagicCard = status.cbMagicCard;
                copyArray(r.cbFirstPao, status.cbFirstPao);
                copyArray(r.cbSecondPao, status.cbSecondPao);
                packets.push_back(packetOf(MDM_GF_FRAME, SUB_GF_SCENE, r));
            }
        },
        scene.status);
    return packets;
}

}  // namespace server::net
