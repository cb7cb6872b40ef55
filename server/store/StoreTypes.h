#pragma once
// Plain records read from and written to the store.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::store {

// The table rule as eight words: city type, rounds, play mode, 缺门, 卡子, 大将抹, 连九, 般般高.
using RuleWords = std::array<uint16_t, 8>;

// An account's public number (game id, "ID:100001" in the lobby) is this plus its user id, so it
// is unique without a column of its own and never 100000 or below.
constexpr uint32_t kGameIdBase = 100000;

struct Account {
    uint32_t userId = 0;
    uint32_t gameId = 0;
    std::string accountName;  // guests log on with it; it is also their nickname
    std::string nickname;
    uint8_t gender = 0;
    uint16_t faceId = 0;
    int64_t roomCards = 0;
    std::string guestMachine;  // empty for WeChat accounts
};

// An account together with a secret that was just issued for it; the store keeps only its hash.
struct IssuedAccount {
    Account account;
    std::string secret;
};

enum class RoomState : int { Waiting = 0, Playing = 1, Closed = 2 };

struct Room {
    int64_t roomId = 0;
    uint32_t roomNumber = 0;
    uint32_t ownerUserId = 0;
    uint16_t serverId = 0;
    RuleWords rule{};
    RoomState state = RoomState::Waiting;
    bool cardsCharged = false;
    int64_t createdAt = 0;
};

enum class ChargeResult { Charged, AlreadyCharged, NotEnoughCards, Failed };

struct MatchPlayer {
    uint16_t chair = 0;
    uint32_t userId = 0;
    std::string nickname;
    int32_t totalScore = 0;
    int32_t selfDrawnWins = 0;
    int32_t discardWins = 0;
    int32_t exposedKongs = 0;
    int32_t concealedKongs = 0;
};

struct MatchSummary {
    int64_t matchId = 0;
    int64_t roomId = 0;
    uint32_t roomNumber = 0;
    uint32_t ownerUserId = 0;
    RuleWords rule{};
    int playedCount = 0;
    bool dismissed = false;
    bool interrupted = false;  // the server stopped during the match; closed at the next start
    int64_t startedAt = 0;
    std::optional<int64_t> endedAt;  // none while the match runs
    std::vector<MatchPlayer> players;  // by chair
};

// What a finished round adds to one chair's match statistics.
struct ChairRoundStats {
    int32_t selfDrawnWins = 0;
    int32_t discardWins = 0;
    int32_t exposedKongs = 0;
    int32_t concealedKongs = 0;
};

struct RoundRecord {
    int64_t roundId = 0;  // the round's record number; assigned by the store
    int64_t matchId = 0;
    int roundIndex = 0;   // 1-based within the match
    uint16_t banker = 0;
    uint16_t huUser = 0xFFFF;
    uint16_t provideUser = 0xFFFF;
    std::array<int32_t, 4> scores{};
    std::string dealText;
    std::string stepText;
    int64_t finishedAt = 0;
};

enum class OrderState : int { Pending = 0, Paid = 1, Cancelled = 2 };

struct PurchaseOrder {
    std::string orderId;
    uint32_t userId = 0;
    int64_t offerId = 0;
    int64_t roomCards = 0;
    int64_t priceCents = 0;
    OrderState state = OrderState::Pending;
    int64_t createdAt = 0;
};

struct Reward {
    int64_t rewardId = 0;
    uint32_t userId = 0;
    std::string kind;
    int64_t roomCards = 0;
    int64_t grantedAt = 0;
};

}  // namespace server::store
