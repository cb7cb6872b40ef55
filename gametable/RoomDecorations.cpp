/*
 * Picks the desk picture and draws the room boxes and the rule line into a parent node given by
 * the caller. Nothing is kept between calls: the nodes belong to the parent and can be found there
 * by name, and each call adds a new set. Texts go one level above their frames, at zOrder + 1.
 * ruleText only builds the string; addRuleLine draws it and makes it fit.
 */
#include "gametable/RoomDecorations.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace roomdecor {
namespace {

// Distance of each box from the middle of the screen, so 116 stay free between the two.
constexpr float kBoxGap = 58;
constexpr float kBoxLift = 17;
constexpr float kInfoFontSize = 24;
constexpr float kRuleFontSize = 21;
constexpr float kRuleMargin = 12;  // between the rule text and its frame's rounded ends
const engine::Color4B kCaptionColour(74, 206, 154, 255);
const engine::Color4B kValueColour(223, 205, 53, 255);
const engine::Color4B kRuleColour(160, 198, 195, 255);

engine::Label* addLabel(engine::Node* parent, const std::string& text, const std::string& name, float x, float y,
                        float size, const engine::Color4B& colour, int zOrder) {
    auto* label = engine::Label::createWithSystemFont(text, "Arial", size);
    label->setTextColor(colour);
    label->setPosition(x, y);
    parent->addChild(label, zOrder, name);
    return label;
}

}  // namespace

std::string deskBackground(int deskStyle) {
    switch (deskStyle) {
        case 0: return "tavu_desk_background_1.jpg";
        case 2: return "tavu_desk_background_2.jpg";
        // Style 1 ends here too, as does any negative or unknown style.
        default: return "tavu_desk_background_3.jpg";
    }
}

RoomBoxes addRoomBoxes(engine::Node* parent, int zOrder) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* left = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe.png");
    // Anchored at its right edge, and the other box at its left, so a wider picture grows outwards
    // and the gap in the middle stays the same.
    left->setAnchorPoint(engine::Vec2(1, 0.5f));
    left->setPosition(visible.width / 2 - kBoxGap, visible.height / 2 + kBoxLift);
    parent->addChild(left, zOrder, "roomInfoFrame");
    auto* right = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe.png");
    right->setAnchorPoint(engine::Vec2(0, 0.5f));
    right->setPosition(visible.width / 2 + kBoxGap, visible.height / 2 + kBoxLift);
    parent->addChild(right, zOrder, "playCountFrame");
    // Captions and values have fixed positions while the boxes follow the visible size. At 1280 x
    // 720 the boxes are centred at y 377, between captions at 396 and values at 355.
    addLabel(parent, "房号", "roomNumberCaption", 516, 396, kInfoFontSize, kCaptionColour, zOrder + 1);
    addLabel(parent, "局数", "playCountCaption", 761, 396, kInfoFontSize, kCaptionColour, zOrder + 1);
    RoomBoxes boxes;
    // Both values start empty, and the caller fills them through the returned pointers, which stay
    // valid only while the labels exist.
    boxes.roomNumber = addLabel(parent, "", "roomNumberLabel", 515, 355, kInfoFontSize, kValueColour, zOrder + 1);
    boxes.playCount = addLabel(parent, "", "playCountLabel", 762, 355, kInfoFontSize, kValueColour, zOrder + 1);
    return boxes;
}

std::string ruleText(const RuleFlags& flags) {
    std::string text = flags.vesho ? "Vesho" : "Qelaro";
    text += flags.selfDrawn ? "·自摸玩法" : "·点炮玩法";
    // Each flag is taken by itself, whatever vesho says. Vesho, selfDrawn and kaZi give
    // "Vesho·自摸玩法·卡子".
    if (flags.queMen) text += "·缺门";
    if (flags.kaZi) text += "·卡子";
    if (flags.lianJiu) text += "·连九";
    if (flags.daJiangMo) text += "·大将抹";
    if (flags.banBanGao) text += "·般般高";
    return text;
}

void addRuleLine(engine::Node* parent, const std::string& text, int zOrder) {
    auto* frame = engine::Sprite::createWithSpriteFrameName("qela_table_infoframe2.png");
    frame->setPosition(640, 450);
    parent->addChild(frame, zOrder, "wanfaFrame");
    auto* label = addLabel(parent, text, "wanfaLabel", 643, 450, kRuleFontSize, kRuleColour, zOrder + 1);
    // Every rule of a Vesho room on is wider than the frame at the usual size.
    const float room = frame->getContentSize().width - 2 * kRuleMargin;
    const float width = label->getContentSize().width;
    // Only ever shrinks. With a frame 400 wide, 376 are usable, so a text of 470 is scaled by 0.8,
    // while one of 300 keeps its size.
    if (width > room) label->setScale(room / width);
}

}  // namespace roomdecor
