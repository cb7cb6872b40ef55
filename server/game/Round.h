#pragma once
// One round at a table of four: the optional pao stage, the deal, turns, claims (robbing an added
// kong among them), kongs, ting, and the end (one or more winners, a drawn round when the wall
// runs out, or an abort when the match is dismissed). Pure and deterministic: its inputs are the
// seats' actions and the clock, its outputs events. A chair that lets its turn run out is played
// for: the drawn tile is discarded, offers are passed.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "server/game/ActionResult.h"
#include "server/game/Events.h"
#include "server/game/GameClock.h"
#include "server/game/GameRandom.h"
#include "server/game/HandAnalysis.h"
#include "server/game/ReplayRecorder.h"
#include "server/game/Scene.h"
#include "server/game/Scoring.h"
#include "server/game/SeatView.h"

namespace server::game {

struct RoundSetup {
    TableRule rule;
    int roundIndex = 1;
    uint16_t banker = 0;
    std::vector<uint8_t> wall;  // 136 tiles in the order they are taken
    int64_t claimTimeoutMs = 15000;
    // How long an own turn or a pao choice waits before the round acts for the chair; negative:
    // for ever.
    int64_t turnTimeoutMs = -1;
    // Chairs whose player is away, and those of them the round plays for at once (trustee)
    // because their time ran out while they were away.
    std::array<bool, 4> away{};
    std::array<bool, 4> trustee{};
};

enum class RoundPhase { Chip, Turn, Claim, Ended };

// Everything the match keeps of an ended round.
struct RoundOutcome {
    bool aborted = false;  // ended by a dismissal: not scored, not stored
    GameEnd end;
    std::array<UserTotal, 4> stats{};
    std::string dealText;
    std::string stepText;
};

class Round {
public:
    Round(RoundSetup setup, const GameClock& clock, GameRandom& random, Events& out);

    // Opens the pao stage or deals.
    void start();

    ActionResult choosePao(uint16_t chair, uint8_t first, uint8_t second);
    ActionResult discard(uint16_t chair, uint8_t tile);
    ActionResult operate(uint16_t chair, uint16_t code, uint8_t tile);
    ActionResult cancelTing(uint16_t chair);
    // The chair's player went away or came back; a player who comes back plays again, with a
    // fresh time for a turn under way.
    void setAway(uint16_t chair, bool away);
    // Applies every time-out that is due: lapsed claim windows, turns and pao choices run out,
    // and the moves of trustee chairs.
    void poll();
    std::optional<int64_t> deadlineMs() const;
    // Ends the round unscored (the match was dismissed).
    void abort();

    RoundPhase phase() const { return phase_; }
    bool ended() const { return phase_ == RoundPhase::Ended; }
    const RoundOutcome& outcome() const { return outcome_; }
    uint16_t banker() const { return setup_.banker; }
    uint8_t magicTile() const { return magic_; }
    const std::array<uint8_t, 4>& firstPao() const { return firstPao_; }
    const std::array<uint8_t, 4>& secondPao() const { return secondPao_; }
    const std::array<bool, 4>& trustee() const { return trustee_; }

    StatusChip chipStatus() const;
    StatusPlay playStatus(uint16_t chair) const;
    SeatView view(uint16_t chair) const;

private:
    struct Seat {
        Counts hand{};
        std::vector<WeaveItem> melds;
        std::vector<uint8_t> river;
        bool paoChosen = false;
        bool listening = false;
        bool listenFinished = false;
    };

    enum class ClaimKind {
        Discard,     // offers on a discard
        RobbedKong,  // wins on the tile of an added kong, before the kong completes
    };

    struct Claim {
        ClaimKind kind = ClaimKind::Discard;
        uint16_t provider = kNoChair;  // the discarder, or the chair adding the kong
        uint8_t tile = 0;
        std::array<uint16_t, 4> offered{};
        std::array<int, 4> answer{};  // -1 pending, else the answered code
        int64_t opened = 0;
        int64_t deadline = 0;
    };

    // One winner of the round, with the hand the round result shows (without the winning tile).
    struct Winner {
        WinRecord record;
        Counts shownHand{};
    };

    void deal();
    void draw(uint16_t chair, bool afterKong);
    void openClaims(uint16_t discarder, uint8_t tile);
    // Opens a claim window for the offers; false when nothing is offered.
    bool openClaim(ClaimKind kind, uint16_t provider, uint8_t tile, const std::array<uint16_t, 4>& offered);
    void resolveClaims(bool timeUp);
    void applyPeng(uint16_t chair);
    void applyKongOfDiscard(uint16_t chair);
    ActionResult selfKong(uint16_t chair, uint8_t tile);
    void completeAddedKong(uint16_t chair, uint8_t tile);
    void startTurn(uint16_t chair);
    void win(const std::vector<uint16_t>& winners, uint16_t provider, uint8_t tile);
    void finish(const std::vector<Winner>& winners, uint8_t huCard);
    void fillEndTables(GameEnd& end) const;

    // One due time-out applied; false when none is due.
    bool pollOnce(int64_t now);
    // When a task of the chair that began at `since` runs out; none while it may wait for ever.
    std::optional<int64_t> taskDeadline(uint16_t chair, int64_t since) const;
    bool anyonePresent() const;
    // The move made for a chair whose turn ran out: the ting discard, the drawn tile, or else the
    // highest tile that is not the wild tile.
    uint8_t discardFor(uint16_t chair) const;
    void ranOut(uint16_t chair);

    // ACT_CHI_HU and ACT_GANG open to the current chair, and ACT_LISTEN when asked for.
    uint16_t selfMask(uint16_t chair, bool withTing) const;
    std::vector<uint8_t> kongTiles(uint16_t chair) const;
    uint16_t claimMask(uint16_t chair, uint8_t tile) const;
    // ACT_CHI_HU for each other chair that wins on the tile the konger adds to its peng.
    std::array<uint16_t, 4> robOffers(uint16_t konger, uint8_t tile) const;
    void emit(ChairMask to, EventBody body) { out_.push_back(Event{to, std::move(body)}); }
    uint8_t takeFromWall();

    RoundSetup setup_;
    const GameClock& clock_;
    GameRandom& random_;
    Events& out_;
    HandAnalysis analysis_;
    ReplayRecorder replay_;

    RoundPhase phase_ = RoundPhase::Chip;
    std::deque<uint8_t> wall_;
    uint8_t magic_ = 0;
    std::array<Seat, 4> seats_;
    std::array<uint8_t, 4> firstPao_{};
    std::array<uint8_t, 4> secondPao_{};
    std::vector<KongRecord> kongs_;

    uint16_t current_ = kNoChair;
    uint8_t drawn_ = 0;       // the current chair's tile just drawn; 0 after a peng
    bool afterKong_ = false;  // the drawn tile replaced a kong
    bool selfPassed_ = false;  // the current chair passed on its self actions
    int64_t taskSince_ = 0;    // when the current turn, or the pao stage, began
    std::array<bool, 4> away_{};
    std::array<bool, 4> trustee_{};
    std::optional<Claim> claim_;
    RoundOutcome outcome_;
};

}  // namespace server::game
