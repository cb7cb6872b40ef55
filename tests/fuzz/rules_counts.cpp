// Every analysis on arbitrary count arrays and melds, far beyond what a real hand holds: nothing
// may read or write outside its arrays.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rules/GameLogic.h"

namespace {

// Cuts the input into six setting bytes, two bytes per meld and a remainder of tile counts, then
// puts one CGameLogic through its analyses with those same melds and counts.
constexpr size_t HEADER = 6;
constexpr size_t MELD_BYTES = 2 * rules::MAX_WEAVE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shorter inputs would make the header reads overrun and the unsigned subtraction for rest
    // wrap round.
    if (size < HEADER + MELD_BYTES) return 0;
    using namespace rules;
    CGameLogic logic;
    logic.SetGameCity(data[0] & 1, data[1], data[1]);
    logic.SetMagicIndex(data[2]);
    const auto weaveCount = static_cast<uint8_t>(data[3] % (MAX_WEAVE + 2));  // one too many now and then
    const uint8_t current = data[4];
    const bool forbid = data[5] & 1;
    // The extra entry stays zeroed, as the loop fills only MAX_WEAVE, and keeps the largest
    // weaveCount, MAX_WEAVE + 1, within this array.
    tagWeaveItem melds[MAX_WEAVE + 1] = {};
    for (size_t m = 0; m < MAX_WEAVE; ++m) {
        melds[m].wKindOfWeave = data[HEADER + 2 * m];
        melds[m].cbCenterCard = data[HEADER + 2 * m + 1];
    }
    CardIndexArray counts{};
    const size_t rest = size - HEADER - MELD_BYTES;
    // Counts are raw bytes up to 255; missing ones stay zero and surplus input is ignored.
    std::memcpy(counts.data(), data + HEADER + MELD_BYTES, std::min(rest, counts.size()));

    tagChiHuResult chiHu;
    logic.AnalyseChiHuCard(counts, melds, weaveCount, current, 0, chiHu);
    tagGangCardResult gang;
    logic.AnalyseGangCard(counts, melds, weaveCount, gang, forbid);
    // Trapping makes an oversized count a crash the fuzzer reports.
    if (gang.cbCardCount > 4) __builtin_trap();
    tagTingCardResult ting;
    logic.AnalyseTingCard3(counts, melds, weaveCount);
    logic.AnalyseTingCardEx(counts, melds, weaveCount, ting);
    logic.AnalyseTingCard2(counts, melds, weaveCount, ting);
    AnalyseItemArray items;
    const uint8_t substitutes[4] = {data[2], data[4], data[5], data[1]};
    logic.AnalyseCard(counts, melds, weaveCount, items, substitutes);
    logic.AnalyseMagicCard(counts, melds, weaveCount, items, data[1]);
    CGameLogic::RemoveCard(counts, current);
    return 0;
}
