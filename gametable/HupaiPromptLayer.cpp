/*
 * Draws a panel with the tiles of a prompt list and, under each, how many are left.
 * setCurHupaiType throws away the previous tiles, sizes the background through panelSize and
 * places the new ones through tilePosition; a list of more than 33 is replaced by a single
 * any-tile picture. RefrashCardBack changes the style of the tiles on show and of those made
 * later.
 */
#include "gametable/HupaiPromptLayer.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gametable/CardSprite.h"

namespace {

constexpr int kAnyTileThreshold = 33;
const engine::Vec2 kPanelOrigin(280, 160);
constexpr float kPanelPadding = 10;
constexpr float kTileLift = 40;
constexpr float kCountFontSize = 16;
const engine::Color4B kCountColour(255, 236, 140, 255);

// Rounds up: a full row of kTilesPerRow counts as 1 row, and one tile more makes 2.
int rowsFor(int n) { return (n + HupaiPromptLayer::kTilesPerRow - 1) / HupaiPromptLayer::kTilesPerRow; }

}  // namespace

// Gives the place of tile k of n, with y growing upwards. The last row sits at rowHeight - 40 and
// earlier rows lie kRowStep higher each. With kTilesPerRow + 1 tiles, tile 0 gets rowHeight +
// kRowStep - 40 and the last one rowHeight - 40. When n fills its rows exactly, n / kTilesPerRow
// is one too high, so one kRowStep is taken off.
engine::Vec2 HupaiPromptLayer::tilePosition(int k, int n, float rowHeight) {
    float x = static_cast<float>(k % kTilesPerRow) * kCellWidth + kTilesLeft;
    if (n < kTilesPerRow) return engine::Vec2(x, rowHeight - kTileLift);
    float y = kRowStep * static_cast<float>(n / kTilesPerRow) + rowHeight - kRowStep * static_cast<float>(k / kTilesPerRow) -
              (n % kTilesPerRow == 0 ? kRowStep : 0.0f) - kTileLift;
    return engine::Vec2(x, y);
}

engine::Size HupaiPromptLayer::panelSize(int n, float rowHeight) {
    // Must use the same limit as setCurHupaiType: 33 tiles are still laid out singly, while 34
    // need room for one picture.
    if (n > kAnyTileThreshold) return engine::Size(kCellWidth + kTilesLeft, rowHeight + kPanelPadding);
    if (n >= kTilesPerRow) {
        return engine::Size(kTilesPerRow * kCellWidth + kTilesLeft,
                            static_cast<float>(rowsFor(n)) * rowHeight + kPanelPadding);
    }
    return engine::Size(static_cast<float>(n) * kCellWidth + kTilesLeft, rowHeight + kPanelPadding);
}

HupaiPromptLayer* HupaiPromptLayer::create() {
    return engine::autoreleasedIfInitialised(new HupaiPromptLayer());
}

bool HupaiPromptLayer::init() {
    if (!Layer::init()) return false;
    setName("HupaiPromptLayer");
    setContentSize(engine::Size(0, 0));
    background_ = engine::Scale9Sprite::createWithSpriteFrameName("game_bg_hupaitishi.png");
    background_->setAnchorPoint(engine::Vec2(0, 0));
    background_->setPosition(kPanelOrigin);
    // Measured before setCurHupaiType stretches the background; read later, it would give the
    // height of the whole panel.
    rowHeight_ = background_->getContentSize().height;
    addChild(background_, 0, "hupaiBackground");
    return true;
}

void HupaiPromptLayer::setCurHupaiType(const std::vector<rules::tagTingPromptResult>& prompts) {
    // An empty list changes nothing, so the tiles of the previous one stay on show.
    if (prompts.empty()) return;
    prompts_ = prompts;
    // The nodes must leave the background before the list is cleared, as the list is how they are
    // found. The title isn't in it and is removed by name.
    for (engine::Node* tile : tiles_) tile->removeFromParent();
    tiles_.clear();
    background_->removeChildByName("hupaiTitle");
    int n = static_cast<int>(prompts.size());
    engine::Size size = panelSize(n, rowHeight_);
    background_->setPreferredSize(size);
    if (n > kAnyTileThreshold) {
        auto* any = engine::Sprite::create("cards/qela_anycard.png");
        any->setAnchorPoint(engine::Vec2(0, 0.5f));
        any->setPosition(kTilesLeft, rowHeight_ - kTileLift);
        background_->addChild(any, 1, "anyTile");
        tiles_.push_back(any);
    } else {
        for (int k = 0; k < n; ++k) {
            const rules::tagTingPromptResult& prompt = prompts[static_cast<size_t>(k)];
            auto* tile = CardSprite::create(CARD_PENG_TOP, prompt.cbCardData, resType_, 0);
            tile->setScale(kTileScale);
            tile->setAnchorPoint(engine::Vec2(0, 0.5f));
            tile->setPosition(tilePosition(k, n, rowHeight_));
            tile->setName("hupaiTile");
            auto* left = engine::Label::createWithSystemFont(std::to_string(prompt.nCardLeft) + "张", "Arial",
                                                             kCountFontSize);
            left->setTextColor(kCountColour);
            left->setAnchorPoint(engine::Vec2(0.5f, 1));
            left->setPosition(tile->getContentSize().width / 2, 2);
            // Cancels the scale inherited from the tile, so the count appears at its own font
            // size.
            left->setScale(1 / kTileScale);
            tile->addChild(left, 40, "cardLeftLabel");
            background_->addChild(tile, 1);
            tiles_.push_back(tile);
        }
    }
    auto* title = engine::Sprite::createWithSpriteFrameName("game_hu_tishi.png");
    title->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Halfway up the new panel size, which is why the title is made again for each list.
    title->setPosition(10, size.height / 2);
    background_->addChild(title, 1, "hupaiTitle");
}

void HupaiPromptLayer::RefrashCardBack(int resType) {
    resType_ = resType;
    for (engine::Node* node : tiles_) {
        // The any-tile picture is a plain sprite, so the cast gives null and it is left alone.
        if (auto* tile = dynamic_cast<CardSprite*>(node)) tile->RefrashCardRes(resType);
    }
}
