/*
 * Turns the wins and kongs of a round into a score sheet. Each record names the chair that takes;
 * payers() lists the chairs that give, and transfer() moves the amount between them within one
 * part of the sheet. The totals are added up after both loops, from the finished parts.
 */
#include "server/game/Scoring.h"

#include "server/game/HandTypes.h"

namespace server::game {

namespace {

void transfer(ChairScores& scores, uint16_t from, uint16_t to, int32_t amount) {
    scores[from] -= amount;
    scores[to] += amount;
}

// The chairs that pay a kong or a win: the provider alone, or everybody else.
std::vector<uint16_t> payers(uint16_t taker, uint16_t provider, bool fromEveryone) {
    std::vector<uint16_t> result;
    if (!fromEveryone) {
        result.push_back(provider);
        return result;
    }
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (chair != taker) {
            result.push_back(chair);
        }
    }
    return result;
}

}  // namespace

// Seven pairs with four wild tiles still count 2: the unit doubles once, whether one or both bits
// are set.
int winUnit(uint32_t huKind) { return (huKind & (kHuSevenPairs | kHuFourMagic)) ? 2 : 1; }

ScoreSheet scoreRound(const ScoreInput& input) {
    ScoreSheet sheet;
    const bool pao = input.rule.hasPaoStage();
    for (const WinRecord& win : input.wins) {
        const bool selfDrawn = win.provider == win.winner;
        const int32_t items = itemsValue(win.huKind);
        // A self-drawn win of unit 2 takes 2 from each of three chairs, so the winner gets 6.
        for (uint16_t payer : payers(win.winner, win.provider, selfDrawn)) {
            transfer(sheet.hu, payer, win.winner, win.unit);
            transfer(sheet.items, payer, win.winner, items);
            if (pao) {
                // The uint8_t values are added as int, so the sum cannot wrap: 3 and 5 move 8 from
                // the payer.
                transfer(sheet.firstPao, payer, win.winner, input.firstPao[payer] + input.firstPao[win.winner]);
                if (input.rule.discardWinsAllowed()) {
                    transfer(sheet.secondPao, payer, win.winner,
                             input.secondPao[payer] + input.secondPao[win.winner]);
                }
            }
        }
    }
    for (const KongRecord& kong : input.kongs) {
        // The starting values are those of a concealed kong; the branches below change them for
        // the other kinds, and only a kong of a discard has a single payer.
        ChairScores* part = &sheet.gangConcealed;
        int32_t amount = 2;
        bool fromEveryone = true;
        if (kong.kind == KongKind::Added) {
            part = &sheet.gangAdded;
            amount = 1;
        } else if (kong.kind == KongKind::OfDiscard) {
            part = &sheet.gangOfDiscard;
            amount = 3;
            fromEveryone = false;
        }
        for (uint16_t payer : payers(kong.konger, kong.provider, fromEveryone)) {
            transfer(*part, payer, kong.konger, amount);
            if (pao && !input.rule.discardWinsAllowed()) {
                transfer(sheet.secondPao, payer, kong.konger, input.secondPao[payer] + input.secondPao[kong.konger]);
            }
        }
    }
    for (size_t chair = 0; chair < 4; ++chair) {
        sheet.total[chair] = sheet.hu[chair] + sheet.items[chair] + sheet.gangConcealed[chair] +
                             sheet.gangAdded[chair] + sheet.gangOfDiscard[chair] + sheet.firstPao[chair] +
                             sheet.secondPao[chair];
    }
    return sheet;
}

}  // namespace server::game
