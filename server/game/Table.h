#pragma once
// One private table of four seats through a whole match: seating before the first round, ready
// checks, rounds, running totals, the dismiss vote, chat, trustee play for players who are away,
// and closing. The host (the game server's
// session layer) feeds it the seats' actions, polls it when nextDeadlineMs() is due, and delivers
// the events it takes out; nothing here does I/O.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/game/ActionResult.h"
#include "server/game/DismissVote.h"
#include "server/game/Events.h"
#include "server/game/GameClock.h"
#include "server/game/GameRandom.h"
#include "server/game/Round.h"
#include "server/game/Scene.h"
#include "server/game/SeatView.h"
#include "server/game/Wall.h"

namespace server::game {

struct TableConfig {
    uint32_t roomNumber = 0;
    uint32_t ownerUserId = 0;
    TableRule rule;
    uint64_t seed = 1;
    int64_t claimTimeoutMs = 15000;
    // How long an own turn, a pao choice, or (for a player who is away) the next round waits
    // before the table acts for the chair; negative: for ever.
    int64_t turnTimeoutMs = -1;
    int64_t dismissVoteMs = 300000;
    // After the match result, the table closes when every seat has left or after this long.
    int64_t closeDelayMs = 120000;
    std::shared_ptr<WallSource> wall;  // shuffled walls when empty
};

struct SeatInfo {
    uint32_t userId = 0;
    std::string nickname;
};

enum class TablePhase {
    Waiting,        // seating and ready checks before the first round
    Playing,        // a round runs (pao stage included)
    BetweenRounds,  // a round ended; waiting for all four to be ready
    MatchOver,      // the results are shown; seats leave
    Closed,
};

class Table {
public:
    Table(TableConfig config, const GameClock& clock);

    // Seating (before the first round; the seat stays taken through the match).
    ActionResult sit(uint16_t chair, const SeatInfo& info);
    // Leaves before the first round or after the match; during the match only a vote ends it.
    ActionResult leave(uint16_t chair);
    // The owner closes the table before the first round (no room card is charged then).
    ActionResult dissolve(uint16_t chair);
    // A chair whose player is away and lets a task run out is played for (trustee) at once from
    // then on; coming back online hands the chair back.
    void setOnline(uint16_t chair, bool online);
    // Closes the table at once with the text (for the host: e.g. the owner cannot pay the room).
    void close(const std::string& text);

    ActionResult ready(uint16_t chair);
    ActionResult choosePao(uint16_t chair, uint8_t first, uint8_t second);
    ActionResult discard(uint16_t chair, uint8_t tile);
    ActionResult operate(uint16_t chair, uint16_t code, uint8_t tile);
    ActionResult cancelTing(uint16_t chair);
    ActionResult requestDismiss(uint16_t chair);
    ActionResult voteDismiss(uint16_t chair, bool agree);
    ActionResult quickChat(uint16_t chair, uint8_t index);
    // A typed chat line (UTF-8), relayed to every seat with the sender's user id.
    ActionResult textChat(uint16_t chair, const std::string& text);
    ActionResult voiceChat(uint16_t chair, const std::string& voiceFile);

    // Applies every time-out that is due.
    void poll();
    std::optional<int64_t> nextDeadlineMs() const;
    // The events produced since the last call, in order.
    Events takeEvents();

    TablePhase phase() const { return phase_; }
    const TableConfig& config() const { return config_; }
    bool seated(uint16_t chair) const { return chair < kChairs && seats_[chair].has_value(); }
    std::optional<SeatInfo> seat(uint16_t chair) const;
    int playedCount() const { return played_; }
    bool matchBegun() const { return matchBegun_; }
    bool voteOpen() const { return vote_.has_value(); }
    const std::array<UserTotal, 4>& totals() const { return totals_; }
    bool online(uint16_t chair) const { return chair < kChairs && online_[chair]; }
    // Chairs the table plays for until their player returns.
    bool trustee(uint16_t chair) const;
    // Who is ready for the next round (and, before the first, to start).
    const std::array<uint8_t, 4>& readyFlags() const { return ready_; }
    // The state of the dismiss vote under way, for a seat that (re)enters the table.
    std::optional<DismissInfo> voteInfo() const;

    Scene sceneFor(uint16_t chair) const;
    SeatView viewFor(uint16_t chair) const;
    TableUserInfo tableInfo() const;

private:
    ActionResult checked(const char* action, uint16_t chair, ActionResult result);
    ActionResult seatedChair(uint16_t chair) const;
    template <typename Call>
    ActionResult inRound(const char* action, uint16_t chair, Call call);
    void startRound();
    void afterRoundAction();
    // Readies the chairs of absent players whose wait between rounds ran out.
    void readyForAway(int64_t now);
    std::optional<int64_t> awayReadyAt(uint16_t chair) const;
    void endMatch(bool dismissed);
    void closeWith(const std::string& text);
    void emit(ChairMask to, EventBody body) { events_.push_back(Event{to, std::move(body)}); }
    void emitVote();
    ChairMask seatedMask() const;
    std::array<uint32_t, 4> userIds() const;
    std::array<std::string, 4> nicknames() const;

    TableConfig config_;
    const GameClock& clock_;
    GameRandom random_;
    std::shared_ptr<WallSource> wall_;
    Events events_;

    TablePhase phase_ = TablePhase::Waiting;
    std::array<std::optional<SeatInfo>, 4> seats_;
    std::array<bool, 4> online_{true, true, true, true};
    std::array<bool, 4> trustee_{};
    int64_t roundEndedAt_ = 0;
    std::array<uint8_t, 4> ready_{};
    bool matchBegun_ = false;
    bool dismissed_ = false;
    int played_ = 0;
    uint16_t banker_ = 0;
    std::array<UserTotal, 4> totals_{};
    std::unique_ptr<Round> round_;
    bool roundSettled_ = false;
    std::optional<DismissVote> vote_;
    std::optional<int64_t> closeAt_;
};

}  // namespace server::game
