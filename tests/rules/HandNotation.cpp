/*
 * Converts between compact hand text and the tiles, counts and melds used by the rule tests. The
 * parser in tilesOf holds ranks back until their suit letter arrives and throws on malformed text;
 * countsOf tallies its tiles by index. In the other direction, notationOf writes counts in index
 * order, with "-" for an empty hand.
 */
#include "tests/rules/HandNotation.h"

#include <sstream>
#include <stdexcept>

#include "rules/GameLogic.h"

namespace rulestest {

using rules::CGameLogic;

std::vector<uint8_t> tilesOf(const std::string& notation) {
    std::vector<uint8_t> tiles;
    std::string ranks;
    for (char c : notation) {
        if (c >= '1' && c <= '9') {
            ranks += c;
            continue;
        }
        const int suit = c == 'a' ? 0 : c == 'b' ? 1 : c == 'c' ? 2 : c == 'z' ? 3 : -1;
        if (suit < 0) throw std::invalid_argument("bad hand notation: " + notation);
        // For suit 1 and rank 5 this gives 1 << 4 | 5 = 0x15.
        for (char r : ranks) tiles.push_back(static_cast<uint8_t>(suit << 4 | (r - '0')));
        ranks.clear();
    }
    if (!ranks.empty()) throw std::invalid_argument("ranks without a suit: " + notation);
    return tiles;
}

rules::CardIndexArray countsOf(const std::string& notation) {
    rules::CardIndexArray counts{};
    for (uint8_t tile : tilesOf(notation)) ++counts[CGameLogic::SwitchToCardIndex(tile)];
    return counts;
}

std::string notationOf(const rules::CardIndexArray& counts) {
    std::string text;
    for (int suit = 0; suit < 4; ++suit) {
        std::string ranks;
        // The second bound ends the honours early, as they have fewer than nine ranks.
        for (int i = suit * 9; i < suit * 9 + 9 && i < rules::MAX_CARD_KIND; ++i) {
            ranks.append(counts[i], static_cast<char>('1' + i - suit * 9));
        }
        if (!ranks.empty()) text += ranks + "abcz"[suit];
    }
    return text.empty() ? "-" : text;
}

std::vector<rules::tagWeaveItem> meldsOf(const std::string& list) {
    std::vector<rules::tagWeaveItem> melds;
    std::istringstream in(list);
    std::string item;
    while (in >> item) {
        rules::tagWeaveItem meld;
        // Any first letter other than G makes a peng. The text after the colon is read as
        // hexadecimal, so "G:11" has centre 0x11.
        meld.wKindOfWeave = item[0] == 'G' ? rules::ACT_GANG : rules::ACT_PENG;
        meld.cbCenterCard = static_cast<uint8_t>(std::stoi(item.substr(2), nullptr, 16));
        melds.push_back(meld);
    }
    return melds;
}

}  // namespace rulestest
