/*
 * Runs one round for four chairs as a state machine: an optional pao choice, then turns and claims
 * until a win, an empty wall or an abort ends it. A discard either opens a claim or passes the
 * turn on, and a settled claim becomes a win, a meld or the next draw. When a chair's time runs
 * out, poll moves for it through the same methods the players' calls use, so the same checks
 * apply. Moves are emitted to the chairs and written to the replay as they happen. The end of the
 * round gathers scores, hands and replay texts into outcome_.
 */
#include "server/game/Round.h"

#include <algorithm>

#include "server/game/HandTypes.h"

namespace server::game {

namespace {

using rules::ACT_CHI_HU;
using rules::ACT_GANG;
using rules::ACT_LISTEN;
using rules::ACT_PENG;

// The banker's extra tile stands in for a first draw, so the round opens with the banker's
// discard.
constexpr size_t kDealerTiles = 14;
constexpr size_t kHandTiles = 13;

uint8_t idx(uint8_t tile) { return rules::tiles::toIndex(tile); }

// Lists the tiles in index order, a count of 3 giving three equal tiles. The order of drawing is
// lost, which is why the drawn tile is sent in a field of its own.
std::vector<uint8_t> tilesOf(const Counts& counts) {
    std::vector<uint8_t> tiles;
    for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
        for (uint8_t n = 0; n < counts[i]; ++n) {
            tiles.push_back(rules::tiles::toValue(i));
        }
    }
    return tiles;
}

// Copies at most N tiles and returns how many. Slots past that number keep their old content, so a
// row that is filled a second time has to be cleared first.
template <size_t N>
uint8_t copyTiles(const std::vector<uint8_t>& tiles, std::array<uint8_t, N>& row) {
    size_t n = std::min(tiles.size(), N);
    std::copy_n(tiles.begin(), n, row.begin());
    return static_cast<uint8_t>(n);
}

// Takes a single code, not a mask: a pass, an unknown code or two bits together all give 0.
// operate relies on this to turn away answers that are not exactly one claim.
int rank(uint16_t code) {
    switch (code) {
        case ACT_CHI_HU: return 3;
        case ACT_GANG: return 2;
        case ACT_PENG: return 1;
        default: return 0;
    }
}

// The mask counterpart of rank: an offer of kong and peng together counts as 2, the most that
// chair could still claim.
int bestRank(uint16_t mask) {
    if (mask & ACT_CHI_HU) return 3;
    if (mask & ACT_GANG) return 2;
    if (mask & ACT_PENG) return 1;
    return 0;
}

// The provider is the chair the tile came from; for a concealed kong that is the owner itself.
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

// The setup argument has been moved from after the first initialiser, so the others read setup_,
// which must therefore be declared before analysis_ and wall_. The analysis starts without a wild
// tile and is rebuilt in deal once that tile is known.
Round::Round(RoundSetup setup, const GameClock& clock, GameRandom& random, Events& out)
    : setup_(std::move(setup)),
      clock_(clock),
      random_(random),
      out_(out),
      analysis_(setup_.rule, 0),
      wall_(setup_.wall.begin(), setup_.wall.end()) {}

// With a pao stage the deal waits until choosePao has an answer from every chair; otherwise the
// tiles are dealt within this call.
void Round::start() {
    away_ = setup_.away;
    trustee_ = setup_.trustee;
    if (setup_.rule.hasPaoStage()) {
        phase_ = RoundPhase::Chip;
        taskSince_ = clock_.nowMs();
        emit(kAllChairs, ChipBegin{setup_.banker});
        return;
    }
    deal();
}

// Gives the chair a fresh clock and a fresh set of offers. drawn_ and afterKong_ are left alone,
// so each caller must set them afterwards to suit how the turn came about.
void Round::startTurn(uint16_t chair) {
    phase_ = RoundPhase::Turn;
    current_ = chair;
    selfPassed_ = false;
    taskSince_ = clock_.nowMs();
}

// The wall must not be empty, as front and pop_front on an empty container are undefined. draw
// tests for that; deal relies on a wall of at least 14 + 3 * 13 = 53 tiles, or 54 with a wild
// tile.
uint8_t Round::takeFromWall() {
    uint8_t tile = wall_.front();
    wall_.pop_front();
    return tile;
}

// A choice is final: a second one is refused even if it is the same. Both values are checked
// before anything is stored, so a refused call leaves the seat able to choose again.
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
    // The last chair to choose sets off the deal, so its own result goes out before the game
    // start.
    if (std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.paoChosen; })) {
        deal();
    }
    return ActionResult::accepted();
}

// Hands are dealt whole, one chair after another from the banker on: with banker 2, the first 14
// tiles go to chair 2 and the next 13 each to chairs 3, 0 and 1. The replay gets its deal records
// here in the order its text requires.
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
        // Must come before the first selfMask below, since the win and kong tests depend on the
        // wild tile.
        analysis_ = HandAnalysis(setup_.rule, magic_);
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        for (uint8_t tile : dealt[chair]) {
            ++seats_[chair].hand[idx(tile)];
        }
        // A copy is sorted because the banker's last dealt tile is still needed from the unsorted
        // list.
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
    startTurn(setup_.banker);
    // Treating the fourteenth tile as drawn lets the banker win on the dealt hand through the same
    // test as any later draw.
    drawn_ = dealt[setup_.banker].back();
    afterKong_ = false;

    // Rolled once outside the loop, so that all chairs are told the same dice.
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
        // Each chair gets a message of its own, because it holds that chair's hand and, for the
        // banker, the offers.
        emit(chairBit(chair), start);
    }
}

// Starts the chair's next turn with a tile from the wall, or ends the round without a winner when
// the wall is empty. The claim is dropped first because this is also how a claim ends when
// everybody passes.
void Round::draw(uint16_t chair, bool afterKong) {
    claim_.reset();
    if (wall_.empty()) {
        finish({}, 0);
        return;
    }
    uint8_t tile = takeFromWall();
    ++seats_[chair].hand[idx(tile)];
    startTurn(chair);
    drawn_ = tile;
    afterKong_ = afterKong;
    replay_.step(chair, kStepDraw, {tile});
    // Needs the tile already in the hand and drawn_ set, since selfMask takes drawn_ out of the
    // hand again to test the win.
    uint16_t mask = selfMask(chair, false);
    for (uint16_t seat = 0; seat < kChairs; ++seat) {
        SendCard send;
        send.wCurrentUser = chair;
        // The other chairs learn who drew, but neither the tile nor what it allows.
        if (seat == chair) {
            send.cbCardData = tile;
            send.wActionMask = mask;
        }
        emit(chairBit(seat), send);
    }
}

// The tiles the chair may make a kong of in its own turn. Both the offer in selfMask and the check
// in selfKong use this list, so whatever is offered is also accepted.
std::vector<uint8_t> Round::kongTiles(uint16_t chair) const {
    const Seat& seat = seats_[chair];
    std::vector<uint8_t> tiles;
    if (wall_.empty() || (seat.listening && !seat.listenFinished)) {
        // A kong needs a replacement tile; none is made between declaring a ting and its discard
        // (the kong could leave no discard that keeps the hand ready).
        return tiles;
    }
    for (const KongChoice& choice : analysis_.kongChoices(seat.hand, seat.melds, seat.listening)) {
        tiles.push_back(choice.tile);
    }
    return tiles;
}

// What the chair may do in its own turn besides discarding. The ting bit is added only on request:
// view asks for it, while the messages and states built for clients do not.
uint16_t Round::selfMask(uint16_t chair, bool withTing) const {
    const Seat& seat = seats_[chair];
    uint16_t mask = 0;
    // After a peng drawn_ is 0, so no win is offered until the chair draws again.
    if (drawn_ != 0) {
        // winKind takes the winning tile apart from the hand, so the drawn tile is taken out of a
        // copy: 14 tiles become 13 plus the tile tested.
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

// Checks everything before changing anything, so a refused discard leaves the turn as it was. The
// discard is also what completes a declared ting.
ActionResult Round::discard(uint16_t chair, uint8_t tile) {
    if (phase_ != RoundPhase::Turn) {
        return refuse(ActionError::WrongPhase, "no discard now");
    }
    if (chair != current_) {
        return refuse(ActionError::NotYourTurn, "another chair is to discard");
    }
    Seat& seat = seats_[chair];
    // Validity is tested first so that an arbitrary value from a client is never turned into an
    // index.
    if (!rules::tiles::isValid(tile) || seat.hand[idx(tile)] == 0) {
        return refuse(ActionError::TileNotInHand, "tile not in hand");
    }
    // True only between declaring ting and the discard that goes with it. That one discard may be
    // any tile that keeps the hand ready; later ones are bound to the drawn tile.
    bool finishingTing = seat.listening && !seat.listenFinished;
    if (finishingTing) {
        std::vector<uint8_t> allowed = analysis_.tingDiscards(seat.hand, seat.melds);
        if (std::find(allowed.begin(), allowed.end(), tile) == allowed.end()) {
            return refuse(ActionError::NotAllowed, "that discard does not keep the ready hand");
        }
    } else if (seat.listenFinished && drawn_ != 0 && tile != drawn_) {
        return refuse(ActionError::NotAllowed, "a ready hand discards the tile it drew");
    }
    // The ting step has to precede the discard step, as the discard is the one that seals the
    // ting.
    if (finishingTing) {
        seat.listenFinished = true;
        replay_.step(chair, kStepTing);
    }
    --seat.hand[idx(tile)];
    // The tile enters the river before anyone is asked about it; whoever claims it takes it off
    // the end again.
    seat.river.push_back(tile);
    drawn_ = 0;
    replay_.step(chair, kStepDiscard, {tile});
    emit(kAllChairs, OutCard{chair, tile});
    // Comes last because it may draw for the next chair or even end the round, after which the
    // state no longer belongs to this turn.
    openClaims(chair, tile);
    return ActionResult::accepted();
}

// What a chair may do with another chair's discard. The win is tested before the early return, so
// a chair in ting can still win on the tile though it may no longer take it for a meld.
uint16_t Round::claimMask(uint16_t chair, uint8_t tile) const {
    const Seat& seat = seats_[chair];
    uint16_t mask = 0;
    if (setup_.rule.discardWinsAllowed() && analysis_.winKind(seat.hand, seat.melds, tile) != rules::HU_KIND_NONE) {
        mask |= ACT_CHI_HU;
    }
    if (seat.listening || tile == magic_ || !analysis_.meldAllowed(seat.melds, tile)) {
        return mask;
    }
    // Three held tiles give both kong and peng, two give peng alone. With an empty wall three held
    // tiles give only the peng, because the kong could not be followed by a replacement tile.
    uint8_t held = seat.hand[idx(tile)];
    if (held == 3 && !wall_.empty()) {
        mask |= ACT_GANG;
    }
    if (held >= 2) {
        mask |= ACT_PENG;
    }
    return mask;
}

// Collects the offers on a discard. If no chair can use the tile, the turn passes at once to the
// chair after the discarder.
void Round::openClaims(uint16_t discarder, uint8_t tile) {
    std::array<uint16_t, 4> offered{};
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        if (chair != discarder) {
            offered[chair] = claimMask(chair, tile);
        }
    }
    if (!openClaim(ClaimKind::Discard, discarder, tile, offered)) {
        draw(static_cast<uint16_t>((discarder + 1) % kChairs), false);
    }
}

// The chairs that may win on a tile being added to a peng. Only the win is offered, so a robbed
// kong never leads to a peng or kong by someone else.
std::array<uint16_t, 4> Round::robOffers(uint16_t konger, uint8_t tile) const {
    std::array<uint16_t, 4> offered{};
    if (!setup_.rule.discardWinsAllowed()) {
        return offered;  // taking another chair's tile is a win on a discard
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = seats_[chair];
        if (chair != konger && analysis_.winKind(seat.hand, seat.melds, tile) != rules::HU_KIND_NONE) {
            offered[chair] = ACT_CHI_HU;
        }
    }
    return offered;
}

// Returns false and changes nothing when no chair has an offer; the caller then has to carry the
// game on itself. On true the round waits in the Claim phase until resolveClaims settles it.
bool Round::openClaim(ClaimKind kind, uint16_t provider, uint8_t tile, const std::array<uint16_t, 4>& offered) {
    if (std::all_of(offered.begin(), offered.end(), [](uint16_t mask) { return mask == 0; })) {
        return false;
    }
    Claim claim;
    claim.kind = kind;
    claim.provider = provider;
    claim.tile = tile;
    claim.offered = offered;
    // -1 means not answered yet, which keeps it apart from 0, a pass.
    claim.answer.fill(-1);
    claim.opened = clock_.nowMs();
    claim.deadline = claim.opened + setup_.claimTimeoutMs;
    phase_ = RoundPhase::Claim;
    // Nobody has the turn while a claim is open, so tests against current_ match no chair.
    current_ = kNoChair;
    claim_ = claim;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        if (offered[chair] != 0) {
            // The target is the chair whose tile the offer is on: the client reads a target equal to
            // its own chair as an offer on its own tiles.
            emit(chairBit(chair), OperateNotify{provider, offered[chair], tile, provider});
        }
    }
    return true;
}

// Settles the claim as soon as no open answer can change the result, and otherwise returns with
// the claim untouched. Example: chair 1 answers peng while chair 3 may still win. pending is 3, so
// the peng waits. If chair 3 passes, pending falls to 0, best is 1 and the peng is made. With
// timeUp set, open answers count as passes and nothing is left to wait for.
void Round::resolveClaims(bool timeUp) {
    Claim& claim = *claim_;
    std::vector<uint16_t> winners;  // nearest to the provider first
    int best = 0;
    uint16_t bestChair = kNoChair;
    int pending = 0;  // the best an unanswered chair could still claim
    // Goes round the table from the provider: with provider 2 the order is 3, 0, 1. This puts the
    // winners in order of distance, and win treats the first of them as the main one.
    for (int distance = 1; distance < kChairs; ++distance) {
        uint16_t chair = static_cast<uint16_t>((claim.provider + distance) % kChairs);
        if (claim.offered[chair] == 0) {
            continue;
        }
        int answer = claim.answer[chair] < 0 && timeUp ? 0 : claim.answer[chair];
        if (answer < 0) {
            pending = std::max(pending, bestRank(claim.offered[chair]));
        } else if (answer == ACT_CHI_HU) {
            winners.push_back(chair);
        } else if (rank(static_cast<uint16_t>(answer)) > best) {
            // Only a strictly higher rank replaces the choice, so between equals the nearer chair
            // would keep it.
            best = rank(static_cast<uint16_t>(answer));
            bestChair = chair;
        }
    }
    // Every chair that claims the win on the tile wins, so a win waits for all who may claim it;
    // a kong or a peng waits only for the chairs that could outrank it.
    if (pending == rank(ACT_CHI_HU) || (winners.empty() && pending > best)) {
        return;
    }
    // Copied because the calls below clear claim_, and the reference claim is not valid after
    // that.
    const uint16_t provider = claim.provider;
    const uint8_t tile = claim.tile;
    const ClaimKind kind = claim.kind;
    if (!winners.empty()) {
        if (kind == ClaimKind::Discard) {
            // The winning tile belongs to the winner, so it must not also appear among the
            // discards at the end.
            seats_[provider].river.pop_back();
        } else {
            // The replay has no step of its own for a robbed kong: the tile leaves the konger's hand
            // as if played out, and the win takes it from there.
            replay_.step(provider, kStepDiscard, {tile});
        }
        win(winners, provider, tile);
    } else if (kind == ClaimKind::RobbedKong) {
        // The only offer on such a tile is the win, so without winners everyone has passed and the
        // kong goes through.
        claim_.reset();
        completeAddedKong(provider, tile);
    } else if (best == 0) {
        draw(static_cast<uint16_t>((provider + 1) % kChairs), false);
    } else if (claim.answer[bestChair] == ACT_GANG) {
        applyKongOfDiscard(bestChair);
    } else {
        applyPeng(bestChair);
    }
}

// Two tiles from the hand join the claimed one. The chair then has a turn without a draw and must
// discard, which brings the hand back to its normal size.
void Round::applyPeng(uint16_t chair) {
    // Provider and tile are read before the reset, which destroys the claim they come from.
    uint16_t discarder = claim_->provider;
    uint8_t tile = claim_->tile;
    claim_.reset();
    Seat& seat = seats_[chair];
    seat.hand[idx(tile)] -= 2;
    seat.melds.push_back(meld(ACT_PENG, tile, true, discarder));
    // The claimed tile is the last one in the discarder's river, as nothing is discarded while a
    // claim is open.
    seats_[discarder].river.pop_back();
    startTurn(chair);
    // No tile was drawn: this rules out a self-drawn win in this turn and leaves the discard free.
    drawn_ = 0;
    afterKong_ = false;
    replay_.step(chair, kStepPeng, {tile});
    emit(kAllChairs, operateResult(chair, discarder, ACT_PENG, tile));
    // The claimer's own turn: a kong of tiles it holds may be made before the discard.
    std::vector<uint8_t> kongs = kongTiles(chair);
    if (!kongs.empty()) {
        emit(chairBit(chair), OperateNotify{chair, ACT_GANG, kongs.front(), chair});
    }
}

// Three tiles from the hand join the claimed one. The wall still holds the replacement tile,
// because claimMask offers the kong only then and nothing is drawn during the claim.
void Round::applyKongOfDiscard(uint16_t chair) {
    uint16_t discarder = claim_->provider;
    uint8_t tile = claim_->tile;
    claim_.reset();
    Seat& seat = seats_[chair];
    seat.hand[idx(tile)] -= 3;
    seat.melds.push_back(meld(ACT_GANG, tile, true, discarder));
    seats_[discarder].river.pop_back();
    // The discarder is kept with the kong, so that scoring can tell who gave the tile.
    kongs_.push_back(KongRecord{chair, discarder, KongKind::OfDiscard});
    replay_.step(chair, kStepKongOfDiscard, {tile});
    emit(kAllChairs, operateResult(chair, discarder, ACT_GANG, tile));
    draw(chair, true);
}

// Makes a kong in the chair's own turn, either by adding the fourth tile to a peng or from four
// concealed tiles. The list from kongTiles guards the subtractions below, which would wrap round
// on tiles the hand does not hold.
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
        // The tile leaves the hand before the others are asked. If it is robbed, the konger is
        // left with the plain peng and without the tile; if not, completeAddedKong only has to
        // change the meld.
        --seat.hand[idx(tile)];
        // A chair that wins on the added tile may rob the kong before it completes.
        if (!openClaim(ClaimKind::RobbedKong, chair, tile, robOffers(chair, tile))) {
            completeAddedKong(chair, tile);
        }
        return ActionResult::accepted();
    }
    seat.hand[idx(tile)] -= 4;
    seat.melds.push_back(meld(ACT_GANG, tile, false, chair));
    kongs_.push_back(KongRecord{chair, chair, KongKind::Concealed});
    replay_.step(chair, kStepKongConcealed, {tile});
    emit(kAllChairs, operateResult(chair, chair, ACT_GANG, tile));
    draw(chair, true);
    return ActionResult::accepted();
}

// Finishes an added kong that nobody robbed. The peng must exist, which selfKong has checked. It
// is changed in place, so it keeps its position, its provider and its open marks.
void Round::completeAddedKong(uint16_t chair, uint8_t tile) {
    Seat& seat = seats_[chair];
    auto peng = std::find_if(seat.melds.begin(), seat.melds.end(), [tile](const WeaveItem& m) {
        return m.wKindOfWeave == ACT_PENG && m.cbCenterCard == tile;
    });
    peng->wKindOfWeave = ACT_GANG;
    kongs_.push_back(KongRecord{chair, chair, KongKind::Added});
    replay_.step(chair, kStepKongAdded, {tile});
    emit(kAllChairs, operateResult(chair, chair, ACT_GANG, tile));
    draw(chair, true);
}

// Handles both answers to an offer and actions in the chair's own turn, depending on the phase.
// Code 0 is a pass in either case.
ActionResult Round::operate(uint16_t chair, uint16_t code, uint8_t tile) {
    if (phase_ == RoundPhase::Claim) {
        Claim& claim = *claim_;
        if (claim.offered[chair] == 0) {
            return refuse(ActionError::NotOffered, "nothing was offered to this chair");
        }
        if (claim.answer[chair] >= 0) {
            return refuse(ActionError::AlreadyDone, "offer already answered");
        }
        // A pass is always valid here; any other code must be exactly one claim and among those
        // offered to this chair.
        if (code != 0 && (rank(code) == 0 || !(claim.offered[chair] & code))) {
            return refuse(ActionError::NotOffered, "operation not offered");
        }
        // Stops an answer meant for an earlier offer from being applied to the present one.
        if (code != 0 && tile != claim.tile) {
            return refuse(ActionError::NotOffered, "the offer is on another tile");
        }
        claim.answer[chair] = code;
        // May settle the claim and clear it, so claim must not be used after this call.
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
            // Only stops the offers from being shown again; the chair still has to discard and its
            // clock runs on.
            selfPassed_ = true;
            return ActionResult::accepted();
        case ACT_CHI_HU:
            // The win is worked out afresh and the tile argument is ignored. A set win bit also
            // implies that drawn_ is not 0, so win gets a real tile.
            if (!(selfMask(chair, false) & ACT_CHI_HU)) {
                return refuse(ActionError::NotAllowed, "the hand does not win");
            }
            win({chair}, chair, drawn_);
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
            // Ting is only half done at this point: listenFinished follows with the discard, and
            // until then cancelTing can take the declaration back.
            seat.listening = true;
            emit(kAllChairs, ListenCard{chair});
            return ActionResult::accepted();
        default:
            return refuse(ActionError::BadValue, "unknown operation");
    }
}

// Possible only until the discard, since after that the others have seen a ready hand and may have
// acted on it.
ActionResult Round::cancelTing(uint16_t chair) {
    Seat& seat = seats_[chair];
    if (phase_ != RoundPhase::Turn || !seat.listening || seat.listenFinished) {
        return refuse(ActionError::WrongPhase, "no ting to cancel");
    }
    seat.listening = false;
    return ActionResult::accepted();
}

// Leaving does not hand the seat over at once: the chair becomes a trustee only when its time next
// runs out, which gives a short break no effect. Coming back ends the trusteeship immediately.
void Round::setAway(uint16_t chair, bool away) {
    if (chair >= kChairs || away_[chair] == away) {
        return;
    }
    away_[chair] = away;
    if (!away) {
        trustee_[chair] = false;
        if (phase_ == RoundPhase::Turn && chair == current_) {
            taskSince_ = clock_.nowMs();  // the returning player gets the whole time for this turn
        }
    }
}

bool Round::anyonePresent() const {
    return std::any_of(away_.begin(), away_.end(), [](bool away) { return !away; });
}

// An empty result means that no time limit applies, not that the time is up.
std::optional<int64_t> Round::taskDeadline(uint16_t chair, int64_t since) const {
    if (!anyonePresent()) {
        return std::nullopt;  // nobody is left to play for: the table waits for someone to return
    }
    return taskRunsOutAt(since, trustee_[chair], setup_.turnTimeoutMs);
}

// A player who is present but too slow is played for this once and has the full time again for the
// next task.
void Round::ranOut(uint16_t chair) {
    if (away_[chair]) {
        trustee_[chair] = true;  // from now on played for at once, until the player returns
    }
}

// Picks the tile to play for a chair whose time is up; the choice must pass the checks in discard.
// A ting in progress comes first, then the drawn tile, then the highest tile that is not wild, as
// after a peng. Returns 0 only for an empty hand.
uint8_t Round::discardFor(uint16_t chair) const {
    const Seat& seat = seats_[chair];
    if (seat.listening && !seat.listenFinished) {
        std::vector<uint8_t> allowed = analysis_.tingDiscards(seat.hand, seat.melds);
        // The drawn tile is preferred here too, as long as playing it keeps the hand ready.
        if (std::find(allowed.begin(), allowed.end(), drawn_) != allowed.end()) {
            return drawn_;
        }
        if (!allowed.empty()) {
            return allowed.front();
        }
    }
    if (drawn_ != 0 && seat.hand[idx(drawn_)] > 0) {
        return drawn_;
    }
    uint8_t fallback = 0;
    // A signed index, because the loop ends by going below 0.
    for (int i = rules::MAX_CARD_KIND - 1; i >= 0; --i) {
        if (seat.hand[static_cast<size_t>(i)] == 0) {
            continue;
        }
        uint8_t tile = rules::tiles::toValue(static_cast<uint8_t>(i));
        if (tile != magic_) {
            return tile;
        }
        // Used only if the hand holds nothing but wild tiles.
        fallback = tile;
    }
    return fallback;
}

// Makes at most one move that is due and reports whether it did. Each move can change phase, turn
// and claim, so the caller starts again from here instead of looping over old state.
bool Round::pollOnce(int64_t now) {
    auto due = [&](uint16_t chair, int64_t since) {
        std::optional<int64_t> at = taskDeadline(chair, since);
        return at && now >= *at;
    };
    switch (phase_) {
        case RoundPhase::Chip:
            for (uint16_t chair = 0; chair < kChairs; ++chair) {
                if (!seats_[chair].paoChosen && due(chair, taskSince_)) {
                    ranOut(chair);
                    // The chair gets the lowest choice, 0 for both. If this was the last open
                    // choice, the deal follows within the call.
                    return choosePao(chair, 0, 0).ok();
                }
            }
            return false;
        case RoundPhase::Turn: {
            if (!due(current_, taskSince_)) {
                return false;
            }
            uint16_t chair = current_;
            ranOut(chair);
            return discard(chair, discardFor(chair)).ok();
        }
        case RoundPhase::Claim: {
            Claim& claim = *claim_;
            // Unlike the other tasks, a claim runs out even when nobody is present; the table then
            // comes to rest at the next turn.
            if (now >= claim.deadline) {
                for (uint16_t chair = 0; chair < kChairs; ++chair) {
                    if (claim.offered[chair] != 0 && claim.answer[chair] < 0) {
                        ranOut(chair);
                    }
                }
                resolveClaims(true);
                return true;
            }
            for (uint16_t chair = 0; chair < kChairs; ++chair) {
                // A trustee passes without waiting for the deadline, so that it does not hold up
                // the others.
                if (claim.offered[chair] != 0 && claim.answer[chair] < 0 && anyonePresent() && trustee_[chair]) {
                    claim.answer[chair] = 0;
                    resolveClaims(false);
                    // Returns after one answer, as resolveClaims may have cleared the claim this
                    // loop reads.
                    return true;
                }
            }
            return false;
        }
        case RoundPhase::Ended:
            return false;
    }
    return false;
}

// Plays everything that is due at one moment and stops at the first pass that finds nothing to do.
void Round::poll() {
    const int64_t now = clock_.nowMs();
    // Bounded: trustee chairs can play many moves in a row, a whole round at most.
    for (int moves = 0; moves < 1000 && pollOnce(now); ++moves) {
    }
}

// The time at which poll next has something to do, or nothing if the round has ended or waits for
// a player to return. It follows the same conditions as pollOnce; a change to one needs the same
// change in the other, or poll is called too late or in vain.
std::optional<int64_t> Round::deadlineMs() const {
    std::optional<int64_t> next;
    auto consider = [&next](std::optional<int64_t> at) { keepEarliest(next, at); };
    switch (phase_) {
        case RoundPhase::Chip:
            for (uint16_t chair = 0; chair < kChairs; ++chair) {
                if (!seats_[chair].paoChosen) {
                    consider(taskDeadline(chair, taskSince_));
                }
            }
            break;
        case RoundPhase::Turn:
            consider(taskDeadline(current_, taskSince_));
            break;
        case RoundPhase::Claim:
            consider(claim_->deadline);
            for (uint16_t chair = 0; chair < kChairs; ++chair) {
                if (claim_->offered[chair] != 0 && claim_->answer[chair] < 0 && trustee_[chair] && anyonePresent()) {
                    // The opening time already lies in the past, which makes the trustee's pass
                    // due at once.
                    consider(claim_->opened);
                }
            }
            break;
        case RoundPhase::Ended:
            break;
    }
    return next;
}

// Ends the round for one or more winners on the same tile. The list must not be empty and its
// first entry leads the replay step: chairs 1 and 2 winning on a tile of chair 0 are written as a
// step of chair 1 with the values tile, 0, 2.
void Round::win(const std::vector<uint16_t>& winners, uint16_t provider, uint8_t tile) {
    std::vector<Winner> wins;
    std::vector<unsigned> values{tile, provider};
    for (uint16_t chair : winners) {
        const Seat& seat = seats_[chair];
        bool selfDrawn = chair == provider;
        // A self-drawn tile is part of the hand, a claimed one is not. Taking it out in the first
        // case gives the same starting point for both.
        Counts without = seat.hand;
        if (selfDrawn) {
            --without[idx(tile)];
        }
        // afterKong_ still describes the last draw when another chair wins on a discard, hence the
        // extra test for selfDrawn.
        WinContext context{setup_.rule, magic_, without, seat.melds, tile, selfDrawn, afterKong_ && selfDrawn,
                           analysis_.winKind(without, seat.melds, tile)};
        // Added back only now, because winKind wants the hand without the winning tile and
        // WinContext wants it included.
        ++context.hand[idx(tile)];
        Winner winner;
        winner.record.winner = chair;
        winner.record.provider = provider;
        winner.record.huKind = huKindBits(context);
        winner.record.unit = winUnit(winner.record.huKind);
        // Shown without the winning tile, which the result carries separately in cbHuCard.
        winner.shownHand = without;
        wins.push_back(winner);
        if (chair != winners.front()) {
            values.push_back(chair);  // further winners on the same tile
        }
    }
    replay_.step(winners.front(), kStepWin, values);
    finish(wins, tile);
}

// The part of the result that does not depend on a winner, shared by finish and abort. Hands are
// taken as they stand, so finish has to replace those of the winners.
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

// Scores the round and fills outcome_. An empty winner list is a drawn round: the winner fields
// keep their defaults, but the kongs are still passed to scoreRound.
void Round::finish(const std::vector<Winner>& winners, uint8_t huCard) {
    claim_.reset();
    phase_ = RoundPhase::Ended;
    current_ = kNoChair;

    ScoreInput input{setup_.rule, {}, kongs_, firstPao_, secondPao_};
    for (const Winner& winner : winners) {
        input.wins.push_back(winner.record);
    }
    ScoreSheet sheet = scoreRound(input);

    GameEnd& end = outcome_.end;
    fillEndTables(end);
    if (!winners.empty()) {
        const WinRecord& first = winners.front().record;
        // The result has room for one main winner; any others can be told only by their entries in
        // dwHuKind.
        end.wHuUser = first.winner;
        end.cbHuCard = huCard;
        // kNoChair marks a self-drawn win, since no other chair gave the tile.
        end.wProvideUser = first.provider == first.winner ? kNoChair : first.provider;
    }
    for (const Winner& winner : winners) {
        const uint16_t chair = winner.record.winner;
        end.dwHuKind[chair] = static_cast<int32_t>(winner.record.huKind);
        // Cleared because a self-drawn hand was first written with 14 tiles and is now 13; the old
        // last tile would otherwise remain.
        end.cbCardData[chair] = {};
        end.cbCardCount[chair] = copyTiles(tilesOf(winner.shownHand), end.cbCardData[chair]);
        UserTotal& stats = outcome_.stats[chair];
        (winner.record.provider == chair ? stats.lSelfDrawnWins : stats.lDiscardWins) += 1;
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
        // Counted for the konger. Kongs of a discard and added kongs both count as exposed.
        UserTotal& stats = outcome_.stats[kong.konger];
        (kong.kind == KongKind::Concealed ? stats.lConcealedKongs : stats.lExposedKongs) += 1;
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        outcome_.stats[chair].lTotalScore = sheet.total[chair];
    }
    // Has to come before the texts are copied, or the step text would lack its closing score
    // record.
    replay_.final(sheet.total);
    outcome_.dealText = replay_.dealText();
    outcome_.stepText = replay_.stepText();
}

// Ends the round without scoring. A round that is already over keeps its outcome, so a late abort
// cannot wipe out a result.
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
        // Needed because a choice of 0 looks the same in the pao tables as no choice.
        status.cbPaoChosen[chair] = seats_[chair].paoChosen ? 1 : 0;
    }
    return status;
}

// A snapshot from which one chair can rebuild its table, for example after returning. It shows the
// tiles of the viewer's hand only; for the others just the number. The viewer must be a valid
// chair, as it is used as an index.
StatusPlay Round::playStatus(uint16_t viewer) const {
    StatusPlay status;
    status.wBankerUser = setup_.banker;
    status.wCurrentUser = current_;
    status.cbLeftCardCount = static_cast<uint8_t>(wall_.size());
    status.cbFirstPao = firstPao_;
    status.cbSecondPao = secondPao_;
    status.cbMagicCard = magic_;
    if (claim_) {
        status.wOutCardUser = claim_->provider;  // a robbed kong's tile is on show the same way
        status.cbOutCardData = claim_->tile;
        // The offer is repeated only while it is unanswered, so an answered one does not come up
        // again.
        if (claim_->answer[viewer] < 0 && claim_->offered[viewer] != 0) {
            status.wActionMask = claim_->offered[viewer];
            status.cbActionCard = claim_->tile;
        }
    }
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = seats_[chair];
        Counts hand = seat.hand;
        // With 14 tiles the viewer gets 13 here and the last in cbSendCardData. Other viewers see
        // a count of 14.
        if (chair == viewer && chair == current_ && drawn_ != 0) {
            --hand[idx(drawn_)];  // the drawn tile travels apart
        }
        std::vector<uint8_t> tiles = tilesOf(hand);
        status.cbCardCount[chair] = static_cast<uint8_t>(tiles.size());
        if (chair == viewer) {
            copyTiles(tiles, status.cbCardData[chair]);
        }
        status.cbDiscardCount[chair] = copyTiles(seat.river, status.cbDiscardCard[chair]);
        // A count of 5 becomes 4 and slot 4 is emptied, so the tile is not shown both in the river
        // and as the open discard.
        if (claim_ && claim_->kind == ClaimKind::Discard && claim_->provider == chair &&
            status.cbDiscardCount[chair] > 0) {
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
        // After a pass the mask stays empty for the rest of the turn, as in view.
        status.wActionMask = selfPassed_ ? 0 : selfMask(viewer, false);
        std::vector<uint8_t> kongs = kongTiles(viewer);
        if (drawn_ == 0 && (status.wActionMask & ACT_GANG) && !kongs.empty()) {
            status.cbActionCard = kongs.front();  // a kong offered after a peng
        }
    }
    return status;
}

// Everything a chair may know and do at this moment, including what it can see of the tiles. As in
// playStatus, the other hands are left out.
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
    // Counts the copies of each tile this chair can account for: rivers and melds of all chairs,
    // then its own hand. One in a river, a peng of the same tile elsewhere and none held give 1 +
    // 3 = 4, so no copy is left to hope for.
    for (const Seat& other : seats_) {
        for (uint8_t tile : other.river) {
            ++view.visible[idx(tile)];
        }
        for (const WeaveItem& m : other.melds) {
            // Capped at 4, the number of copies of a tile, since a tile under claim may be counted
            // twice.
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
                // Set only for the chair whose turn it is, so another chair's drawn tile does not
                // leak through its view.
                view.drawnTile = drawn_;
                view.kongTiles = kongTiles(chair);
                if (seat.listening && !seat.listenFinished) {
                    view.tingDiscards = analysis_.tingDiscards(seat.hand, seat.melds);
                }
                if (!selfPassed_) {
                    // Ting is asked for only while it has not been declared.
                    view.selfMask = selfMask(chair, !seat.listening);
                }
            }
            break;
        case RoundPhase::Claim:
            // A chair that has answered has no task, even though the claim may still wait for
            // others.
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
