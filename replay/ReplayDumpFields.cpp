/*
 * Adds the replay's state to the node dump. A single provider tests each node's dynamic type and
 * writes the fields that match: tiles for a side's control, playback state for the replay scene,
 * totals for the end layer, chair and ready mark for a seat panel. Nodes of other types get
 * nothing from it, and the nodes are read through const references.
 */
#include "replay/ReplayDumpFields.h"

#include <string>
#include <vector>

#include "app/NodeDumpFields.h"
#include "gametable/CardSprite.h"
#include "gametable/TableDumpFields.h"
#include "engine/render/LabelAtlas.h"
#include "replay/RepGameEndLayer.h"
#include "replay/RepProcessCenter.h"
#include "replay/RepUserFaceInfo.h"
#include "replay/SparrowCardRepControl.h"

namespace {

std::vector<std::string> tileTexts(const std::vector<uint8_t>& cards) {
    std::vector<std::string> texts;
    for (uint8_t card : cards) texts.push_back(dumpTileText(card));
    return texts;
}

void addSide(const SparrowCardRepControl& side, NodeDumpFields& fields) {
    fields.add("side", side.getSide());
    const std::vector<uint8_t> hand = side.handCardValues();
    fields.add("hand", tileTexts(hand));
    fields.add("handCount", static_cast<int>(hand.size()));
    fields.add("lastApart", side.getIsLastCardApart());
    std::vector<std::string> melds;
    for (const SparrowCardRepControl::Meld& meld : side.getMelds()) {
        std::string text = (meld.kong ? "kong " : "peng ") + dumpTileText(meld.card);
        // Only a kong is marked as concealed; a peng keeps its plain text even if its flag is set.
        if (meld.kong && meld.concealed) text += " concealed";
        melds.push_back(text);
    }
    fields.add("melds", melds);
    fields.add("discards", tileTexts(side.riverValues()));
}

void addReplay(const RepProcessCenter& replay, NodeDumpFields& fields) {
    fields.add("curStep", replay.getCurStep());
    fields.add("steps", static_cast<int>(replay.getSteps().size()));
    fields.add("playing", replay.isPlaying());
    fields.add("speedUp", replay.getSpeedUp());
    fields.add("ended", replay.getRepEnded());
    fields.add("wallCount", replay.getCardLast());
    fields.add("turn", replay.getTurnChair());
    fields.add("banker", replay.getBanker());
    fields.add("viewChair", static_cast<int>(replay.getRepUserChairID()));
    // Tile 0 means there is no wild tile, so the field is left out instead of being written as a
    // tile.
    if (replay.getMagicCard() != 0) fields.add("magic", dumpTileText(replay.getMagicCard()));
    if (const ActionSpriteCard* shown = replay.getCurrentDiscard()) {
        fields.add("shownDiscard", dumpTileText(shown->getCardNumber()));
        fields.add("shownDiscardOwner", replay.getCurrentDiscardOwner());
    }
}

// The score each panel shows: its digits after the sign cell, negative in the minus atlas.
void addEndScores(const RepGameEndLayer& scores, NodeDumpFields& fields) {
    for (int chair = 0; chair < 4; ++chair) {
        const engine::Node* panel = scores.getChildByName("repScore" + std::to_string(chair));
        const auto* digits = panel ? dynamic_cast<const engine::LabelAtlas*>(panel->getChildByName("repScoreDigits")) : nullptr;
        // The text needs the sign cell and at least one digit. Panels that are missing or shorter
        // are skipped, which also keeps std::stoi from getting an empty string.
        if (digits == nullptr || digits->getString().size() < 2) continue;
        const int magnitude = std::stoi(digits->getString().substr(1));
        // The sign cell is cut off unread, so the sign comes from the atlas file name: digits 24
        // after the cell give -24 when the name contains "jian", otherwise 24.
        const bool negative = digits->getCharMapFile().find("jian") != std::string::npos;
        fields.add("score" + std::to_string(chair), negative ? -magnitude : magnitude);
    }
}

}  // namespace

void installReplayDumpFields() {
    // Later calls return at once; a second registration would write the same fields twice for a
    // node.
    static bool installed = false;
    if (installed) return;
    installed = true;
    addNodeDumpFieldsProvider([](const engine::Node& node, NodeDumpFields& fields) {
        if (const auto* side = dynamic_cast<const SparrowCardRepControl*>(&node)) addSide(*side, fields);
        if (const auto* replay = dynamic_cast<const RepProcessCenter*>(&node)) addReplay(*replay, fields);
        if (const auto* scores = dynamic_cast<const RepGameEndLayer*>(&node)) addEndScores(*scores, fields);
        if (const auto* panel = dynamic_cast<const RepUserFaceInfo*>(&node)) {
            fields.add("chair", panel->getChair());
            fields.add("ready", panel->isReadyMarkShown());
        }
    });
}
