/*
 * Adds the table's state to a scene dump through one provider callback, which receives a node and
 * a field collector. The callback finds out by cast what the node is, so seats and the table
 * centre each get their own fields and other nodes get none. Tile values go through dumpTileText,
 * which keeps hands, melds and rivers in one notation.
 */
#include "gametable/TableDumpFields.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/NodeDumpFields.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardControl.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TimerBackLayer.h"
#include "rules/TileCodes.h"

// Four bytes hold two digits and the terminator; a uint8_t never needs more than two, so 9 gives
// "09".
std::string dumpTileText(uint8_t card) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(card));
    return text;
}

namespace {

void addSeat(const SparrowCardControl& seat, NodeDumpFields& fields) {
    fields.add("viewSeat", seat.getUserType());
    fields.add("handCount", seat.getHandCardCount());
    // Tile values are listed for the local seat alone; other seats show just their count.
    if (seat.isLocalSeat()) {
        std::vector<std::string> hand;
        for (uint8_t card : seat.handCardValues()) hand.push_back(dumpTileText(card));
        fields.add("hand", hand);
    }
    std::vector<std::string> melds;
    for (const SparrowCardControl::Meld& meld : seat.getMelds()) {
        // A concealed kong of tile 0x12 becomes "kong 12 concealed"; a peng never gets the suffix.
        std::string text = meld.kind == rules::ACT_PENG ? "peng " : "kong ";
        text += dumpTileText(meld.card);
        if (meld.kind == rules::ACT_GANG && meld.concealed) text += " concealed";
        melds.push_back(text);
    }
    fields.add("melds", melds);
    std::vector<std::string> river;
    for (const OutCardSprite* tile : seat.getOutCards()) river.push_back(dumpTileText(tile->getCardNumber()));
    fields.add("discards", river);
    if (seat.getIsListen()) fields.add("ting", true);
}

void addTable(const NetworkProcessCenter& center, NodeDumpFields& fields) {
    fields.add("wallCount", center.getCardLast());
    // 65535 until the arrow first points somewhere; hiding the arrow does not reset it.
    fields.add("turn", static_cast<int>(center.getTimerLayer()->getPointedChair()));
    fields.add("stage", center.getCardLayer()->getGameStage());
    fields.add("mayDiscard", center.getIsOutCard());
    fields.add("banker", static_cast<int>(center.getBankerUser()));
    fields.add("localChair", static_cast<int>(center.getLocalChair()));
    if (center.getMagicCard() != 0) fields.add("magic", dumpTileText(center.getMagicCard()));
    if (const ActionSpriteCard* shown = center.getShownDiscard()) fields.add("shownDiscard", dumpTileText(shown->getCardNumber()));
    fields.add("roundInProgress", center.getIsRoundInProgress());
}

}  // namespace

void installTableDumpFields() {
    // Without the flag, each further call would register another provider and the fields would be
    // added again.
    static bool installed = false;
    if (installed) return;
    installed = true;
    addNodeDumpFieldsProvider([](const engine::Node& node, NodeDumpFields& fields) {
        if (const auto* seat = dynamic_cast<const SparrowCardControl*>(&node)) addSeat(*seat, fields);
        if (const auto* center = dynamic_cast<const NetworkProcessCenter*>(&node)) addTable(*center, fields);
    });
}
