/*
 * Connects the result screens to the table and to the scene dump. The table gets factories that
 * return plain nodes, so it can open the screens without knowing their classes; the dump gets a
 * provider that reads back what FinalHandNode recorded.
 */
#include "results/ResultScreens.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/NodeDumpFields.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableDumpFields.h"
#include "results/FinalHandNode.h"
#include "results/GameAllEndLayer.h"
#include "results/GameOneEndLayer.h"

namespace {

void addFinalHand(const FinalHandNode& hand, NodeDumpFields& fields) {
    fields.add("chair", static_cast<int>(hand.getChair()));
    std::vector<std::string> tiles;
    for (uint8_t card : hand.getHand()) tiles.push_back(dumpTileText(card));
    fields.add("hand", tiles);
    // The field is left out when there is no winning tile, while "hand" and "melds" are added even
    // when empty.
    if (hand.getWinningTile() != 0) fields.add("winningTile", dumpTileText(hand.getWinningTile()));
    fields.add("melds", hand.getMelds());
}

}  // namespace

void installResultScreens() {
    NetworkProcessCenter::setRoundResultFactory([](const GameEndInfo& end) -> engine::Node* { return GameOneEndLayer::create(end); });
    NetworkProcessCenter::setMatchResultFactory([]() -> engine::Node* { return GameAllEndLayer::create(); });
    // Guards the provider alone: a second call sets the factories again but does not add the
    // fields twice.
    static bool dumpFieldsAdded = false;
    if (dumpFieldsAdded) return;
    dumpFieldsAdded = true;
    addNodeDumpFieldsProvider([](const engine::Node& node, NodeDumpFields& fields) {
        if (const auto* hand = dynamic_cast<const FinalHandNode*>(&node)) addFinalHand(*hand, fields);
    });
}
