#pragma once
// One side of the replay table: its hand, melds and river, every tile face up. The bottom side
// holds hand tiles with the wild tile marked and sorted first; the other sides show their hands
// as meld tiles. Positions come from the table's position tables (the other sides' hands from the
// round-end rows). Every change has its reverse, so that a step played back leaves the side
// exactly as it was before the step.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "gametable/CardSprite.h"

class SparrowCardRepLayer;

// The sides of the replay table.
enum _SparrowUserType : int { USER_RIGHT = 0, USER_BOTTOM = 1, USER_LEFT = 2, USER_TOP = 3 };

class SparrowCardRepControl : public engine::Layer {
public:
    static constexpr float kRiverMoveSeconds = 0.3f;
    static constexpr float kRiverMoveSecondsFast = 0.15f;

    // One meld: its tiles by place (0 the tile on top of a kong, 1-3 the row).
    struct Meld {
        uint8_t card = 0;
        bool kong = false;
        bool concealed = false;
        bool addedKong = false;  // a peng that a fourth tile made a kong
        int providerSide = -1;
        std::array<PengCardSprite*, 4> places{};
    };

    static SparrowCardRepControl* create(int side);
    bool initWithSide(int side);

    int getSide() const { return side_; }
    void setCardLayer(SparrowCardRepLayer* layer) { cardLayer_ = layer; }
    bool getIsBanker() const { return isBanker_; }
    void setIsBanker(bool banker) { isBanker_ = banker; }
    bool getIsListen() const { return isListen_; }
    int getWeaveCount() const { return static_cast<int>(melds_.size()); }

    // The deal: up to 14 tiles (a 0 ends them), shown sorted; the banker's last tile apart.
    void SetGameStartCards(const std::vector<uint8_t>& tiles);
    void ShowGameStartCards();

    // A drawn tile, after the hand and apart; its reverse takes it away again.
    void SendCard(uint8_t card);
    void ReverseSendCard(uint8_t card, uint8_t lastTile, bool lastApart);
    // A discard leaves the hand (the last tile of that value), which is sorted again; the reverse
    // takes it back and sets the hand as it was (its last tile `lastTile` apart or not).
    void displayCurrentOutCardWithCard(uint8_t card);
    void ReverseDisplayCurrentOutCardWithCard(uint8_t card, uint8_t lastTile, bool lastApart);
    // A tile joins the river, moving there from the side's front in 0.3 s (0.15 s fast; not at
    // all when `animate` is false); the reverse takes the last river tile of that value away.
    void displayCardToRiver(uint8_t card, bool animate, bool fast);
    void ReverseCardToRiver(uint8_t card);
    // A meld of kind DATE_PENG, DATE_GANG, DATE_ADD_GANG or DATE_AN_GANG; providerSide -1: none.
    void DisplayOperateResult(int kind, uint8_t card, int providerSide);
    void ReverseDisplayOperateResult(int kind, uint8_t card, uint8_t lastTile, bool lastApart);
    // The winning tile joins the hand as the drawn tile; the reverse takes it away.
    void DisplayHuCard(uint8_t card);
    void ReverseDisplayHuCard(uint8_t card);

    void setIsListen(bool listen) { isListen_ = listen; }
    void clearCardControl();
    void RefrashCardsRes(int resType);

    // For the dump and the player.
    std::vector<uint8_t> handCardValues() const;
    bool getIsLastCardApart() const { return lastApart_; }
    const std::vector<Meld>& getMelds() const { return melds_; }
    std::vector<uint8_t> riverValues() const;
    uint8_t lastHandCard() const { return hand_.empty() ? 0 : hand_.back()->getCardNumber(); }

    // Orders hand tiles by their sort index (the wild tile of the bottom hand first).
    static bool RepCompare(const CardSprite* a, const CardSprite* b);

private:
    SparrowCardRepControl() = default;
    HandCardSprite* makeHandTile(uint8_t card);
    PengCardSprite* makeMeldTile(uint8_t card, bool faceDown);
    void addToHand(uint8_t card);
    bool RemoveHandCardByCardNum(uint8_t card);
    bool removeFirstHandCard(uint8_t card);
    void RemoveOperationCards(int kind, uint8_t card);
    // Sorts the hand and lays it out; with `lastApart` one tile `lastTile` is taken out first and
    // put back after the rest, apart.
    void arrangeHand(bool lastApart, uint8_t lastTile);
    void ReflashHandCards();
    void SetBankerLastCard();
    void layoutHand();
    void ReflashPengCards();
    int findMeld(uint8_t card) const;
    void removeMeld(size_t index);
    int handZOrder(int index) const;
    int resType() const;
    uint8_t magicCard() const;

    int side_ = USER_BOTTOM;
    SparrowCardRepLayer* cardLayer_ = nullptr;
    std::vector<uint8_t> startTiles_;
    std::vector<HandCardSprite*> hand_;
    bool lastApart_ = false;
    std::vector<Meld> melds_;
    std::vector<OutCardSprite*> river_;
    bool isBanker_ = false;
    bool isListen_ = false;
};
