#pragma once
// One chair's final hand on the round result, all tiles face up as top-seat meld tiles with the
// wild tile marked: the hand after its melds (starting at x -20, 120, 250, 380 or 510 for 0 to 4
// melds, 39 apart, at y 65), the winning tile 20 further when the chair won, and each meld 130
// apart with the fourth tile of a kong on top (a concealed kong's lower three face down). It
// keeps the values it shows for the scene dump.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

struct tagWeaveItem;

class FinalHandNode : public engine::Node {
public:
    static constexpr const char* kName = "finalHand";

    static FinalHandNode* create(uint16_t chair, int resType, uint8_t magicCard);

    void showMelds(const tagWeaveItem* weaves, int weaveCount);
    // After showMelds: the hand for that many melds, and the winning tile (0: none).
    void showHand(const uint8_t* cards, int cardCount, int weaveCount, uint8_t winningTile);

    uint16_t getChair() const { return chair_; }
    const std::vector<uint8_t>& getHand() const { return hand_; }
    uint8_t getWinningTile() const { return winningTile_; }
    // "peng 21", "kong 05", "kong 05 concealed", in meld order.
    const std::vector<std::string>& getMelds() const { return melds_; }

private:
    FinalHandNode() = default;
    void addTile(uint8_t card, float x, float y, int zOrder, bool faceDown);

    uint16_t chair_ = 0;
    int resType_ = 1;
    uint8_t magicCard_ = 0;
    std::vector<uint8_t> hand_;
    uint8_t winningTile_ = 0;
    std::vector<std::string> melds_;
};
