/*
 * Builds a framed two-column list of player names and network addresses, and tells whether any
 * address occurs twice. hasSharedAddress and the colour of each entry rest on the same
 * sharesAddress test, so a list has red entries exactly when hasSharedAddress is true for it. The
 * seated list must hold no null pointers, as each entry is read directly.
 */
#include "gametable/PlayerIPTipsLayer.h"

#include <cstdio>

#include "app/GlobalUserData.h"
#include "app/Utf8Text.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kColumnWidth = 420;
constexpr float kRowHeight = 40;
constexpr float kFontSize = 28;
// Over the rule line (its centre at h/2 + 90) instead of on it.
constexpr float kFrameLift = 112;
constexpr float kAddressOffset = 220;
constexpr int kNameBudget = 12;
const engine::Color4B kSharedColour(255, 0, 0, 255);
const engine::Color4B kPlainColour(255, 241, 175, 255);

bool sharesAddress(const GlobalUserData* user, const std::vector<GlobalUserData*>& seated) {
    // Zero counts as no address, so two players with 0 are not reported as sharing.
    if (user->dwClientIP == 0) return false;
    for (const GlobalUserData* other : seated) {
        // Players are told apart by pointer, so an entry never matches itself.
        if (other != user && other->dwClientIP == user->dwClientIP) return true;
    }
    return false;
}

}  // namespace

std::string PlayerIPTipsLayer::dottedAddress(uint32_t address) {
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 24) & 0xFF);
    return text;
}

bool PlayerIPTipsLayer::hasSharedAddress(const std::vector<GlobalUserData*>& seated) {
    if (seated.size() < 2) return false;
    for (const GlobalUserData* user : seated) {
        if (sharesAddress(user, seated)) return true;
    }
    return false;
}

// Gives nullptr when initialisation fails; otherwise the layer is autoreleased, so the caller has
// to add it to a parent or retain it.
PlayerIPTipsLayer* PlayerIPTipsLayer::create(const std::vector<GlobalUserData*>& seated) {
    auto* layer = new PlayerIPTipsLayer();
    if (!layer->initWithPlayers(seated)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlayerIPTipsLayer::initWithPlayers(const std::vector<GlobalUserData*>& seated) {
    if (!Layer::init()) return false;
    setName(kName);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* frame = engine::Sprite::createWithSpriteFrameName("game_ip_tips_frame.png");
    frame->setAnchorPoint(engine::Vec2(0.5f, 0));
    frame->setPosition(visible.width / 2, visible.height / 2 + kFrameLift);
    addChild(frame, 0, "ipTipsFrame");
    // Names and addresses are children of the frame, so the positions below count from the frame's
    // corner, not the screen's.
    engine::Size size = frame->getContentSize();
    // Two columns of entries, top down, inside the frame.
    float left = size.width / 2 - kColumnWidth + 20;
    float top = size.height - 50;
    int k = 0;
    for (GlobalUserData* user : seated) {
        // Entries fill row by row: k = 0 and 1 share the top row, k = 2 starts the left column
        // again, 40 lower.
        float x = left + kColumnWidth * static_cast<float>(k % 2);
        float y = top - kRowHeight * static_cast<float>(k / 2);
        const engine::Color4B& colour = sharesAddress(user, seated) ? kSharedColour : kPlainColour;
        auto* name = engine::Label::createWithSystemFont(subTextStringForLenUTF8(user->szNickName, kNameBudget), "Arial",
                                                         kFontSize);
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(x, y);
        name->setTextColor(colour);
        frame->addChild(name, 1, "ipTipsName" + std::to_string(k));
        auto* address = engine::Label::createWithSystemFont(dottedAddress(user->dwClientIP), "Arial", kFontSize);
        address->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The address starts 220 * 0.9 = 198 right of the name, which leaves 222 of the 420 wide
        // column for it.
        address->setPosition(x + kAddressOffset * 0.9f, y);
        address->setTextColor(colour);
        frame->addChild(address, 1, "ipTipsAddress" + std::to_string(k));
        ++k;
    }
    return true;
}
