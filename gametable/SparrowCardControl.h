#pragma once
// One seat's tiles on the table: its hand, its melds and its discard river. The local seat
// (user type 1) holds its hand face up, sorted with the wild tile first, and is the one the
// player touches; the other seats show tile backs. Positions come from the position tables.
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "gametable/CardSprite.h"
#include "rules/RuleRecords.h"

class SparrowCardLayer;

class SparrowCardControl : public engine::Layer {
public:
    // Deal steps: the batches come this far apart; the hidden tiles start this far from their
    // places and move this much per batch.
    static constexpr float kDealBatchSeconds = 0.35f;
    static constexpr float kLocalDealOffset = 876.0f;
    static constexpr float kLocalDealStep = 219.0f;
    static constexpr float kOtherDealOffset = 360.0f;
    static constexpr float kOtherDealStep = 90.0f;
    static constexpr int kDealSound = 11;
    static constexpr const char* kSendCardFinishEvent = "EVENT_SENDCARDFINISH";

    // One laid-down meld: its tiles in the order they are shown.
    struct Meld {
        uint8_t kind = 0;  // ACT_PENG or ACT_GANG
        uint8_t card = 0;
        bool concealed = false;
        int providerView = -1;
        std::vector<PengCardSprite*> tiles;
    };

    static SparrowCardControl* create(int userType);
    bool initWithUserType(int userType);

    int getUserType() const { return userType_; }
    bool isLocalSeat() const { return userType_ == 1; }
    SparrowCardLayer* getCardLayer() const { return cardLayer_; }
    void setCardLayer(SparrowCardLayer* layer) { cardLayer_ = layer; }

    bool getIsBanker() const { return isBanker_; }
    void setIsBanker(bool banker) { isBanker_ = banker; }
    bool getIsListen() const { return isListen_; }
    void setIsListen(bool listen) { isListen_ = listen; }
    bool getIsCanTingCard() const { return isCanTingCard_; }
    bool getTingCardFinish() const { return tingCardFinish_; }
    int getWeaveCount() const { return static_cast<int>(melds_.size()); }
    int getHandCardCount() const { return static_cast<int>(hand_.size()); }
    // Whether the last hand tile sits apart as the tile to play (after a draw or a claim).
    bool getIsLastCardApart() const { return lastApart_; }

    const std::vector<HandCardSprite*>& getHandCards() const { return hand_; }
    const std::vector<Meld>& getMelds() const { return melds_; }
    const std::vector<OutCardSprite*>& getOutCards() const { return river_; }
    std::vector<uint8_t> handCardValues() const;

    // Deal: the hand is prepared hidden, revealed in batches 1-3 and laid out by batch 4.
    void GameStartSendCardEvent(const uint8_t* cards, int cardCount);
    void GameStartDelaySendCardEvent(int batch);
    void SendCardFinish();

    void SendCard(uint8_t card);
    void OutCardData(uint8_t card);
    void displayCurrentOutCardWithCard(uint8_t card);
    void displayCardToRiver(uint8_t card);
    void DisplayOperateResult(uint8_t operateCode, uint8_t card, bool fromSelf, int providerView);
    void RemoveOperationCards(uint8_t operateCode, uint8_t card, int count);
    void RemoveQiangGangCardData(uint8_t card);
    void SetLastHandCard();
    void ReflashHandCards();
    void ReflashPengCards();

    // Rebuilding from a status or end record; the record's melds of one chair.
    void OffLineDisplayPengCardFromRecord(const struct tagWeaveItem* weaves, int weaveCount);
    void OffLineDisplayHandCard(const uint8_t* cards, int cardCount, bool lastApart);
    void OffLineDisplayPengCard(const rules::tagWeaveItem* weaves, int weaveCount);
    void OffLineDisplayOutCard(const uint8_t* cards, int cardCount);
    // The hand face up at the round end, the winning tile set apart (0: none).
    void DisplayGameEndCards(const uint8_t* cards, int cardCount, uint8_t winCard);

    // Local selection.
    HandCardSprite* GetHandCardSprite(const engine::Vec2& point);
    void ReSetAllHandCardSprite();

    // Ready-hand marks and states of the local seat.
    void CheckIsTingCard();
    void AddTingCardTypeFlag();
    void ClearTingCardFlag();
    void TingCardPrompt(uint8_t card, rules::tagTingCardResult& result) const;
    // Kong choices of the hand as it is: ACT_GANG or 0.
    uint8_t GetGangCardData(rules::tagGangCardResult& result) const;
    void ShowBaoTingStatue();
    void CancelBaoTingStatue();
    void FinishBaoTingStatue();
    void ShowMutiGangCardStatue(const uint8_t choices[4]);
    void CloseMutiGangCardStatue();

    void ShowSameDisCard(uint8_t card);
    void ClearSameDisCard();
    void RefrashCardsRes(int resType);
    void clearCardControl();

private:
    struct HandInput;
    HandInput buildHandInput() const;
    HandCardSprite* makeHandTile(uint8_t card);
    void layoutHand(bool lastApart);
    void placeMeld(Meld& meld, int weaveIndex);
    void addMeld(uint8_t kind, uint8_t card, bool concealed, int providerView, bool fromSelf);
    PengCardSprite* makeMeldTile(uint8_t card, bool faceDown);
    void removeHandAt(size_t index);
    void removeAllHand();
    int handZOrder(int index) const;
    // Drawing order of the order-th face-up tile of a column (melds, the round end's hand).
    int faceUpColumnZOrder(int order) const;
    int resType() const;
    uint8_t magicCard() const;
    bool atGameEnd_ = false;

    int userType_ = 1;
    SparrowCardLayer* cardLayer_ = nullptr;
    std::vector<HandCardSprite*> hand_;
    std::vector<Meld> melds_;
    std::vector<OutCardSprite*> river_;
    bool isBanker_ = false;
    bool isListen_ = false;
    bool isCanTingCard_ = false;
    bool tingCardFinish_ = false;
    bool lastApart_ = false;
};
