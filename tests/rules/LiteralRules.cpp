/*
 * Finds wins and ready hands by plain enumeration, to be compared with the results of CGameLogic.
 * At the bottom, analyseCard tries combinations of melds and looks for a pair in the rest;
 * analyseMagicCard replaces wild tiles with real ones and runs a search for each substitution.
 * Above them, analyseChiHuCard adds the drawn tile, checks the special hands and then picks one of
 * the two searches, and the ready-hand functions call it with trial tiles. The innermost search is
 * a parameter, so the same loops can run over analyseCard or over the library's AnalyseCard.
 */
#include "tests/rules/LiteralRules.h"

namespace literal {

using namespace rules;

namespace {

// One meld that the hand could contain. The three entries of tile are indices to take out of the
// counts; centre is only copied to the result.
struct Candidate {
    uint8_t kind;
    uint8_t centre;
    uint8_t tile[3];
};

uint8_t cardCount(const CardIndexArray& counts) {
    uint8_t total = 0;
    for (uint8_t c : counts) total = static_cast<uint8_t>(total + c);
    return total;
}

// Tells whether a wild tile placed at j could join something in the hand. Honours form no runs
// here, so only the same tile counts. With only index 4 held, j = 3, 4 and 5 pass.
bool needChange(int j, const CardIndexArray& c) {
    if (j >= 27) return c[j] != 0;
    const int rank = j % 9 + 1;
    // Rank 1 must not look at j - 1, which is rank 9 of the suit before, or outside the array for
    // j = 0.
    if (rank == 1) return c[j] != 0 || c[j + 1] != 0;
    if (rank == 9) return c[j] != 0;
    return c[j - 1] != 0 || c[j] != 0 || c[j + 1] != 0;
}

// Jumps over the nine tiles of the skipped suit: with skipStart 9, index 8 is followed by 18. A
// skipStart of -1 never matches. Nor does 0, since j is raised first, so callers skipping suit 0
// must start at 9.
int nextIndex(int j, int skipStart) {
    ++j;
    if (j == skipStart) j += 9;
    return j;
}

}  // namespace

// Records the first split it finds and stops. The return value tells whether items holds anything,
// including entries from earlier calls. The substitutes are the indices the wild tiles were turned
// into, already added to counts.
bool analyseCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                 uint8_t weaveCount, ItemList& items, const uint8_t substitutes[4]) {
    const uint8_t total = cardCount(counts);
    // Totals of 0 and 1 wrap to 254 and 255, so the next test refuses them together with hands
    // above fourteen tiles.
    const auto rest = static_cast<uint8_t>(total - 2);
    if (rest > 12 || rest % 3 != 0) return !items.empty();
    const int needed = rest / 3;
    // More than four melds in all is no hand (the library refuses it rather than overrun a split).
    if (weaveCount + needed > MAX_WEAVE) return !items.empty();
    auto record = [&](const std::vector<Candidate>& chosen, uint8_t eye) {
        tagAnalyseItem item;
        int slot = 0;
        // Laid-down melds take the first slots and the melds found in the hand follow them.
        for (; slot < weaveCount; ++slot) {
            item.cbWeaveKind[slot] = static_cast<uint8_t>(weaves[slot].wKindOfWeave);
            item.cbCenterCard[slot] = weaves[slot].cbCenterCard;
        }
        for (const Candidate& c : chosen) {
            item.cbWeaveKind[slot] = c.kind;
            item.cbCenterCard[slot] = c.centre;
            ++slot;
        }
        item.cbCardEye = eye;
        items.push_back(item);
    };
    // Only two tiles are left here, so the hand wins exactly when they are equal.
    if (needed == 0) {
        for (int i = 0; i < 34; ++i) {
            if (counts[i] == 2) {
                record({}, CGameLogic::SwitchToCardData(static_cast<uint8_t>(i)));
                return true;
            }
        }
        return !items.empty();
    }
    int dragonWilds[3] = {};
    for (int s = 0; s < 4; ++s) {
        // Unused entries are 0 and fall outside 31 to 33, so they are not counted.
        if (substitutes[s] >= 31 && substitutes[s] <= 33) ++dragonWilds[substitutes[s] - 31];
    }
    // The order of this list decides which split is recorded when several exist: ascending index
    // and, at one index, peng before runs.
    std::vector<Candidate> candidates;
    for (int i = 0; i < MAX_INDEX; ++i) {
        const auto idx = static_cast<uint8_t>(i);
        if (counts[i] >= 3) candidates.push_back({ACT_PENG, idx, {idx, idx, idx}});
        // A run may start at rank 7 at the latest, or it would cross into the next suit; 24 is the
        // last start, giving 24, 25 and 26.
        if (i <= 24 && counts[i] > 0 && i % 9 <= 6) {
            // The run is added once per complete copy, because a combination uses each entry at
            // most once. Counts of 2, 2, 2 give two entries, so two equal runs can be chosen
            // together.
            for (int j = 1; counts[i] >= j && counts[i + 1] >= j && counts[i + 2] >= j; ++j) {
                candidates.push_back({ACT_LEFT, CGameLogic::SwitchToCardData(idx),
                                      {idx, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2)}});
            }
        }
        if (logic.GetGameCity() == 1 && i == 31) {
            // Wild tiles standing in for these three are subtracted, so only natural ones form
            // this meld. With two at 31 of which one is wild, r1 is 1.
            const int r1 = counts[31] - dragonWilds[0];
            const int r2 = counts[32] - dragonWilds[1];
            const int r3 = counts[33] - dragonWilds[2];
            if (r1 > 0 && r2 > 0 && r3 > 0) {
                for (int j = 1; j <= r1; ++j) {
                    if (r2 >= j && r3 >= j) candidates.push_back({ACT_DRAGONS, 0x35, {31, 32, 33}});
                }
            }
        }
    }
    const int count = static_cast<int>(candidates.size());
    // This also keeps the starting positions below from pointing past the end of the list.
    if (count < needed) return !items.empty();
    std::vector<int> pos(needed);
    for (int i = 0; i < needed; ++i) pos[i] = i;
    while (true) {
        // Each combination works on its own copy, so one that fails halfway needs no undoing.
        CardIndexArray work = counts;
        bool removed = true;
        for (int p = 0; p < needed && removed; ++p) {
            for (uint8_t t : candidates[pos[p]].tile) {
                // Candidates are checked against the full hand one by one, but together they may
                // need more copies than there are. A peng and a run sharing a tile need four of
                // it.
                if (work[t] == 0) {
                    removed = false;
                    break;
                }
                --work[t];
            }
        }
        if (removed) {
            for (int i = 0; i < MAX_INDEX; ++i) {
                // The melds took all but two tiles, so a count of 2 is the pair.
                if (work[i] == 2) {
                    std::vector<Candidate> chosen;
                    for (int p : pos) chosen.push_back(candidates[p]);
                    record(chosen, CGameLogic::SwitchToCardData(static_cast<uint8_t>(i)));
                    return true;
                }
            }
        }
        if (pos[needed - 1] != count - 1) {
            ++pos[needed - 1];
            continue;
        }
        // The last position is at its end, so find the block of positions packed against it,
        // advance the one before and line up the rest behind. With five candidates and three
        // places, 0,3,4 becomes 1,2,3. After 2,3,4 nothing is left to advance and the search ends.
        int i = needed - 1;
        while (i >= 1 && pos[i - 1] == pos[i] - 1) --i;
        if (i < 1) break;
        ++pos[i - 1];
        for (int t = i; t < needed; ++t) pos[t] = pos[t - 1] + 1;
    }
    return !items.empty();
}

CardSearch literalSearch() { return analyseCard; }

CardSearch librarySearch() {
    return [](const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
              uint8_t weaveCount, ItemList& items, const uint8_t* substitutes) {
        AnalyseItemArray found;
        const bool any = logic.AnalyseCard(counts, weaves, weaveCount, found, substitutes);
        for (const auto& item : found) items.push_back(item->getStructFun());
        // Keeps the contract of analyseCard, where items from earlier calls also count as success.
        return any || !items.empty();
    };
}

bool analyseMagicCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                      uint8_t weaveCount, ItemList& items, uint8_t code, const CardSearch& search) {
    CardIndexArray c = counts;
    const uint8_t magic = logic.GetMagicIndex();
    const int m = logic.GetMagicCardCount(c);
    // Wild tiles leave the counts first; the loops below put each back as a real tile.
    if (magic < MAX_INDEX) c[magic] = 0;
    // With nothing but wild tiles needChange would reject every index, so the outermost loops skip
    // that check and place their first tile anywhere.
    bool allWild = true;
    for (uint8_t v : c) allWild = allWild && v == 0;
    // Codes 5, 6 and 7 stand for suits 0, 1 and 2, in which no wild tile is placed. Code 6 gives
    // skip = 9 and leaves out indices 9 to 17.
    const int skip = code >= 5 && code <= 7 ? (code - 5) * 9 : -1;
    const int start = skip == 0 ? 9 : 0;
    uint8_t subs[4] = {};
    if (m == 0) return search(logic, c, weaves, weaveCount, items, subs);
    if (m == 1) {
        for (int j = start; j < 34; j = nextIndex(j, skip)) {
            if (!needChange(j, c)) continue;
            ++c[j];
            subs[0] = static_cast<uint8_t>(j);
            search(logic, c, weaves, weaveCount, items, subs);
            if (!items.empty()) return true;
            --c[j];
        }
    } else if (m == 2) {
        for (int j = start; j < 34; j = nextIndex(j, skip)) {
            if (!allWild && !needChange(j, c)) continue;
            ++c[j];
            // Starting from the beginning instead of from j lets the second tile lie below the
            // first, which may be the neighbour it needs. The three-tile loops only go upward.
            for (int k = start; k < 34; k = nextIndex(k, skip)) {
                if (!needChange(k, c)) continue;
                ++c[k];
                subs[0] = static_cast<uint8_t>(j);
                subs[1] = static_cast<uint8_t>(k);
                if (search(logic, c, weaves, weaveCount, items, subs)) return true;
                --c[k];
            }
            --c[j];
        }
    } else if (m == 3) {
        for (int j = start; j < 34; j = nextIndex(j, skip)) {
            if (!allWild && !needChange(j, c)) continue;
            ++c[j];
            for (int k = j; k < 34; k = nextIndex(k, skip)) {
                if (!needChange(k, c)) continue;
                ++c[k];
                for (int l = k; l < 34; l = nextIndex(l, skip)) {
                    if (!needChange(l, c)) continue;
                    ++c[l];
                    subs[0] = static_cast<uint8_t>(j);
                    subs[1] = static_cast<uint8_t>(k);
                    subs[2] = static_cast<uint8_t>(l);
                    if (search(logic, c, weaves, weaveCount, items, subs)) return true;
                    --c[l];
                }
                --c[k];
            }
            --c[j];
        }
    }
    // With four or more wild tiles no loop has run and nothing was added; analyseChiHuCard asks
    // IsSiJinDao before it comes here.
    return !items.empty();
}

uint8_t analyseChiHuCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                         uint8_t weaveCount, uint8_t currentCard, uint32_t right,
                         tagChiHuResult& result, const CardSearch& search) {
    ItemList items;
    result = tagChiHuResult{};
    CardIndexArray c = counts;
    // Zero means no drawn tile, and one whose index is above 41 is left out.
    if (currentCard != 0 && CGameLogic::SwitchToCardIndex(currentCard) <= 41) {
        ++c[CGameLogic::SwitchToCardIndex(currentCard)];
    }
    uint8_t code = 0;
    if (logic.GetQueMen() != 0) {
        code = logic.IsQueYiSe(c, weaves, weaveCount);
        // Under the missing-suit rule a code of 0 ends the analysis before the special hands, with
        // the result still in its reset state.
        if (code == 0) return 0;
    }
    uint32_t kind = 0;
    // The order sets the priority: this hand goes before seven pairs, and both go before melds.
    // For either of them no search runs, so items stays empty and right is passed on unchanged.
    if (logic.IsSiJinDao(c)) {
        kind = 3;
    } else if (logic.IsQiDui(c, weaves, weaveCount)) {
        kind = 5;
    } else if (logic.GetMagicIndex() == NO_MAGIC_INDEX) {
        const uint8_t zero[4] = {};
        search(logic, c, weaves, weaveCount, items, zero);
    } else {
        analyseMagicCard(logic, c, weaves, weaveCount, items, code, search);
    }
    // A split into melds adds 0x40 to the caller's right. Without one, a right that came in
    // non-zero is enough to make the hand a win of kind 1.
    if (!items.empty()) {
        right |= 0x40;
        kind = 1;
    } else if (right != 0 && kind == 0) {
        kind = 1;
    }
    result.dwChiHuKind = kind;
    result.dwChiHuRight = right;
    return kind != 0 ? 0x40 : 0;
}

namespace {

bool ready(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
           uint8_t weaveCount, const CardSearch& search) {
    tagChiHuResult r;
    if (logic.GetMagicIndex() == NO_MAGIC_INDEX) {
        for (int i = 0; i < 34; ++i) {
            const uint8_t card = CGameLogic::SwitchToCardData(static_cast<uint8_t>(i));
            if (analyseChiHuCard(logic, counts, weaves, weaveCount, card, 0, r, search)) return true;
        }
        return false;
    }
    // With wild tiles in play four trials replace the 34. The drawn magic tile counts as one more
    // wild and can stand for any tile analyseMagicCard tries.
    const uint8_t tries[4] = {CGameLogic::SwitchToCardData(logic.GetMagicIndex()), 0x35, 0x36, 0x37};
    for (uint8_t card : tries) {
        if (analyseChiHuCard(logic, counts, weaves, weaveCount, card, 0, r, search)) return true;
    }
    return false;
}

}  // namespace

uint8_t analyseTingCard3(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                         uint8_t weaveCount, const CardSearch& search) {
    return ready(logic, counts, weaves, weaveCount, search) ? 0x20 : 0;
}

uint8_t analyseTingCardEx(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                          uint8_t weaveCount, tagTingCardResult& result, const CardSearch& search) {
    CardIndexArray c = counts;
    bool any = false;
    for (int i = 0; i < 34; ++i) {
        if (c[i] == 0) continue;
        // One tile is discarded for the trial and put back below, whether or not the hand was
        // ready, so the next kind starts from the full hand.
        --c[i];
        if (ready(logic, c, weaves, weaveCount, search)) {
            // Only discards that leave a ready hand are written. Other entries keep what the
            // caller passed in, so result must arrive cleared.
            result.bCardFlag[i] = true;
            result.nCardLeft[i] = 0;
            result.nReserved[i] = 0;
            any = true;
        }
        ++c[i];
    }
    return any ? 0x20 : 0;
}

void analyseTingCard2(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                      uint8_t weaveCount, tagTingCardResult& result, const CardSearch& search) {
    tagChiHuResult r;
    for (int i = 0; i < 34; ++i) {
        const uint8_t card = CGameLogic::SwitchToCardData(static_cast<uint8_t>(i));
        // Here a flag marks a tile that completes the hand, not one to discard. All 34 are
        // assigned, so old flags do not survive.
        result.bCardFlag[i] = analyseChiHuCard(logic, counts, weaves, weaveCount, card, 0, r, search) != 0;
        result.nCardLeft[i] = 0;
        result.nReserved[i] = 0;
    }
}

}  // namespace literal
