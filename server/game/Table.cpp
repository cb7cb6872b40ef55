/*
 * Runs one room from seating through its rounds to closing. Seat actions are checked against the
 * phase, answered with an ActionResult, and leave their news in events_ until takeEvents()
 * collects it. Moves of a round pass through inRound() to the current Round, and
 * afterRoundAction() books the round once it has ended. poll() applies what has come due, and
 * nextDeadlineMs() says when that will next be. A dismiss vote runs beside the phases: play goes
 * on under it, but no new round starts until it is settled.
 */
#include "server/game/Table.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace server::game {

namespace {

// Counted in bytes and inclusive: a name of 99 is accepted, one of 100 refused.
constexpr size_t kMaxVoiceFile = 99;

const char* const kTextDissolved = "房主已解散房间";
const char* const kTextMatchOver = "牌局已结束，房间已关闭";
const char* const kTextDismissed = "房间已解散";

ActionResult refuse(ActionError error, const char* reason) { return ActionResult::refused(error, reason); }

}  // namespace

// The argument is emptied by the move, so the seed and the wall are read from config_. That needs
// config_ to be declared before random_ and wall_ in the class, since members are initialised in
// declaration order.
Table::Table(TableConfig config, const GameClock& clock)
    : config_(std::move(config)),
      clock_(clock),
      random_(config_.seed),
      wall_(config_.wall ? config_.wall : std::make_shared<ShuffledWall>()) {}

ActionResult Table::checked(const char* action, uint16_t chair, ActionResult result) {
    if (!result.ok()) {
        ENGINE_LOG_WARN("table %u: %s by chair %u refused (%s): %s", config_.roomNumber, action,
                        static_cast<unsigned>(chair), actionErrorName(result.error), result.reason.c_str());
    }
    return result;
}

// The first check of the seat actions: once it accepts, they read the seat and index the per-chair
// arrays without testing the chair again.
ActionResult Table::seatedChair(uint16_t chair) const {
    if (!seated(chair)) {
        return refuse(ActionError::NoSuchChair, "nobody sits on that chair");
    }
    if (phase_ == TablePhase::Closed) {
        return refuse(ActionError::WrongPhase, "the table is closed");
    }
    return ActionResult::accepted();
}

// A move is tried only if seat and phase allow it, and a move the round refuses skips the
// settling. An accepted one may have ended the round, so afterRoundAction() has to run before the
// caller gets its answer.
template <typename Call>
ActionResult Table::inRound(const char* action, uint16_t chair, Call call) {
    ActionResult result = seatedChair(chair);
    // The phase is tested as well as round_, because round_ still holds the finished round between
    // rounds and after the match.
    if (result.ok() && (phase_ != TablePhase::Playing || !round_)) {
        result = refuse(ActionError::WrongPhase, "no round is being played");
    }
    if (result.ok()) {
        result = call(*round_);
    }
    if (result.ok()) {
        afterRoundAction();
    }
    return checked(action, chair, result);
}

std::optional<SeatInfo> Table::seat(uint16_t chair) const {
    return chair < kChairs ? seats_[chair] : std::nullopt;
}

ChairMask Table::seatedMask() const {
    ChairMask mask = 0;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        if (seats_[chair]) {
            mask |= chairBit(chair);
        }
    }
    return mask;
}

std::array<uint32_t, 4> Table::userIds() const {
    std::array<uint32_t, 4> ids{};
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        ids[chair] = seats_[chair] ? seats_[chair]->userId : 0;
    }
    return ids;
}

std::array<std::string, 4> Table::nicknames() const {
    std::array<std::string, 4> names;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        names[chair] = seats_[chair] ? seats_[chair]->nickname : std::string();
    }
    return names;
}

ActionResult Table::sit(uint16_t chair, const SeatInfo& info) {
    ActionResult result;
    if (chair >= kChairs) {
        result = refuse(ActionError::NoSuchChair, "no such chair");
    } else if (phase_ != TablePhase::Waiting) {
        result = refuse(ActionError::WrongPhase, "the match has begun");
    } else if (seats_[chair]) {
        result = refuse(ActionError::AlreadyDone, "the chair is taken");
    } else {
        seats_[chair] = info;
        // A newcomer starts unready, so three chairs that are already ready wait for this one.
        ready_[chair] = 0;
        online_[chair] = true;
    }
    return checked("sit", chair, result);
}

ActionResult Table::leave(uint16_t chair) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && phase_ != TablePhase::Waiting && phase_ != TablePhase::MatchOver) {
        result = refuse(ActionError::WrongPhase, "the match runs; only a dismiss vote ends it");
    }
    if (result.ok()) {
        seats_[chair].reset();
        ready_[chair] = 0;
        if (phase_ == TablePhase::Waiting) {
            emit(kAllChairs & seatedMask(), ReadyPlay{ready_});
        } else if (seatedMask() == 0) {
            // The last player to leave after the match closes the table at once, ahead of
            // closeAt_.
            closeWith(kTextMatchOver);
        }
    }
    return checked("leave", chair, result);
}

ActionResult Table::dissolve(uint16_t chair) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && seats_[chair]->userId != config_.ownerUserId) {
        result = refuse(ActionError::NotAllowed, "only the owner dissolves the room");
    } else if (result.ok() && phase_ != TablePhase::Waiting) {
        result = refuse(ActionError::WrongPhase, "the match has begun; ask for a dismiss vote");
    }
    if (result.ok()) {
        closeWith(kTextDissolved);
    }
    return checked("dissolve", chair, result);
}

// Repeated reports of the same state are ignored. Coming back clears the table's trustee flag,
// which would otherwise carry over into the next round; the running round keeps its own flag and
// is told through setAway().
void Table::setOnline(uint16_t chair, bool online) {
    if (!seated(chair) || online_[chair] == online) {
        return;
    }
    online_[chair] = online;
    if (online) {
        trustee_[chair] = false;
    }
    if (round_) {
        round_->setAway(chair, !online);
    }
    // A chair the vote no longer waits for does not touch it by leaving or returning.
    if (vote_ && vote_->waitsFor(chair)) {
        vote_->setOnline(chair, online);
        emitVote();
    }
}

void Table::close(const std::string& text) {
    if (phase_ != TablePhase::Closed) {
        closeWith(text);
    }
}

// The one way into Closed. A running round is aborted first, so it is neither scored nor booked,
// and vote_ and closeAt_ are cleared so that no deadline of theirs remains.
void Table::closeWith(const std::string& text) {
    if (round_ && !round_->ended()) {
        round_->abort();
    }
    vote_.reset();
    closeAt_.reset();
    phase_ = TablePhase::Closed;
    emit(seatedMask(), TableMessage{kMessageCloseTable, text});
    // Mask 0 addresses no chair: such an event is meant for whoever takes the events, not for the
    // players.
    emit(0, TableClosed{});
}

ActionResult Table::ready(uint16_t chair) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && phase_ != TablePhase::Waiting && phase_ != TablePhase::BetweenRounds) {
        result = refuse(ActionError::WrongPhase, "nothing to be ready for");
    } else if (result.ok() && ready_[chair]) {
        result = refuse(ActionError::AlreadyDone, "already ready");
    }
    if (!result.ok()) {
        return checked("ready", chair, result);
    }
    ready_[chair] = 1;
    emit(seatedMask(), ReadyPlay{ready_});
    // Ready flags alone do not start a round: all four chairs must be seated too. With a vote open
    // the flags are kept, and voteDismiss() starts the round if the vote is refused.
    bool everyone = std::all_of(ready_.begin(), ready_.end(), [](uint8_t r) { return r != 0; }) &&
                    seatedMask() == kAllChairs;
    if (everyone && !vote_) {
        // MatchBegun goes out once, ahead of the first round's own events. From here on
        // requestDismiss() is open.
        if (!matchBegun_) {
            matchBegun_ = true;
            emit(0, MatchBegun{});
        }
        startRound();
    }
    return result;
}

void Table::startRound() {
    // Cleared here so that each later round needs a fresh ready from all four chairs.
    ready_.fill(0);
    RoundSetup setup;
    setup.rule = config_.rule;
    setup.roundIndex = played_ + 1;
    setup.banker = banker_;
    // The wall source and the Round are both handed random_, so the order of these calls is part
    // of what a given seed produces.
    setup.wall = wall_->wallForRound(setup.roundIndex, random_);
    setup.claimTimeoutMs = config_.claimTimeoutMs;
    setup.turnTimeoutMs = config_.turnTimeoutMs;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        setup.away[chair] = !online_[chair];
    }
    setup.trustee = trustee_;
    // The Round keeps references to clock_, random_ and events_, so it writes straight into this
    // table's queue and must not outlive the table.
    round_ = std::make_unique<Round>(std::move(setup), clock_, random_, events_);
    roundSettled_ = false;
    phase_ = TablePhase::Playing;
    round_->start();
}

// Runs after each accepted move and each poll of a round, and does nothing until the round has
// ended. roundSettled_ then makes sure that the round is counted and its scores added once only.
void Table::afterRoundAction() {
    if (!round_ || !round_->ended() || roundSettled_) {
        return;
    }
    roundSettled_ = true;
    const RoundOutcome& outcome = round_->outcome();
    ++played_;
    // The round may have made chairs trustees or freed them; the copy is what startRound() hands
    // to the next round.
    trustee_ = round_->trustee();
    roundEndedAt_ = clock_.nowMs();
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        const UserTotal& add = outcome.stats[chair];
        UserTotal& total = totals_[chair];
        total.lTotalScore += add.lTotalScore;
        total.lSelfDrawnWins += add.lSelfDrawnWins;
        total.lDiscardWins += add.lDiscardWins;
        total.lExposedKongs += add.lExposedKongs;
        total.lConcealedKongs += add.lConcealedKongs;
    }
    // The table information goes first: the clients read it to know whether this was the last round.
    emit(seatedMask(), tableInfo());
    emit(seatedMask(), outcome.end);
    RoundFinished finished;
    finished.roundIndex = played_;
    finished.wBankerUser = round_->banker();
    finished.wHuUser = outcome.end.wHuUser;
    finished.wProvideUser = outcome.end.wProvideUser;
    finished.lGameScore = outcome.end.lGameScore;
    finished.roundStats = outcome.stats;
    finished.dealText = outcome.dealText;
    finished.stepText = outcome.stepText;
    emit(0, std::move(finished));
    if (outcome.end.wHuUser != kNoChair) {
        banker_ = outcome.end.wHuUser;  // the winner deals next; a drawn round keeps the dealer
    }
    // played_ already includes this round: with wPlayCount 8, the eighth round makes it 8 and ends
    // the match.
    if (played_ >= config_.rule.wPlayCount) {
        endMatch(false);
    } else {
        phase_ = TablePhase::BetweenRounds;
    }
}

// Ends the match after its last round or by a passed vote, and leaves the table open for
// closeDelayMs so that the players can still see the result. dismissed_ is set first because
// tableInfo() reports it.
void Table::endMatch(bool dismissed) {
    dismissed_ = dismissed;
    // A round cut off by the dismissal counts as settled, so it never enters played_ or totals_.
    roundSettled_ = true;
    vote_.reset();
    phase_ = TablePhase::MatchOver;
    closeAt_ = clock_.nowMs() + config_.closeDelayMs;
    if (dismissed) {
        emit(seatedMask(), tableInfo());
        // The clients reach the match result through a round result, so a dismissal sends one too.
        GameEnd end;
        if (round_) {
            if (!round_->ended()) {
                round_->abort();
            }
            // If the vote passed between rounds, round_ holds a round whose result was already
            // sent. An empty result is sent then, so that its scores do not appear a second time.
            end = round_->outcome().aborted ? round_->outcome().end : GameEnd{};
            end.cbMagicCard = round_->magicTile();
        }
        end.wHuUser = kNoChair;
        end.wProvideUser = kNoChair;
        emit(seatedMask(), end);
    }
    MatchFinished finished;
    finished.wPlayedCount = static_cast<uint16_t>(played_);
    finished.dismissed = dismissed;
    finished.totals = totals_;
    emit(0, finished);
}

ActionResult Table::choosePao(uint16_t chair, uint8_t first, uint8_t second) {
    return inRound("pao", chair, [&](Round& round) { return round.choosePao(chair, first, second); });
}

ActionResult Table::discard(uint16_t chair, uint8_t tile) {
    return inRound("discard", chair, [&](Round& round) { return round.discard(chair, tile); });
}

ActionResult Table::operate(uint16_t chair, uint16_t code, uint8_t tile) {
    return inRound("operate", chair, [&](Round& round) { return round.operate(chair, code, tile); });
}

ActionResult Table::cancelTing(uint16_t chair) {
    return inRound("cancel ting", chair, [&](Round& round) { return round.cancelTing(chair); });
}

void Table::emitVote() {
    if (vote_) {
        emit(seatedMask(), vote_->info(clock_.nowMs(), userIds(), nicknames()));
    }
}

std::optional<DismissInfo> Table::voteInfo() const {
    if (!vote_) {
        return std::nullopt;
    }
    return vote_->info(clock_.nowMs(), userIds(), nicknames());
}

ActionResult Table::requestDismiss(uint16_t chair) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && (!matchBegun_ || (phase_ != TablePhase::Playing && phase_ != TablePhase::BetweenRounds))) {
        result = refuse(ActionError::WrongPhase, "no match to dismiss");
    } else if (result.ok() && vote_) {
        result = refuse(ActionError::AlreadyDone, "a vote is under way");
    }
    if (result.ok()) {
        // The vote starts with the online flags as they stand now; later changes reach it through
        // setOnline().
        vote_.emplace(chair, online_, clock_.nowMs(), config_.dismissVoteMs);
        emitVote();
    }
    return checked("dismiss request", chair, result);
}

ActionResult Table::voteDismiss(uint16_t chair, bool agree) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && !vote_) {
        result = refuse(ActionError::WrongPhase, "no vote under way");
    } else if (result.ok() && !vote_->vote(chair, agree)) {
        result = refuse(ActionError::AlreadyDone, "this chair has no vote to give");
    }
    if (!result.ok()) {
        return checked("dismiss vote", chair, result);
    }
    // Sent before the outcome is acted on: both outcomes drop vote_, and the players would not see
    // the last answer.
    emitVote();
    if (vote_->outcome() == VoteOutcome::Passed) {
        endMatch(true);
    } else if (vote_->outcome() == VoteOutcome::Refused) {
        vote_.reset();
        // ready() held the round back while the vote ran and refuses a chair that is ready
        // already, so nothing else would start it. In a running round a refused vote simply lets
        // play go on.
        if (phase_ == TablePhase::BetweenRounds && std::all_of(ready_.begin(), ready_.end(), [](uint8_t r) {
                return r != 0;
            })) {
            startRound();  // everyone got ready while the vote ran
        }
    }
    return result;
}

ActionResult Table::quickChat(uint16_t chair, uint8_t index) {
    ActionResult result = seatedChair(chair);
    if (result.ok()) {
        emit(seatedMask(), UserQuYu{chair, index});
    }
    return checked("quick chat", chair, result);
}

ActionResult Table::textChat(uint16_t chair, const std::string& text) {
    ActionResult result = seatedChair(chair);
    // A std::string can carry a NUL, at which a reader of C strings would stop, so such a line is
    // refused like an empty one.
    if (result.ok() && (text.empty() || text.find('\0') != std::string::npos)) {
        result = refuse(ActionError::BadValue, "empty chat line");
    }
    if (result.ok()) {
        emit(seatedMask(), UserChat{seats_[chair]->userId, text});
    }
    return checked("chat", chair, result);
}

ActionResult Table::voiceChat(uint16_t chair, const std::string& voiceFile) {
    ActionResult result = seatedChair(chair);
    if (result.ok() && (voiceFile.empty() || voiceFile.size() > kMaxVoiceFile ||
                        voiceFile.find('\0') != std::string::npos)) {
        result = refuse(ActionError::BadValue, "voice clip name empty or too long");
    }
    if (result.ok()) {
        // The speaker is left out: with four seated and chair 1 speaking, chairs 0, 2 and 3 get
        // the clip. The cast is there because ~ widens the mask to int.
        emit(static_cast<ChairMask>(seatedMask() & ~chairBit(chair)), VoiceChat{chair, voiceFile});
    }
    return checked("voice chat", chair, result);
}

bool Table::trustee(uint16_t chair) const {
    if (chair >= kChairs) {
        return false;
    }
    // While a round is played its own flags are the current ones; trustee_ is brought up to date
    // only when the round is settled.
    return phase_ == TablePhase::Playing && round_ ? round_->trustee()[chair] : trustee_[chair];
}

// When an absent chair is made ready for the next round, counted from the end of the last one. An
// open vote suspends this without moving the starting point. The chair is not range-checked, so
// callers pass 0 to 3.
std::optional<int64_t> Table::awayReadyAt(uint16_t chair) const {
    if (phase_ != TablePhase::BetweenRounds || vote_ || ready_[chair] || online_[chair] ||
        std::none_of(online_.begin(), online_.end(), [](bool online) { return online; })) {
        return std::nullopt;  // also when nobody is left to play for
    }
    return taskRunsOutAt(roundEndedAt_, trustee_[chair], config_.turnTimeoutMs);
}

void Table::readyForAway(int64_t now) {
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        std::optional<int64_t> due = awayReadyAt(chair);
        if (due && now >= *due) {
            // Set before ready(), which may start the round at once and copy trustee_ into its
            // setup. The phase is then Playing, so awayReadyAt() gives nothing for the remaining
            // chairs.
            trustee_[chair] = true;
            ready(chair);
        }
    }
}

void Table::poll() {
    int64_t now = clock_.nowMs();
    if (phase_ == TablePhase::Playing && round_) {
        round_->poll();
        // The poll may have ended the round. Settling it here lets readyForAway() below already
        // see the new phase and the new roundEndedAt_.
        afterRoundAction();
    }
    readyForAway(now);
    if (vote_) {
        vote_->poll(now);
        if (vote_->outcome() == VoteOutcome::Passed) {
            // Sent first, since endMatch() drops the vote.
            emitVote();
            endMatch(true);
        }
    }
    if (phase_ == TablePhase::MatchOver && closeAt_ && now >= *closeAt_) {
        closeWith(dismissed_ ? kTextDismissed : kTextMatchOver);
    }
}

// Mirrors poll(): a time-out handled there must be considered here too, or a caller that sleeps
// until this time would wake too late for it. Empty when nothing is waiting on the clock.
std::optional<int64_t> Table::nextDeadlineMs() const {
    std::optional<int64_t> next;
    auto consider = [&next](std::optional<int64_t> at) { keepEarliest(next, at); };
    if (phase_ == TablePhase::Playing && round_) {
        consider(round_->deadlineMs());
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        consider(awayReadyAt(chair));
    }
    if (vote_) {
        consider(vote_->deadlineMs());
    }
    if (phase_ == TablePhase::MatchOver) {
        consider(closeAt_);
    }
    return next;
}

Events Table::takeEvents() {
    Events taken;
    // The swap empties the queue but keeps the events_ object itself, to which the Round holds a
    // reference.
    taken.swap(events_);
    return taken;
}

TableUserInfo Table::tableInfo() const {
    TableUserInfo info;
    info.dwTableID = config_.roomNumber;
    info.dwOwnerUserID = config_.ownerUserId;
    info.wPlayedCount = static_cast<uint16_t>(played_);
    // Marks a dismissal only; a match played to its end shows by wPlayedCount reaching the rule's
    // wPlayCount.
    info.cbMatchOver = dismissed_ ? 1 : 0;
    info.TableRule = config_.rule;
    info.UserTotals = totals_;
    return info;
}

Scene Table::sceneFor(uint16_t chair) const {
    Scene scene;
    // Before the first round and after closing there is no table to show. Between rounds and after
    // the match round_ is still there, and the end status below is filled from it.
    if (chair >= kChairs || !round_ || phase_ == TablePhase::Waiting || phase_ == TablePhase::Closed) {
        scene.cbGameStatus = kStatusFree;
        scene.status = StatusFree{};
        return scene;
    }
    if (phase_ == TablePhase::Playing) {
        if (round_->phase() == RoundPhase::Chip) {
            scene.cbGameStatus = kStatusChip;
            scene.status = round_->chipStatus();
        } else {
            scene.cbGameStatus = kStatusPlay;
            scene.status = round_->playStatus(chair);
        }
        return scene;
    }
    StatusEnd end;
    end.wBankerUser = round_->banker();
    end.cbMagicCard = round_->magicTile();
    end.cbFirstPao = round_->firstPao();
    end.cbSecondPao = round_->secondPao();
    scene.cbGameStatus = kStatusEnd;
    scene.status = end;
    return scene;
}

SeatView Table::viewFor(uint16_t chair) const {
    SeatView view;
    if (!seated(chair)) {
        return view;
    }
    if (phase_ == TablePhase::Playing && round_) {
        // This replaces the whole view, so the chair and the rule are filled in afterwards.
        view = round_->view(chair);
    }
    view.chair = chair;
    view.rule = config_.rule;
    if ((phase_ == TablePhase::Waiting || phase_ == TablePhase::BetweenRounds) && !ready_[chair]) {
        view.task = SeatTask::Ready;
    }
    // Tested last so that a pending vote takes precedence over getting ready and over a move in
    // the round; the rest of the view stays as it is.
    if (vote_ && vote_->waitsFor(chair)) {
        view.task = SeatTask::Vote;
    }
    return view;
}

}  // namespace server::game
