/*
 * Builds a tile from a back picture and child sprites for cover board, face and marks. initCard
 * stores the kind, value and style, and refreshImages derives the pictures from them; it runs
 * again whenever the style or the face-down state changes, so those fields must be set before it
 * is called. Marks are created when first switched on and afterwards just shown or hidden, except
 * the provider arrow, which is made anew each time. The subclasses share initCard and
 * finishCreate, and HandCardSprite adds touch, raising and sorting.
 */
#include "gametable/CardSprite.h"

#include "engine/core/Log.h"
#include "engine/scene/Layer.h"

namespace {

// Drawing order within a tile: the face covers the board, the flags and arrow lie on the face, and
// the mask comes last so that it darkens everything beneath it.
constexpr int kZCoverBoard = 1;
constexpr int kZFace = 2;
constexpr int kZMagicFlag = 20;
constexpr int kZTingFlag = 21;
constexpr int kZDirection = 25;
constexpr int kZHighlight = 29;
constexpr int kZMask = 30;
// Hand tiles carry their flags at the face's top-left corner; smaller tiles a smaller flag.
const engine::Vec2 kHandFlagPosition(6, 97);
constexpr float kSmallFlagScale = 0.6f;
const engine::Color4B kMaskColour(0, 0, 0, 110);
const engine::Color4B kHighlightColour(255, 214, 64, 110);
// Where the last discard is shown, by the view seat that made it.
const engine::Vec2 kShownDiscardPlaces[4] = {{940, 470}, {587, 280}, {210, 470}, {587, 650}};

// CARD_ACTION counts as a hand tile because it shows the hand face at the same offset, so the
// full-size flag fits it too.
bool isHandType(_CardSpriteType type) { return type <= CARD_HAND_TOP || type == CARD_ACTION; }

// Arrow rotation (the picture points up) towards a view seat's place on the screen.
float arrowRotationTowards(int viewSeat) {
    switch (viewSeat) {
        case 0: return 90.0f;
        case 1: return 180.0f;
        case 2: return -90.0f;
        default: return 0.0f;
    }
}

// Takes over a newly made sprite: it is deleted if its initialisation failed, otherwise handed to
// the autorelease pool, so a caller that wants to keep it must add it to a parent or retain it.
template <typename T>
T* finishCreate(T* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

CardSprite* CardSprite::create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard) {
    auto* sprite = new CardSprite();
    return finishCreate(sprite, sprite->initCard(type, cardNumber, resType, magicCard));
}

bool CardSprite::initCard(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard) {
    if (!Sprite::init()) return false;
    cardType_ = type;
    cardNumber_ = cardNumber;
    sortIndex_ = cardNumber;
    resType_ = resType;
    isKou_ = type == CARD_KOU_SIDE || type == CARD_KOU_TOP || type == CARD_KOU_UNDER;
    refreshImages();
    // setMagicFlag is virtual and the object is fully constructed here, so for a hand tile this
    // also changes the sort index set above. Face-down tiles get no flag, as it would give their
    // value away.
    if (magicCard != 0 && cardNumber == magicCard && !isKou_) setMagicFlag(true);
    return true;
}

void CardSprite::setIsKouStatus(bool kou) {
    if (kou == isKou_) return;
    isKou_ = kou;
    refreshImages();
}

void CardSprite::RefrashCardRes(int resType) {
    resType_ = resType;
    refreshImages();
}

void CardSprite::refreshImages() {
    _CardSpriteType backType = cardType_;
    if (isKou_ && backType != CARD_KOU_SIDE && backType != CARD_KOU_TOP && backType != CARD_KOU_UNDER) {
        // Recovers the view seat from the enum's numbering: hand kinds are 0 to 3, meld kinds
        // start at 4 and discards at 8. CARD_PENG_TOP is 7 - 4 = 3 and becomes CARD_KOU_TOP;
        // CARD_OUT_LEFT is 10 - 8 = 2 and becomes CARD_KOU_SIDE. cardType_ itself is untouched, so
        // turning the tile up again restores its own pictures. Renumbering the enum would break
        // this.
        int seat = backType <= CARD_HAND_TOP ? backType : backType >= CARD_OUT_RIGHT ? backType - 8 : backType - 4;
        backType = cardart::kouType(seat);
    }
    std::string back = cardart::backFrameName(backType, resType_);
    if (backType == CARD_ACTION || cardart::isValidResType(resType_)) {
        setSpriteFrame(back);
    } else {
        ENGINE_LOG_WARN("Invalid spriteFrameName %s", back.c_str());
        // No back, but the tile keeps the place a back would take.
        engine::Size size = getContentSize();
        // A tile that already had a back keeps that size; one without a width yet borrows the size
        // of the style 1 back of the same kind. The size is read before the frame is replaced and
        // set again afterwards.
        if (size.width <= 0) {
            auto* probe = engine::Sprite::createWithSpriteFrameName(cardart::backFrameName(backType, 1));
            size = probe->getContentSize();
        }
        setSpriteFrame("");
        setContentSize(size);
    }

    std::string cover = cardart::coverBoardFrameName(cardType_, resType_);
    // The board goes when the kind or style has none or the tile is face down. The pointer is
    // cleared with the removal, because a later refresh tests it to decide between reusing and
    // creating.
    if (cover.empty() || isKou_) {
        if (coverBoard_) {
            coverBoard_->removeFromParent();
            coverBoard_ = nullptr;
        }
    } else if (coverBoard_) {
        coverBoard_->setSpriteFrame(cover);
    } else {
        coverBoard_ = engine::Sprite::createWithSpriteFrameName(cover);
        coverBoard_->setAnchorPoint(engine::Vec2(0, 0));
        addChild(coverBoard_, kZCoverBoard, "coverBoard");
    }

    std::string face = isKou_ ? "" : cardart::faceFrameName(cardType_, cardNumber_);
    if (face.empty()) {
        if (face_) {
            face_->removeFromParent();
            face_ = nullptr;
        }
        // placeFace uses face_ without a check, so a tile without a face must leave here.
        return;
    }
    if (!face_) {
        face_ = engine::Sprite::createWithSpriteFrameName(face);
        addChild(face_, kZFace, "face");
    } else {
        face_->setSpriteFrame(face);
    }
    placeFace();
}

void CardSprite::placeFace() {
    const engine::Size& size = face_->getContentSize();
    engine::Vec2 topLeft = cardart::faceOffset(cardType_);
    // The table gives the top-left corner, but the sprite is placed by its centre so that a turn
    // of 180 degrees leaves it on the same area. A face 40 by 30 at offset (26, 31) is centred on
    // (46, 16).
    face_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    face_->setPosition(topLeft.x + size.width / 2, topLeft.y - size.height / 2);
    face_->setRotation(cardart::faceRotation(cardType_));
}

void CardSprite::SetMask(bool mask) {
    isMask_ = mask;
    // Created at the tile's current size the first time it is needed; switching off a mask that
    // was never on creates nothing.
    if (mask && !mask_) {
        const engine::Size& size = getContentSize();
        mask_ = engine::LayerColor::create(kMaskColour, size.width, size.height);
        addChild(mask_, kZMask, "mask");
    }
    if (mask_) mask_->setVisible(mask);
}

void CardSprite::setSameCardHighlight(bool on) {
    isHighlighted_ = on;
    if (on && !highlight_) {
        const engine::Size& size = getContentSize();
        highlight_ = engine::LayerColor::create(kHighlightColour, size.width, size.height);
        addChild(highlight_, kZHighlight, "highlight");
    }
    if (highlight_) highlight_->setVisible(on);
}

void CardSprite::setTingFlag(bool on) {
    isTing_ = on;
    if (on && !tingFlag_) {
        tingFlag_ = engine::Sprite::createWithSpriteFrameName("tingFlag.png");
        tingFlag_->setAnchorPoint(engine::Vec2(0, 1));
        tingFlag_->setPosition(kHandFlagPosition);
        addChild(tingFlag_, kZTingFlag, "tingFlag");
    }
    if (tingFlag_) tingFlag_->setVisible(on);
}

void CardSprite::setMagicFlag(bool on) {
    isMagic_ = on;
    if (on && !magicFlag_) {
        magicFlag_ = engine::Sprite::createWithSpriteFrameName("qela_game_mgcard_flag.png");
        magicFlag_->setAnchorPoint(engine::Vec2(0, 1));
        addChild(magicFlag_, kZMagicFlag, "magicFlag");
        // The place depends on the kind alone, which is fixed after initCard, so setting it once
        // at creation is enough.
        placeMagicFlag();
    }
    if (magicFlag_) magicFlag_->setVisible(on);
}

void CardSprite::placeMagicFlag() {
    if (isHandType(cardType_)) {
        magicFlag_->setPosition(kHandFlagPosition);
        return;
    }
    magicFlag_->setScale(kSmallFlagScale);
    // The flag hangs by its top-left corner from the face's corner, for instance at (5, 74) on a
    // bottom seat's discard.
    magicFlag_->setPosition(cardart::faceOffset(cardType_));
}

void CardSprite::SetProviderDirection(int providerView, bool fromSelf) {
    // Removes an earlier arrow so that they do not pile up. It also resets providerPos_ to -1, so
    // the new seat has to be stored after it.
    clearProviderDirection();
    providerPos_ = providerView;
    auto* arrow = engine::Sprite::createWithSpriteFrameName(fromSelf ? "game_jiantou_zimo.png"
                                                                     : "game_jiantou_duijia.png");
    if (!fromSelf) arrow->setRotation(arrowRotationTowards(providerView));
    // At the face's corner, so that the face stays readable.
    const engine::Size& size = getContentSize();
    arrow->setScale(kSmallFlagScale);
    // A face-down tile has its arrow in the middle. Otherwise it sits 10 right of and 10 below the
    // face's corner: for CARD_PENG_UNDER, (6, 93) gives (16, 83).
    arrow->setPosition(isKou_ ? engine::Vec2(size.width / 2, size.height / 2)
                              : cardart::faceOffset(cardType_) + engine::Vec2(10, -10));
    addChild(arrow, kZDirection, "directionFlag");
}

void CardSprite::clearProviderDirection() {
    providerPos_ = -1;
    removeChildByName("directionFlag");
}

HandCardSprite* HandCardSprite::create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard) {
    auto* sprite = new HandCardSprite();
    return finishCreate(sprite, sprite->initCard(type, cardNumber, resType, magicCard));
}

void HandCardSprite::setActice(bool active) {
    // Raising needs touch to be enabled, while lowering is accepted at any time, so a tile
    // disabled while raised can still be put down.
    if (active && !touchEnable_) return;
    isActive_ = active;
    // Computed from the base place and not from the current one, so repeated calls do not add up
    // and a dragged tile returns to its slot.
    setPosition(basePos_.x, basePos_.y + (active ? kRaiseHeight : 0.0f));
}

void HandCardSprite::SetMask(bool mask) {
    CardSprite::SetMask(mask);
    // Overwrites whatever setTouchEnable had set. The raised state is not changed, so a raised
    // tile stays up when it is masked.
    touchEnable_ = !mask;
}

void HandCardSprite::setMagicFlag(bool on) {
    CardSprite::setMagicFlag(on);
    // Magic tiles sort first.
    setSortIndex(on ? 0 : getCardNumber());
}

void HandCardSprite::setDragOriginalPos(const engine::Vec2& position) {
    basePos_ = position;
    // Keeps a raised tile raised when the hand is laid out again: a new base y of 40 puts it at
    // 65.
    setPosition(basePos_.x, basePos_.y + (isActive_ ? kRaiseHeight : 0.0f));
}

PengCardSprite* PengCardSprite::create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard) {
    auto* sprite = new PengCardSprite();
    return finishCreate(sprite, sprite->initCard(type, cardNumber, resType, magicCard));
}

KouCardSprite* KouCardSprite::create(_CardSpriteType type, uint8_t cardNumber, int resType) {
    auto* sprite = new KouCardSprite();
    // The magic card is passed as 0, which makes initCard skip its comparison.
    return finishCreate(sprite, sprite->initCard(type, cardNumber, resType, 0));
}

OutCardSprite* OutCardSprite::create(_CardSpriteType type, uint8_t cardNumber, int resType, uint8_t magicCard) {
    auto* sprite = new OutCardSprite();
    return finishCreate(sprite, sprite->initCard(type, cardNumber, resType, magicCard));
}

ActionSpriteCard* ActionSpriteCard::create(uint8_t cardNumber, uint16_t outUser, int resType, uint8_t magicCard) {
    auto* sprite = new ActionSpriteCard();
    // Set before finishCreate, which deletes the sprite if initCard fails.
    sprite->outUser_ = outUser;
    return finishCreate(sprite, sprite->initCard(CARD_ACTION, cardNumber, resType, magicCard));
}

void ActionSpriteCard::SetViewPos(int viewSeat) {
    // The check guards the array index; for another seat number the tile stays where it was.
    if (viewSeat >= 0 && viewSeat <= 3) setPosition(kShownDiscardPlaces[viewSeat]);
}
