/*
 * Draws one score panel per seated player around the middle of the visible area. The caller
 * creates the layer, calls showSettlementDetail once to fill it and adds it to its own scene; the
 * chair selects the score and the side selects the place.
 */
#include "replay/RepGameEndLayer.h"

#include <cstdlib>
#include <string>

#include "app/ButtonFeedback.h"
#include "engine/render/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kGlyphWidth = 37;
constexpr int kGlyphHeight = 52;
constexpr float kDigitsMargin = 8;

// Where each side's panel sits, from the middle of the visible area.
engine::Vec2 panelOffset(int side) {
    // With a visible area of 1280 by 720 the middle is (640, 360), so side 0 lands at (990, 400)
    // and side 1, the default case, at (640, 240).
    switch (side) {
        case 0: return {350, 40};
        case 2: return {-350, 40};
        case 3: return {0, 210};
        default: return {0, -120};
    }
}

}  // namespace

RepGameEndLayer* RepGameEndLayer::create() {
    auto* layer = new RepGameEndLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The replay screen finds and removes the layer by this name.
    layer->setName(kName);
    layer->autorelease();
    return layer;
}

void RepGameEndLayer::showSettlementDetail(const std::array<int32_t, 4>& scores, int playerCount,
                                           const std::function<int(int chair)>& sideOfChair) {
    screens::playCommonSound(kEndSound);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 middle(visible.width / 2, visible.height / 2);
    // The second bound keeps chair inside the four scores even if playerCount is larger.
    for (int chair = 0; chair < playerCount && chair < 4; ++chair) {
        const int side = sideOfChair(chair);
        if (side < 0) continue;
        auto* panel = engine::Sprite::createWithSpriteFrameName("game_bg_jiesuan.png");
        panel->setPosition(middle + panelOffset(side));
        addChild(panel, 0, "repScore" + std::to_string(chair));
        const int32_t score = scores[static_cast<size_t>(chair)];
        // llabs works in 64 bits, so even the lowest int32_t has a positive counterpart. The atlas
        // starts at '0', and ':' follows '9' in ASCII, so it picks the eleventh cell: -25 becomes
        // ":25" from the negative image.
        auto* digits = engine::LabelAtlas::create(":" + std::to_string(std::llabs(score)),
                                                  score < 0 ? "number/game_jiesuan_jian.png" : "number/game_jiesuan_jia.png",
                                                  kGlyphWidth, kGlyphHeight, '0');
        digits->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size size = panel->getContentSize();
        digits->setPosition(size.width / 2, size.height / 2);
        // The panel is narrow enough to sit between the control bar's back and forward buttons;
        // a score too long for it is drawn smaller rather than over the panel's edge.
        const float room = size.width - 2 * kDigitsMargin;
        const float width = digits->getContentSize().width;
        // On a panel 164 wide the room is 148; ":1200" is 5 glyphs of 37, or 185, and is scaled by
        // 148 / 185 = 0.8. Shorter texts keep their size.
        if (width > room && width > 0) digits->setScale(room / width);
        panel->addChild(digits, 1, "repScoreDigits");
    }
}
