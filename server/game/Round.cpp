#include "server/game/Round.h"

#include <algorithm>

#include "server/game/HandTypes.h"

namespace server::game {

namespace {

using rules::ACT_CHI_HU;
using rules::ACT_GANG;
using rules::ACT_LISTEN;
using rules::ACT_PENG;

constexpr size_t kDealerTiles = 14;
constexpr size_t kHandTiles = 13;

uint8_t idx(uint8_t tile) { return rules::tiles::toIndex(tile); }

std::vector<uint8_t> tilesOf(const Counts& counts) {
    std::vector<uint8_t> tiles;
    for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
        for (uint8_t n = 0; n < counts[i]; ++n) {
            tiles.push_back(rules::tiles::toValue(i));
        }
    }
    return tiles;
}

template <size_t N>
uint8_t copyTiles(const std::vector<uint8_t>& tiles, std::array<uint8_t, N>& row) {
    size_t n = std::min(tiles.size(), N);
    std::copy_n(tiles.begin(), n, row.begin());
    return static_cast<uint8_t>(n);
}

int rank(uint16_t code) {
    switch (code) {
        case ACT_CHI_HU: return 3;
        case ACT_GANG: return 2;
        case ACT_PENG: return 1;
        default: return 0;
    }
}

int bestRank(uint16_t mask) {
    if (mask & ACT_CHI_HU) return 3;
    if (mask & ACT_GANG) return 2;
    if (mask & ACT_PENG) return 1;
    return 0;
}

WeaveItem meld(uint16_t kind, uint8_t tile, bool open, uint16_t provider) {
    WeaveItem item;
    item.wKindOfWeave = kind;
    item.cbCenterCard = tile;
    item.cbPublicCard = open ? 1 : 0;
    item.wProvideUser = provider;
    // The round result shows a kong face down when this byte is zero.
    item.cbWeaveExtra[0] = open ? 1 : 0;
    return item;
}

OperateResult operateResult(uint16_t chair, uint16_t provider, uint16_t code, uint8_t tile) {
    OperateResult result;
    result.wOperateUser = chair;
    result.wProvideUser = provider;
    result.wOperateCode = code;
    result.cbOperateCard = tile;
    int copies = code == ACT_GANG ? 4 : 3;
    for (int i = 0; i < copies; ++i) {
        result.cbOperateData[static_cast<size_t>(i)] = tile;
    }
    return result;
}

ActionResult refuse(ActionError error, const char* reason) { return ActionResult::refused(error, reason); }

}  // namespace

Round::Round(RoundSetup setup, const GameClock& clock, GameRandom& random, Events& out)
    : setup_(std::move(setup)),
      clock_(clock),
      random_(random),
      out_(out),
      analysis_(setup_.rule, 0),
      wall_(setup_.wall.begin(), setup_.wall.end()) {}

void Round::start() {
    if (setup_.rule.hasPaoStage()) {
        phase_ = RoundPhase::Chip;
        emit(kAllChairs, ChipBegin{setup_.banker});
        return;
    }
    deal();
}

uint8_t Round::takeFromWall() {
    uint8_t tile = wall_.front();
    wall_.pop_front();
    return tile;
}

ActionResult Round::choosePao(uint16_t chair, uint8_t first, uint8_t second) {
    if (phase_ != RoundPhase::Chip) {
        return refuse(ActionError::WrongPhase, "no pao choice now");
    }
    if (seats_[chair].paoChosen) {
        return refuse(ActionError::AlreadyDone, "pao already chosen");
    }
    if (first > TableRule::firstPaoMax() || second > setup_.rule.secondPaoMax()) {
        return refuse(ActionError::BadValue, "pao value out of range");
    }
    seats_[chair].paoChosen = true;
    firstPao_[chair] = first;
    secondPao_[chair] = second;
    emit(kAllChairs, ChipResult{chair, firstPao_, secondPao_});
    if (std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.paoChosen; })) {
        deal();
    }
    return ActionResult::accepted();
}

void Round::deal() {
    std::array<std::vector<uint8_t>, 4> dealt;
    for (int offset = 0; offset < kChairs; ++offset) {
        uint16_t chair = static_cast<uint16_t>((setup_.banker + offset) % kChairs);
        size_t count = chair == setup_.banker ? kDealerTiles : kHandTiles;
        for (size_t i = 0; i < count; ++i) {
            dealt[chair].push_back(takeFromWall());
        }
    }
    if (setup_.rule.hasMagicTile()) {
        magic_ = takeFromWall();  // the tile that names the wild tile leaves play
        analysis_ = HandAnalysis(setup_.rule, magic_);
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        for (uint8_t tile : dealt[chair]) {
            ++seats_[chair].hand[idx(tile)];
        }
        std::vector<uint8_t> sorted = dealt[chair];
        std::sort(sorted.begin(), sorted.end());
        replay_.hand(chair, sorted);
    }
    replay_.settings(setup_.rule, magic_);
    if (setup_.rule.hasPaoStage()) {
        for (uint16_t chair = 0; chair < kChairs; ++chair) {
            replay_.pao(chair, firstPao_[chair], secondPao_[chair]);
        }
    }
    phase_ = RoundPhase::Turn;
    current_ = setup_.banker;
    drawn_ = dealt[setup_.banker].back();
    afterKong_ = false;
    selfPassed_ = false;

    uint16_t dice1 = static_cast<uint16_t>(random_.below(6));
    uint16_t dice2 = static_cast<uint16_t>(random_.below(6));
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        GameStart start;
        start.wBankerUser = setup_.banker;
        start.wCurrentUser = setup_.banker;
        start.wSiceCount1 = dice1;
        start.wSiceCount2 = dice2;
        start.cbMagicCard = magic_;
        copyTiles(tilesOf(seats_[chair].hand), start.cbCardData);
        if (chair == setup_.banker) {
            start.cbSendCardData = drawn_;
            start.wActionMask = selfMask(chair, false);
        }
        emit(chairBit(chair), start);
    }
}

void Round::draw(uint16_t chair, bool afterKong) {
    claim_.reset();
    if (wall_.empty()) {
        finish(std::nullopt, 0, nullptr);
        return;
    }
    uint8_t tile = takeFromWall();
    ++seats_[chair].hand[idx(tile)];
    phase_ = RoundPhase::Turn;
    current_ = chair;
    drawn_ = tile;
    afterKong_ = afterKong;
    selfPassed_ = false;
    replay_.step(chair, kStepDraw, {tile});
    uint16_t mask = selfMask(chair, false);
    for (uint16_t seat = 0; seat < kChairs; ++seat) {
        SendCard send;
        send.wCurrentUser = chair;
        if (seat == chair) {
            send.cbCardData = tile;
            send.wActionMask = mask;
        }
        emit(chairBit(seat), send);
    }
}

std::vector<uint8_t> Round::kongTiles(uint16_t chair) const {
    const Seat& seat = seats_[chair];
    std::vector<uint8_t> tiles;
    if (wall_.empty() || drawn_ == 0 || (seat.listening && !seat.listenFinished)) {
        // A kong needs a replacement tile; none is made right after a peng, nor between declaring
        // a ting and its discard (the kong could leave no discard that keeps the hand ready).
        return tiles;
    }
    for (const KongChoice& choice : analysis_.kongChoices(seat.hand, seat.melds, seat.listening)) {
        tiles.push_back(choice.tile);
    }
    return tiles;
}

uint16_t Round::selfMask(uint16_t chair, bool withTing) const {
    const Seat& seat = seats_[chair];
    uint16_t mask = 0;
    if (drawn_ != 0) {
        Counts without = seat.hand;
        --without[idx(drawn_)];
        if (analysis_.winKind(without, seat.melds, drawn_) != rules::HU_KIND_NONE) {
            mask |= ACT_CHI_HU;
        }
    }
    if (!kongTiles(chair).empty()) {
        mask |= ACT_GANG;
    }
    if (withTing && setup_.rule.tingAllowed() && !seat.listening &&
        !analysis_.tingDiscards(seat.hand, seat.melds).empty()) {
        mask |= ACT_LISTEN;
    }
    return mask;
}

ActionResult Round::discard(uint16_t chair, uint8_t tile) {
    if (phase_ != RoundPhase::Turn) {
        return refuse(ActionError::WrongPhase, "no discard now");
    }
    if (chair != current_) {
        return refuse(ActionError::NotYourTurn, "another chair is to discard");
    }
    Seat& seat = seats_[chair];
    if (!rules::tiles::isValid(tile) || seat.hand[idx(tile)] == 0) {
        return refuse(ActionError::TileNotInHand, "tile not in hand");
    }
    bool finishingTing = seat.listening && !seat.listenFinished;
    if (finishingTing) {
        std::vector<uint8_t> allowed = analysis_.tingDiscards(seat.hand, seat.melds);
        if (std::find(allowed.begin(), allowed.end(), tile) == allowed.end()) {
            return refuse(ActionError::NotAllowed, "that discard does not keep the ready hand");
        }
    } else if (seat.listenFinished && drawn_ != 0 && tile != drawn_) {
        return refuse(ActionError::NotAllowed, "a ready hand discards the tile it drew");
    }
    if (finishingTing) {
        seat.listenFinished = true;
        replay_.step(chair, kStepTing);
    }
    --seat.hand[idx(tile)];
    seat.river.push_back(tile);
    drawn_ = 0;
    replay_.step(chair, kStepDiscard, {tile});
    emit(kAllChairs, OutCard{chair, tile});
    openClaims(chair, tile);
    return ActionResult::accepted();
}

uint16_t Round::claimMask(uint16_t chair, uint8_t tile) const {
    const Seat& seat = seats_[chair];
    uint16_t mask = 0;
    if (setup_.rule.discardWinsAllowed() && analysis_.winKind(seat.hand, seat.melds, tile) != rules::HU_KIND_NONE) {
        mask |= ACT_CHI_HU;
    }
    if (seat.listening || tile == magic_ || !analysis_.meldAllowed(seat.melds, tile)) {
        return mask;
    }
    uint8_t held = seat.hand[idx(tile)];
    if (held == 3 && !wall_.empty()) {
        mask |= ACT_GANG;
    }
    if (held >= 2) {
        mask |= ACT_PENG;
    }
    return mask;
}

void Round::openClaims(uint16_t discarder, uint8_t tile) {
    Claim claim;
    claim.discarder = discarder;
    claim.tile = tile;
    claim.answer.fill(-1);
    claim.deadline = clock_.nowMs() + setup_.claimTimeoutMs;
    bool any = false;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        if (chair != discarder) {
            claim.offered[chair] = claimMask(chair, tile);
            any = any || claim.offered[chair] != 0;
        }
    }
    if (!any) {
        draw(static_cast<uint16_t>((discarder + 1) % kChairs), false);
        return;
    }
    phase_ = RoundPhase::Claim;
    current_ = kNoChair;
    claim_ = claim;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        if (claim.offered[chair] != 0) {
            emit(chairBit(chair), OperateNotify{discarder, claim.offered[chair], tile, chair});
        }
    }
}

void Round::resolveClaims(bool timeUp) {
    Claim& claim = *claim_;
    int best = -1;
    uint16_t bestChair = kNoChair;
    bool bestAnswered = false;
    for (int distance = 1; distance < kChairs; ++distance) {
        uint16_t chair = static_cast<uint16_t>((claim.discarder + distance) % kChairs);
        if (claim.offered[chair] == 0) {
            continue;
        }
        bool answered = claim.answer[chair] >= 0 || timeUp;
        int potential = claim.answer[chair] >= 0 ? rank(static_cast<uint16_t>(claim.answer[chair]))
                        : timeUp                 ? 0
                                                 : bestRank(claim.offered[chair]);
        if (potential > best) {
            best = potential;
            bestChair = chair;
            bestAnswered = answered;
        }
    }
    if (!bestAnswered) {
        return;  // a chair that could take priority has not answered yet
    }
    uint16_t discarder = claim.discarder;
    uint8_t tile = claim.tile;
    if (best <= 0) {
        draw(static_cast<uint16_t>((discarder + 1) % kChairs), false);
        return;
    }
    uint16_t code = static_cast<uint16_t>(claim.answer[bestChair]);
    if (code == ACT_CHI_HU) {
        seats_[discarder].river.pop_back();
        win(bestChair, discarder, tile);
    } else if (code == ACT_GANG) {
        applyKongOfDiscard(bestChair);
    } else {
        applyPeng(bestChair);
    }
}

void Round::applyPeng(uint16_t chair) {
    uint16_t discarder = claim_->discarder;
    uint8_t tile = claim_->tile;
    claim_.reset();
    Seat& seat = seats_[chair];
    seat.hand[idx(tile)] -= 2;
    seat.melds.push_back(meld(ACT_PENG, tile, true, discarder));
    seats_[discarder].river.pop_back();
    phase_ = RoundPhase::Turn;
    current_ = chair;
    drawn_ = 0;
    afterKong_ = false;
    selfPassed_ = false;
    replay_.step(chair, kStepPeng, {tile});
    emit(kAllChairs, operateResult(chair, discarder, ACT_PENG, tile));
}

void Round::applyKongOfDiscard(uint16_t chair) {
    uint16_t discarder = claim_->discarder;
    uint8_t tile = claim_->tile;
    claim_.reset();
    Seat& seat = seats_[chair];
    seat.hand[idx(tile)] -= 3;
    seat.melds.push_back(meld(ACT_GANG, tile, true, discarder));
    seats_[discarder].river.pop_back();
    kongs_.push_back(KongRecord{chair, discarder, KongKind::OfDiscard});
    replay_.step(chair, kStepKongOfDiscard, {tile});
    emit(kAllChairs, operateResult(chair, discarder, ACT_GANG, tile));
    draw(chair, true);
}

ActionResult Round::selfKong(uint16_t chair, uint8_t tile) {
    std::vector<uint8_t> open = kongTiles(chair);
    if (std::find(open.begin(), open.end(), tile) == open.end()) {
        return refuse(ActionError::NotOffered, "no kong of that tile");
    }
    Seat& seat = seats_[chair];
    auto peng = std::find_if(seat.melds.begin(), seat.melds.end(), [tile](const WeaveItem& m) {
        return m.wKindOfWeave == ACT_PENG && m.cbCenterCard == tile;
    });
    if (peng != seat.melds.end() && seat.hand[idx(tile)] >= 1) {
        --seat.hand[idx(tile)];
        peng->wKindOfWeave = ACT_GANG;
        kongs_.push_back(KongRecord{chair, chair, KongKind::Added});
        replay_.step(chair, kStepKongAdded, {tile});
    } else {
        seat.hand[idx(tile)] -= 4;
        seat.melds.push_back(meld(ACT_GANG, tile, false, chair));
        kongs_.push_back(KongRecord{chair, chair, KongKind::Concealed});
        replay_.step(chair, kStepKongConcealed, {tile});
    }
    emit(kAllChairs, operateResult(chair, chair, ACT_GANG, tile));
    draw(chair, true);
    return ActionResult::accepted();
}

ActionResult Round::operate(uint16_t chair, uint16_t code, uint8_t tile) {
    if (phase_ == RoundPhase::Claim) {
        Claim& claim = *claim_;
        if (claim.offered[chair] == 0) {
            return refuse(ActionError::NotOffered, "nothing was offered to this chair");
        }
        if (claim.answer[chair] >= 0) {
            return refuse(ActionError::AlreadyDone, "offer already answered");
        }
        if (code != 0 && (rank(code) == 0 || !(claim.offered[chair] & code))) {
            return refuse(ActionError::NotOffered, "operation not offered");
        }
        if (code != 0 && tile != claim.tile) {
            return refuse(ActionError::NotOffered, "the offer is on another tile");
        }
        claim.answer[chair] = code;
        resolveClaims(false);
        return ActionResult::accepted();
    }
    if (phase_ != RoundPhase::Turn) {
        return refuse(ActionError::WrongPhase, "no operation now");
    }
    if (chair != current_) {
        return refuse(ActionError::NotYourTurn, "another chair is to act");
    }
    Seat& seat = seats_[chair];
    switch (code) {
        case 0:
            selfPassed_ = true;
            return ActionResult::accepted();
        case ACT_CHI_HU:
            if (!(selfMask(chair, false) & ACT_CHI_HU)) {
                return refuse(ActionError::NotAllowed, "the hand does not win");
            }
            win(chair, chair, drawn_);
            return ActionResult::accepted();
        case ACT_GANG:
            return selfKong(chair, tile);
        case ACT_LISTEN:
            if (!setup_.rule.tingAllowed()) {
                return refuse(ActionError::NotAllowed, "ting is not played under these rules");
            }
            if (seat.listening) {
                return refuse(ActionError::AlreadyDone, "ting already declared");
            }
            if (analysis_.tingDiscards(seat.hand, seat.melds).empty()) {
                return refuse(ActionError::NotAllowed, "no discard leaves a ready hand");
            }
            seat.listening = true;
            emit(kAllChairs, ListenCard{chair});
            return ActionResult::accepted();
        default:
            return refuse(ActionError::BadValue, "unknown operation");
    }
}

ActionResult Round::cancelTing(uint16_t chair) {
    Seat& seat = seats_[chair];
    if (phase_ != RoundPhase::Turn || !seat.listening || seat.listenFinished) {
        return refuse(ActionError::WrongPhase, "no ting to cancel");
    }
    seat.listening = false;
    return ActionResult::accepted();
}

void Round::poll() {
    if (phase_ == RoundPhase::Claim && claim_ && clock_.nowMs() >= claim_->deadline) {
        resolveClaims(true);
    }
}

std::optional<int64_t> Round::deadlineMs() const {
    if (phase_ == RoundPhase::Claim && claim_) {
        return claim_->deadline;
    }
    return std::nullopt;
}

void Round::win(uint16_t winner, uint16_t provider, uint8_t tile) {
    Seat& seat = seats_[winner];
    bool selfDrawn = winner == provider;
    Counts without = seat.hand;
    if (selfDrawn) {
        --without[idx(tile)];
    }
    WinContext context{setup_.rule, magic_, without, seat.melds, tile, selfDrawn, afterKong_ && selfDrawn,
                       analysis_.winKind(without, seat.melds, tile)};
    ++context.hand[idx(tile)];
    WinRecord record;
    record.winner = winner;
    record.provider = provider;
    record.huKind = huKindBits(context);
    record.unit = winUnit(record.huKind);
    replay_.step(winner, kStepWin, {tile, provider});
    finish(record, tile, &without);
}

void Round::fillEndTables(GameEnd& end) const {
    end.cbMagicCard = magic_;
    end.cbFirstPao = firstPao_;
    end.cbSecondPao = secondPao_;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = seats_[chair];
        end.cbCardCount[chair] = copyTiles(tilesOf(seat.hand), end.cbCardData[chair]);
        end.cbDiscardCount[chair] = copyTiles(seat.river, end.cbDiscardCard[chair]);
        end.cbWeaveCount[chair] = static_cast<uint8_t>(std::min<size_t>(seat.melds.size(), 4));
        for (size_t m = 0; m < end.cbWeaveCount[chair]; ++m) {
            end.WeaveItemArray[chair][m] = seat.melds[m];
        }
    }
}

void Round::finish(std::optional<WinRecord> winRecord, uint8_t huCard, const Counts* winnerHand) {
    claim_.reset();
    phase_ = RoundPhase::Ended;
    current_ = kNoChair;

    ScoreInput input{setup_.rule, winRecord, kongs_, firstPao_, secondPao_};
    ScoreSheet sheet = scoreRound(input);

    GameEnd& end = outcome_.end;
    fillEndTables(end);
    if (winRecord) {
        end.wHuUser = winRecord->winner;
        end.cbHuCard = huCard;
        end.dwHuKind[winRecord->winner] = static_cast<int32_t>(winRecord->huKind);
        end.wProvideUser = winRecord->provider == winRecord->winner ? kNoChair : winRecord->provider;
        end.cbCardData[winRecord->winner] = {};
        end.cbCardCount[winRecord->winner] = copyTiles(tilesOf(*winnerHand), end.cbCardData[winRecord->winner]);
        UserTotal& stats = outcome_.stats[winRecord->winner];
        (winRecord->provider == winRecord->winner ? stats.lSelfDrawnWins : stats.lDiscardWins) += 1;
    }
    end.lExtraScore = sheet.items;
    end.lGangScore1 = sheet.gangConcealed;
    end.lGangScore2 = sheet.gangAdded;
    end.lGangScore3 = sheet.gangOfDiscard;
    end.lHuScore = sheet.hu;
    end.lFirstPaoScore = sheet.firstPao;
    end.lSecondPaoScore = sheet.secondPao;
    end.lGameScore = sheet.total;
    for (const KongRecord& kong : kongs_) {
        UserTotal& stats = outcome_.stats[kong.konger];
        (kong.kind == KongKind::Concealed ? stats.lConcealedKongs : stats.lExposedKongs) += 1;
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        outcome_.stats[chair].lTotalScore = sheet.total[chair];
    }
    replay_.final(sheet.total);
    outcome_.dealText = replay_.dealText();
    outcome_.stepText = replay_.stepText();
}

void Round::abort() {
    if (phase_ == RoundPhase::Ended) {
        return;
    }
    claim_.reset();
    phase_ = RoundPhase::Ended;
    current_ = kNoChair;
    outcome_ = RoundOutcome{};
    outcome_.aborted = true;
    fillEndTables(outcome_.end);
}

StatusChip Round::chipStatus() const {
    StatusChip status;
    status.wBankerUser = setup_.banker;
    status.cbFirstPao = firstPao_;
    status.cbSecondPao = secondPao_;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        status.cbPaoChosen[chair] = seats_[chair].paoChosen ? 1 : 0;
    }
    return status;
}

StatusPlay Round::playStatus(uint16_t viewer) const {
    StatusPlay status;
    status.wBankerUser = setup_.banker;
    status.wCurrentUser = current_;
    status.cbLeftCardCount = static_cast<uint8_t>(wall_.size());
    status.cbFirstPao = firstPao_;
    status.cbSecondPao = secondPao_;
    status.cbMagicCard = magic_;
    if (claim_) {
        status.wOutCardUser = claim_->discarder;
        status.cbOutCardData = claim_->tile;
        if (claim_->answer[viewer] < 0 && claim_->offered[viewer] != 0) {
            status.wActionMask = claim_->offered[viewer];
            status.cbActionCard = claim_->tile;
        }
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = seats_[chair];
        Counts hand = seat.hand;
        if (chair == viewer && chair == current_ && drawn_ != 0) {
            --hand[idx(drawn_)];  // the drawn tile travels apart
        }
        std::vector<uint8_t> tiles = tilesOf(hand);
        status.cbCardCount[chair] = static_cast<uint8_t>(tiles.size());
        if (chair == viewer) {
            copyTiles(tiles, status.cbCardData[chair]);
        }
        status.cbDiscardCount[chair] = copyTiles(seat.river, status.cbDiscardCard[chair]);
        if (claim_ && claim_->discarder == chair && status.cbDiscardCount[chair] > 0) {
            // the discard on show is not yet in the river
            status.cbDiscardCard[chair][--status.cbDiscardCount[chair]] = 0;
        }
        status.cbWeaveCount[chair] = static_cast<uint8_t>(std::min<size_t>(seat.melds.size(), 4));
        for (size_t m = 0; m < status.cbWeaveCount[chair]; ++m) {
            status.WeaveItemArray[chair][m] = seat.melds[m];
        }
        status.cbListenStatus[chair] = seat.listening ? 1 : 0;
        status.cbListenFinish[chair] = seat.listenFinished ? 1 : 0;
    }
    if (viewer == current_ && phase_ == RoundPhase::Turn) {
        status.cbSendCardData = drawn_;
        status.cbActionCard = drawn_;
        status.wActionMask = selfPassed_ ? 0 : selfMask(viewer, false);
    }
    return status;
}

SeatView Round::view(uint16_t chair) const {
    SeatView view;
    view.chair = chair;
    view.rule = setup_.rule;
    view.magicTile = magic_;
    const Seat& seat = seats_[chair];
    view.hand = seat.hand;
    view.melds = seat.melds;
    view.listening = seat.listening;
    view.listenFinished = seat.listenFinished;
    view.wallLeft = static_cast<uint8_t>(wall_.size());
    for (const Seat& other : seats_) {
        for (uint8_t tile : other.river) {
            ++view.visible[idx(tile)];
        }
        for (const WeaveItem& m : other.melds) {
            view.visible[idx(m.cbCenterCard)] = static_cast<uint8_t>(
                std::min(4, view.visible[idx(m.cbCenterCard)] + (m.wKindOfWeave == ACT_GANG ? 4 : 3)));
        }
    }
    for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
        view.visible[i] = static_cast<uint8_t>(std::min(4, view.visible[i] + seat.hand[i]));
    }
    switch (phase_) {
        case RoundPhase::Chip:
            view.task = seat.paoChosen ? SeatTask::None : SeatTask::ChoosePao;
            break;
        case RoundPhase::Turn:
            if (chair == current_) {
                view.task = SeatTask::Act;
                view.drawnTile = drawn_;
                view.kongTiles = kongTiles(chair);
                if (seat.listening && !seat.listenFinished) {
                    view.tingDiscards = analysis_.tingDiscards(seat.hand, seat.melds);
                }
                if (!selfPassed_) {
                    view.selfMask = selfMask(chair, !seat.listening);
                }
            }
            break;
        case RoundPhase::Claim:
            if (claim_->offered[chair] != 0 && claim_->answer[chair] < 0) {
                view.task = SeatTask::AnswerClaim;
                view.offerMask = claim_->offered[chair];
                view.offerTile = claim_->tile;
            }
            break;
        case RoundPhase::Ended:
            break;
    }
    return view;
}

}  // namespace server::game
