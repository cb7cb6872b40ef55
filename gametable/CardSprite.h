#pragma once
// The tile sprites of the table: a back picture with the tile's face on it and the marks a tile
// can carry (ting flag, magic flag, grey mask, same-tile highlight, provider arrow). The kind of
// sprite decides which pictures it shows (CardArt.h); the back style can change at any time.
#include <cstdint>

#include "engine/scene/Sprite.h"
#include "gametable/CardArt.h"

namespace engine {
class LayerColor;
}

class CardSprite : public engine::Sprite {
public:
    // A tile of the given kind and value in the back style resType (1-3); magicCard is the
    // round's wild tile (0: none), which gets the magic flag.
    static CardSprite* create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard);
    bool initCard(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard);

    virtual int getCardIndex() const { return cardIndex_; }
    virtual void setCardIndex(int index) { cardIndex_ = index; }
    virtual uint8_t getCardNumber() const { return cardNumber_; }
    virtual int getSortIndex() const { return sortIndex_; }
    virtual void setSortIndex(int sortIndex) { sortIndex_ = sortIndex; }
    virtual bool getIsKouStatus() const { return isKou_; }
    virtual void setIsKouStatus(bool kou);
    virtual _CardSpriteType getCardType() const { return cardType_; }
    virtual bool getIsMask() const { return isMask_; }
    virtual int getCardResType() const { return resType_; }
    virtual int getproviderPos() const { return providerPos_; }

    // Grey mask over the whole tile.
    virtual void SetMask(bool mask);
    // Highlight of a discard equal to the raised hand tile.
    void setSameCardHighlight(bool on);
    bool getIsSameCardHighlight() const { return highlight_ != nullptr && isHighlighted_; }
    void setTingFlag(bool on);
    bool getIsTingFlag() const { return isTing_; }
    virtual void setMagicFlag(bool on);
    bool getIsMagic() const { return isMagic_; }
    // The arrow naming the seat a meld tile came from (a view seat), or the own-draw mark.
    void SetProviderDirection(int providerView, bool fromSelf);
    void clearProviderDirection();

    // Reloads back and face for another back style.
    void RefrashCardRes(int resType);

protected:
    CardSprite() = default;
    void refreshImages();

private:
    void placeFace();
    void placeMagicFlag();

    int cardIndex_ = 0;
    uint8_t cardNumber_ = 0;
    int sortIndex_ = 0;
    bool isKou_ = false;
    _CardSpriteType cardType_ = CARD_HAND_UNDER;
    bool isMask_ = false;
    bool isHighlighted_ = false;
    bool isTing_ = false;
    bool isMagic_ = false;
    int resType_ = 1;
    int providerPos_ = -1;
    engine::Sprite* face_ = nullptr;
    engine::Sprite* coverBoard_ = nullptr;
    engine::LayerColor* mask_ = nullptr;
    engine::LayerColor* highlight_ = nullptr;
    engine::Sprite* tingFlag_ = nullptr;
    engine::Sprite* magicFlag_ = nullptr;
};

// A tile in a hand. The local player's tiles are face up, can be raised by 25 points above the
// hand's base line, dragged and masked; the other seats' tiles show their backs.
class HandCardSprite : public CardSprite {
public:
    static constexpr float kRaiseHeight = 25.0f;

    static HandCardSprite* create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard);

    bool getIsActive() const { return isActive_; }
    // Raises (only while touch is enabled) or lowers the tile.
    void setActice(bool active);
    bool getTouchEnable() const { return touchEnable_; }
    void setTouchEnable(bool enable) { touchEnable_ = enable; }
    // A masked tile cannot be touched; removing the mask enables it again.
    void SetMask(bool mask) override;
    void setMagicFlag(bool on) override;
    // The tile's place on the hand's base line; raising and dragging move it from there.
    const engine::Vec2& getDragOriginalPos() const { return basePos_; }
    void setDragOriginalPos(const engine::Vec2& position);

private:
    HandCardSprite() = default;
    bool isActive_ = false;
    bool touchEnable_ = false;
    engine::Vec2 basePos_;
};

// A tile of a laid-down meld.
class PengCardSprite : public CardSprite {
public:
    static PengCardSprite* create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard);
    int getCurWeave() const { return curWeave_; }
    void setCurWeave(int weave) { curWeave_ = weave; }

protected:
    PengCardSprite() = default;

private:
    int curWeave_ = 0;
};

// A face-down tile of a concealed kong.
class KouCardSprite : public PengCardSprite {
public:
    static KouCardSprite* create(_CardSpriteType type, uint8_t cardNumber, int resType);
};

// A discard in a river.
class OutCardSprite : public CardSprite {
public:
    static OutCardSprite* create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard);

private:
    OutCardSprite() = default;
};

// The last discard, shown large in the middle of the table until it is claimed or moved to its
// owner's river.
class ActionSpriteCard : public CardSprite {
public:
    static ActionSpriteCard* create(uint8_t cardNumber, uint16_t outUser, int resType, uint8_t magicCard);
    uint16_t getOutUser() const { return outUser_; }
    // Places the tile in front of the view seat (0 right, 1 bottom, 2 left, 3 top) that discarded it.
    void SetViewPos(int viewSeat);

private:
    ActionSpriteCard() = default;
    uint16_t outUser_ = 0xFFFF;
};
