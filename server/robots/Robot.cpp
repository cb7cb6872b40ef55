/*
 * Turns one chair's SeatView into a RobotAction and carries that action out at the table. decide()
 * switches on the view's task, passing a turn to act() and a claim to answerClaim(); act() falls
 * back on chooseDiscard() when it has no win, kong or ting declaration to make. The discard is
 * picked by live waits while the hand can be made ready, and otherwise by a score for each tile.
 * Random numbers are drawn for the pao values alone, so the other answers follow from the view.
 */
#include "server/robots/Robot.h"

#include <algorithm>

#include "server/game/HandAnalysis.h"
#include "server/game/Table.h"

namespace server::robots {

namespace {

using game::Counts;
using game::SeatTask;
using game::SeatView;
using rules::ACT_CHI_HU;
using rules::ACT_GANG;
using rules::ACT_LISTEN;
using rules::ACT_PENG;

// How much a tile does for the rest of the hand: pairs and triplets, neighbours and gaps in its
// suit. Isolated honours and terminals score lowest.
int usefulness(const Counts& hand, uint8_t index) {
    // A pair adds 6, a triplet 12 and four of a kind 18, while a single copy adds nothing.
    // Neighbours can add at most 8, so they raise a lone tile above a bare pair only when nearly
    // all are held.
    int score = hand[index] >= 2 ? 6 * (hand[index] - 1) : 0;
    if (index < 27) {
        int rank = index % 9;
        // Indices below 27 form three suits of nine. The rank check keeps a suit's ends from
        // reaching into the next suit: index 9 has rank 0, so offset -1 counts as not held even
        // when index 8 is in the hand.
        auto held = [&](int offset) {
            int r = rank + offset;
            return r >= 0 && r <= 8 && hand[static_cast<size_t>(index + offset)] > 0;
        };
        // A lone tile of rank 4 with ranks 2 and 5 held gets 1 for the gap, 3 for the neighbour
        // and 1 below for not being a terminal, 5 in all.
        score += (held(-1) ? 3 : 0) + (held(1) ? 3 : 0) + (held(-2) ? 1 : 0) + (held(2) ? 1 : 0);
        score += (rank == 0 || rank == 8) ? 0 : 1;
    }
    return score;
}

// Live copies of the tiles a ready hand waits on.
int liveWaits(const SeatView& view, const Counts& hand13) {
    game::HandAnalysis analysis(view.rule, view.magicTile);
    int live = 0;
    for (uint8_t tile : analysis.waitingTiles(hand13, view.melds)) {
        // With one copy visible three are still live; the cap at 4 keeps the term from going
        // negative.
        live += 4 - std::min<int>(4, view.visible[rules::tiles::toIndex(tile)]);
    }
    return live;
}

}  // namespace

uint8_t chooseDiscard(const SeatView& view) {
    const uint8_t magicIndex = view.magicTile ? rules::tiles::toIndex(view.magicTile) : rules::NO_MAGIC_INDEX;
    if (!view.tingDiscards.empty()) {
        // Finishing a ting: keep the most live waits.
        uint8_t best = view.tingDiscards.front();
        // Starting at -1 lets the first candidate count even with no live wait; the strict
        // comparison keeps the earlier tile on a tie.
        int bestLive = -1;
        for (uint8_t tile : view.tingDiscards) {
            // A fresh copy for each candidate, so that removals do not add up from one to the
            // next.
            Counts hand13 = view.hand;
            --hand13[rules::tiles::toIndex(tile)];
            int live = liveWaits(view, hand13);
            if (live > bestLive) {
                best = tile;
                bestLive = live;
            }
        }
        return best;
    }
    // The drawn tile goes straight out again, which leaves the finished hand as it was. A
    // drawnTile of 0 means there is none to give back, and the choice goes on below.
    if (view.listenFinished && view.drawnTile != 0) {
        return view.drawnTile;
    }
    game::HandAnalysis analysis(view.rule, view.magicTile);
    std::vector<uint8_t> ready = analysis.tingDiscards(view.hand, view.melds);
    if (!ready.empty()) {
        uint8_t best = ready.front();
        int bestLive = -1;
        for (uint8_t tile : ready) {
            Counts hand13 = view.hand;
            --hand13[rules::tiles::toIndex(tile)];
            int live = liveWaits(view, hand13);
            // live is at least 0 and bestLive starts at -1, so the first candidate that is not
            // wild displaces a wild tile standing at the front.
            if (live > bestLive && rules::tiles::toIndex(tile) != magicIndex) {
                best = tile;
                bestLive = live;
            }
        }
        return best;
    }
    int bestScore = 1 << 30;
    uint8_t best = 0;
    // From the honours down, so that ties give up honours and high tiles first.
    for (int i = rules::MAX_CARD_KIND - 1; i >= 0; --i) {
        uint8_t index = static_cast<uint8_t>(i);
        if (view.hand[index] == 0 || index == magicIndex) {
            continue;
        }
        int score = usefulness(view.hand, index);
        if (score < bestScore) {
            bestScore = score;
            best = rules::tiles::toValue(index);
        }
    }
    // The range check must come before the lookup, because without a magic tile magicIndex is a
    // placeholder and not a place in the hand. With an empty hand the result stays 0.
    if (best == 0 && magicIndex < rules::MAX_CARD_KIND && view.hand[magicIndex] > 0) {
        best = view.magicTile;  // nothing but wild tiles left
    }
    return best;
}

RobotAction Robot::decide(const SeatView& view) {
    RobotAction action;
    switch (view.task) {
        case SeatTask::None:
            break;
        case SeatTask::Ready:
            action.kind = RobotAction::Kind::Ready;
            break;
        case SeatTask::ChoosePao:
            action.kind = RobotAction::Kind::Pao;
            action.first = static_cast<uint8_t>(random_.below(game::TableRule::firstPaoMax() + 1u));
            action.second = static_cast<uint8_t>(random_.below(view.rule.secondPaoMax() + 1u));
            break;
        case SeatTask::Vote:
            action.kind = RobotAction::Kind::Vote;
            action.agree = true;
            break;
        case SeatTask::Act:
            action = act(view);
            break;
        case SeatTask::AnswerClaim:
            action = answerClaim(view);
            break;
    }
    return action;
}

// The order of the checks is the priority: when both a win and a kong are open, the win returns
// first.
RobotAction Robot::act(const SeatView& view) const {
    RobotAction action;
    action.kind = RobotAction::Kind::Operate;
    if (view.selfMask & ACT_CHI_HU) {
        action.code = ACT_CHI_HU;
        action.tile = view.drawnTile;
        return action;
    }
    // The mask bit alone is not enough, since front() needs at least one kong tile; with an empty
    // list the turn goes on to the next choice.
    if ((view.selfMask & ACT_GANG) && !view.kongTiles.empty()) {
        action.code = ACT_GANG;
        action.tile = view.kongTiles.front();
        return action;
    }
    if ((view.selfMask & ACT_LISTEN) && !view.listening) {
        action.code = ACT_LISTEN;
        action.tile = view.drawnTile;
        return action;
    }
    action.kind = RobotAction::Kind::Discard;
    action.tile = chooseDiscard(view);
    return action;
}

// The action stays an Operate even when no claim is made: code 0 declines the offer.
RobotAction Robot::answerClaim(const SeatView& view) const {
    RobotAction action;
    action.kind = RobotAction::Kind::Operate;
    action.tile = view.offerTile;
    if (view.offerMask & ACT_CHI_HU) {
        action.code = ACT_CHI_HU;
    } else if (view.offerMask & ACT_GANG) {
        action.code = ACT_GANG;
    } else if (view.offerMask & ACT_PENG) {
        // A ready hand keeps its wait instead of breaking it for a peng.
        game::HandAnalysis analysis(view.rule, view.magicTile);
        action.code = analysis.waitingTiles(view.hand, view.melds).empty() ? ACT_PENG : 0;
    }
    return action;
}

// A None action leaves the table untouched and comes back as a refusal; RobotSeats::run() skips
// such actions before it gets here.
game::ActionResult perform(game::Table& table, uint16_t chair, const RobotAction& action) {
    switch (action.kind) {
        case RobotAction::Kind::Ready: return table.ready(chair);
        case RobotAction::Kind::Pao: return table.choosePao(chair, action.first, action.second);
        case RobotAction::Kind::Discard: return table.discard(chair, action.tile);
        case RobotAction::Kind::Operate: return table.operate(chair, action.code, action.tile);
        case RobotAction::Kind::Vote: return table.voteDismiss(chair, action.agree);
        case RobotAction::Kind::None: break;
    }
    return game::ActionResult::refused(game::ActionError::WrongPhase, "nothing to do");
}

}  // namespace server::robots
