/*
 * Turns one line of key=value text into a HandCase and runs the rules engine on it for a report.
 * ParseHandCase splits the line at spaces, looks up each key and gives its value to the parser for
 * that field; the first error stops it, with the reason in error and out perhaps half filled.
 * EvaluateHandCase sets up its own CGameLogic and puts the same hand through the win, ready and
 * kong tests, whatever its size.
 */
#include "rules/HandCase.h"

namespace rules {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly two hex digits: 1f gives 1 * 16 + 15 = 31, and a lone 5 is refused. out is written
// only on success.
bool parseByte(std::string_view text, uint8_t& out) {
    if (text.size() != 2) return false;
    const int high = hexDigit(text[0]);
    const int low = hexDigit(text[1]);
    if (high < 0 || low < 0) return false;
    out = static_cast<uint8_t>(high * 16 + low);
    return true;
}

// The byte is stored before it is checked, so out may hold a refused value when this returns
// false.
bool parseTile(std::string_view text, uint8_t& out, bool noneAllowed) {
    return parseByte(text, out) && ((noneAllowed && out == 0) || CGameLogic::IsValidCard(out));
}

bool parseFlag(std::string_view text, uint8_t& out) {
    if (text != "0" && text != "1") return false;
    out = static_cast<uint8_t>(text[0] - '0');
    return true;
}

bool isWeaveKind(uint8_t kind) {
    return kind == ACT_LEFT || kind == ACT_CENTER || kind == ACT_RIGHT || kind == ACT_PENG ||
           kind == ACT_GANG || kind == ACT_DRAGONS;
}

// Splits on a separator; an empty text gives no items.
std::vector<std::string_view> splitList(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    if (text.empty()) return items;
    size_t start = 0;
    // The text after the last separator is an item as well, so a trailing comma gives an empty
    // one. ParseHandCase skips empty fields, but the tile and meld parsers reject them. The items
    // are views into text, which must outlive them.
    while (true) {
        const size_t end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

bool parseHand(std::string_view text, CardIndexArray& counts, std::string& error) {
    for (std::string_view item : splitList(text, ',')) {
        uint8_t tile = 0;
        if (!parseTile(item, tile, false)) {
            error = "hand: not a tile value";
            return false;
        }
        // The tile has passed the validity check, so its index lies inside the array.
        uint8_t& count = counts[CGameLogic::SwitchToCardIndex(tile)];
        if (count == 4) {
            error = "hand: more than four copies of a tile";
            return false;
        }
        ++count;
    }
    return true;
}

bool parseMelds(std::string_view text, std::vector<tagWeaveItem>& melds, std::string& error) {
    for (std::string_view item : splitList(text, ',')) {
        const size_t slash = item.find('/');
        uint8_t kind = 0;
        uint8_t centre = 0;
        // The slash test must come first: without a slash, slash + 1 would wrap to 0 and the whole
        // item would be read as the tile.
        if (slash == std::string_view::npos || !parseByte(item.substr(0, slash), kind) ||
            !isWeaveKind(kind) || !parseTile(item.substr(slash + 1), centre, false)) {
            error = "melds: expected KK/HH with a weave kind and a tile value";
            return false;
        }
        if (melds.size() == MAX_WEAVE) {
            error = "melds: more than four";
            return false;
        }
        tagWeaveItem meld;
        meld.wKindOfWeave = kind;
        meld.cbCenterCard = centre;
        melds.push_back(meld);
    }
    return true;
}

}  // namespace

bool ParseHandCase(std::string_view line, HandCase& out, std::string& error) {
    out = HandCase{};
    // A key's position is its case number below, its place in seen and the choice of error text,
    // so these must change together.
    constexpr const char* KEYS[] = {"city", "quemen", "dajiang", "magic", "hand", "melds", "cur", "noconcealed"};
    bool seen[8] = {};
    for (std::string_view field : splitList(line, ' ')) {
        if (field.empty()) continue;  // runs of spaces
        const size_t equals = field.find('=');
        const std::string_view key = field.substr(0, equals);
        int which = -1;
        for (int k = 0; k < 8; ++k) {
            if (key == KEYS[k]) which = k;
        }
        if (equals == std::string_view::npos || which < 0) {
            error = "unknown field (expected key=value with a known key)";
            return false;
        }
        if (seen[which]) {
            error = std::string(KEYS[which]) + ": given twice";
            return false;
        }
        seen[which] = true;
        const std::string_view value = field.substr(equals + 1);
        bool ok = true;
        uint8_t flag = 0;
        switch (which) {
            case 0: ok = parseFlag(value, flag); out.cityType = flag; break;
            case 1: ok = parseFlag(value, out.queMen); break;
            case 2: ok = parseFlag(value, out.daJiangMo); break;
            case 3: ok = parseTile(value, out.magicCard, true); break;
            // The hand and meld parsers write their own error text, so a failure returns at once
            // and does not reach the general message.
            case 4: if (!parseHand(value, out.cardIndex, error)) return false; break;
            case 5: if (!parseMelds(value, out.weaveItems, error)) return false; break;
            case 6: ok = parseTile(value, out.currentCard, true); break;
            case 7: ok = parseFlag(value, flag); out.noConcealed = flag != 0; break;
        }
        if (!ok) {
            error = std::string(KEYS[which]) + (which == 3 || which == 6 ? ": expected 00 or a tile value"
                                                                       : ": expected 0 or 1");
            return false;
        }
    }
    // Only the hand is required; other keys left out keep the defaults of HandCase. An empty value
    // still counts as given.
    if (!seen[4]) {
        error = "hand: missing";
        return false;
    }
    return true;
}

HandCaseReport EvaluateHandCase(const HandCase& handCase) {
    CGameLogic logic;
    logic.SetGameCity(handCase.cityType, handCase.queMen, handCase.daJiangMo);
    // Skipped for 0, so the engine stays without a wild tile.
    if (handCase.magicCard != 0) logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(handCase.magicCard));
    const tagWeaveItem* melds = handCase.weaveItems.data();
    const auto meldCount = static_cast<uint8_t>(handCase.weaveItems.size());

    HandCaseReport report;
    tagChiHuResult chiHu;
    // currentCard goes into the win test alone; the ready and kong tests see the hand without it.
    // The right passed in is 0, so the hand has to win by itself.
    report.hu = logic.AnalyseChiHuCard(handCase.cardIndex, melds, meldCount, handCase.currentCard, 0, chiHu);
    report.kind = chiHu.dwChiHuKind;
    report.ting3 = logic.AnalyseTingCard3(handCase.cardIndex, melds, meldCount);
    tagTingCardResult tingEx;
    report.tingEx = logic.AnalyseTingCardEx(handCase.cardIndex, melds, meldCount, tingEx);
    tagTingCardResult ting2;
    logic.AnalyseTingCard2(handCase.cardIndex, melds, meldCount, ting2);
    // Going by index puts both lists in tile index order.
    for (uint8_t i = 0; i < MAX_CARD_KIND; ++i) {
        if (tingEx.bCardFlag[i]) report.tingExTiles.push_back(CGameLogic::SwitchToCardData(i));
        if (ting2.bCardFlag[i]) report.ting2Tiles.push_back(CGameLogic::SwitchToCardData(i));
    }
    report.gang = logic.AnalyseGangCard(handCase.cardIndex, melds, meldCount, report.gangCards,
                                        handCase.noConcealed);
    return report;
}

}  // namespace rules
