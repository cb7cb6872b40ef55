#pragma once
// What a table tells its seats. Each event carries exactly the fields of the game-server record it
// becomes on the wire, under the record's field names, so the session layer copies it field by
// field; per-seat secrets (hands, drawn tiles) are already blanked for the seats that must not see
// them. Events addressed to no seat are for the host only (records for the store).
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rules/RuleRecords.h"
#include "server/game/TableRule.h"

namespace server::game {

constexpr uint16_t kNoChair = 0xFFFF;
constexpr int kChairs = 4;
constexpr size_t kMaxHandTiles = 14;
constexpr size_t kMaxRiverTiles = 55;

using WeaveItem = rules::tagWeaveItem;
using ChairMask = uint8_t;  // bit c: chair c
constexpr ChairMask kAllChairs = 0x0F;
constexpr ChairMask chairBit(uint16_t chair) { return static_cast<ChairMask>(1u << chair); }

// 100/117: the pao choice begins.
struct ChipBegin {
    uint16_t wBankerUser = kNoChair;
};

// 100/118: one chair chose; the arrays hold every choice made so far.
struct ChipResult {
    uint16_t wChairID = kNoChair;
    std::array<uint8_t, 4> cbFirstPao{};
    std::array<uint8_t, 4> cbSecondPao{};
};

// 100/100: the deal, one event per chair with that chair's hand.
struct GameStart {
    uint8_t cbSendCardData = 0;  // the dealer's 14th tile, for the dealer only
    uint16_t wBankerUser = kNoChair;
    uint16_t wCurrentUser = kNoChair;
    uint16_t wSiceCount1 = 0;  // 0-5: die faces 1-6
    uint16_t wSiceCount2 = 0;
    uint16_t wActionMask = 0;  // for the dealer: a win or kong open right after the deal
    std::array<uint8_t, kMaxHandTiles> cbCardData{};
    uint8_t cbMagicCard = 0;
};

// 100/101
struct OutCard {
    uint16_t wOutCardUser = kNoChair;
    uint8_t cbOutCardData = 0;
};

// 100/102: the drawn tile and the mask go to the drawer only; the others see 0.
struct SendCard {
    uint8_t cbCardData = 0;
    uint16_t wActionMask = 0;
    uint16_t wCurrentUser = kNoChair;
};

// 100/103: actions offered to one chair: on another chair's discard, on the tile another chair
// adds to its peng (robbing the kong), or a kong of its own tiles right after its peng.
struct OperateNotify {
    uint16_t wResumeUser = kNoChair;  // the chair whose tile the offer is on
    uint16_t wActionMask = 0;
    uint8_t cbActionCard = 0;
    // Also the chair whose tile the offer is on: the client takes a target equal to its own chair
    // for an offer on its own tiles (and works out its kong choices from its hand).
    uint16_t wTargetUser = kNoChair;
};

// 100/104
struct OperateResult {
    uint16_t wOperateUser = kNoChair;
    uint16_t wProvideUser = kNoChair;
    uint16_t wOperateCode = 0;  // ACT_PENG or ACT_GANG
    uint8_t cbOperateCard = 0;
    std::array<uint8_t, 16> cbOperateData{};  // the meld's tiles
};

// 100/119
struct ListenCard {
    uint16_t wListenUser = kNoChair;
};

// 100/105: the round result, the same for every chair. Several chairs may win on one tile: each
// has its dwHuKind, and wHuUser is the one nearest after the discarder.
struct GameEnd {
    uint16_t wHuUser = kNoChair;
    uint8_t cbHuCard = 0;
    std::array<int32_t, 4> dwHuKind{};
    std::array<int32_t, 4> lExtraScore{};  // the hand-type items' part of the score (not shown)
    std::array<int32_t, 4> lGangScore1{};  // concealed kongs
    std::array<int32_t, 4> lGangScore2{};  // kongs added to a peng
    std::array<int32_t, 4> lGangScore3{};  // kongs of a discard
    std::array<int32_t, 4> lGameScore{};
    std::array<int32_t, 4> lHuScore{};
    std::array<int32_t, 4> lFirstPaoScore{};
    std::array<int32_t, 4> lSecondPaoScore{};
    std::array<uint8_t, 4> cbCardCount{};
    std::array<std::array<uint8_t, kMaxHandTiles>, 4> cbCardData{};
    uint8_t cbMagicCard = 0;
    uint16_t wProvideUser = kNoChair;
    std::array<uint8_t, 4> cbDiscardCount{};
    std::array<std::array<uint8_t, kMaxRiverTiles>, 4> cbDiscardCard{};
    std::array<uint8_t, 4> cbWeaveCount{};
    std::array<std::array<WeaveItem, 4>, 4> WeaveItemArray{};
    std::array<uint8_t, 4> cbFirstPao{};
    std::array<uint8_t, 4> cbSecondPao{};
};

// 100/110: who is ready for the next round (and, before the first, to start).
struct ReadyPlay {
    std::array<uint8_t, 4> cbReady{};
};

// Word 1..6 of a chair's statistics in the table information.
struct UserTotal {
    int32_t lTotalScore = 0;
    int32_t lSelfDrawnWins = 0;
    int32_t lDiscardWins = 0;
    int32_t lExposedKongs = 0;
    int32_t lConcealedKongs = 0;
};

// 100/111
struct TableUserInfo {
    uint32_t dwTableID = 0;  // the room number
    uint32_t dwOwnerUserID = 0;
    uint32_t dwCountdown = 0;
    uint16_t wPlayedCount = 0;
    uint8_t cbMatchOver = 0;  // the match ended before its last round
    ::server::game::TableRule TableRule;
    std::array<UserTotal, 4> UserTotals{};
};

// 100/115
struct DismissInfo {
    uint8_t cbDismissing = 0;
    uint32_t dwLeftSeconds = 0;
    std::array<uint32_t, 4> dwUserID{};
    std::array<std::string, 4> szNickName{};  // UTF-8 here; the wire wants GBK
    std::array<uint8_t, 4> cbVoteStatus{};
};

// Vote states of DismissInfo::cbVoteStatus.
constexpr uint8_t kVoteWaiting = 0;
constexpr uint8_t kVoteAgreed = 1;
constexpr uint8_t kVoteRefused = 2;
constexpr uint8_t kVoteApplied = 3;
constexpr uint8_t kVoteOffline = 4;

// 100/109
struct UserQuYu {
    uint16_t wChairID = kNoChair;
    uint8_t cbQuYuIndex = 0;
};

// 101/200: a typed chat line from a seated user.
struct UserChat {
    uint32_t dwSendUserID = 0;
    std::string text;  // UTF-8 here; the wire wants GBK
};

// 100/133
struct VoiceChat {
    uint16_t wChairID = kNoChair;
    std::string szVoiceFile;
};

// 101/300 message types.
constexpr uint16_t kMessageNotice = 0x0001;
constexpr uint16_t kMessagePrompt = 0x0002;
constexpr uint16_t kMessageCloseTable = 0x1000;

// 101/300
struct TableMessage {
    uint16_t wMessageType = 0;
    std::string text;  // UTF-8 here
};

// For the host: the match's first round is about to be dealt (charge the room cards now).
struct MatchBegun {};

// For the host: a finished round with everything the store keeps.
struct RoundFinished {
    int roundIndex = 0;  // 1-based
    uint16_t wBankerUser = kNoChair;
    uint16_t wHuUser = kNoChair;
    uint16_t wProvideUser = kNoChair;
    std::array<int32_t, 4> lGameScore{};
    std::array<UserTotal, 4> roundStats{};  // what this round adds (lTotalScore = the round score)
    std::string dealText;
    std::string stepText;
};

// For the host: the match is over (after its last round, or dismissed by vote or by the owner).
struct MatchFinished {
    uint16_t wPlayedCount = 0;
    bool dismissed = false;
    std::array<UserTotal, 4> totals{};
};

// For the host: the table is closed; every seat has been told with a close message.
struct TableClosed {};

using EventBody = std::variant<ChipBegin, ChipResult, GameStart, OutCard, SendCard, OperateNotify, OperateResult,
                               ListenCard, GameEnd, ReadyPlay, TableUserInfo, DismissInfo, UserQuYu, UserChat,
                               VoiceChat, TableMessage, MatchBegun, RoundFinished, MatchFinished, TableClosed>;

struct Event {
    ChairMask to = 0;  // 0: for the host only
    EventBody body;
};

using Events = std::vector<Event>;

}  // namespace server::game
