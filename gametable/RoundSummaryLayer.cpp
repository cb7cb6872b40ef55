/*
 * Builds a modal panel from a finished round's record: a title, a row for each seated chair and
 * one button. All of the record is read while the panel is built and nothing of it is kept; the
 * match-over flag alone is stored, because the button's listener needs it later to choose between
 * leaving and the next round. NetworkProcessCenter supplies the players and carries out that
 * choice.
 */
#include "gametable/RoundSummaryLayer.h"

#include <string>

#include "app/GlobalUserData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TableMessages.h"

namespace {

const engine::Color4B kDim(0, 0, 0, 150);
const engine::Color4B kPanel(16, 40, 30, 235);
const engine::Color4B kTitleColour(255, 224, 130, 255);
const engine::Color4B kTextColour(255, 255, 255, 255);
const engine::Color4B kWinColour(255, 112, 67, 255);
constexpr float kPanelWidth = 760;
constexpr float kPanelHeight = 420;
constexpr float kRowHeight = 56;

// The minus sign comes from to_string, so 8 gives "+8", -8 gives "-8" and 0 stays "0".
std::string signedScore(int score) { return (score > 0 ? "+" : "") + std::to_string(score); }

}  // namespace

RoundSummaryLayer* RoundSummaryLayer::create(const GameEndInfo& end, bool matchOver) {
    auto* layer = new RoundSummaryLayer();
    if (!layer->initWithEnd(end, matchOver)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RoundSummaryLayer::initWithEnd(const GameEndInfo& end, bool matchOver) {
    if (!Layer::init()) return false;
    matchOver_ = matchOver;
    // Loaded before the button is made, which takes its picture from the sprite frames (PLIST) and
    // not from a file of its own.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common_image.plist");
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addChild(engine::LayerColor::create(kDim), 0, "summaryDim");
    auto* panel = engine::LayerColor::create(kPanel, kPanelWidth, kPanelHeight);
    panel->setPosition((visible.width - kPanelWidth) / 2, (visible.height - kPanelHeight) / 2);
    addChild(panel, 1, "summaryPanel");

    // The round counts as drawn when no chair has a win kind; a single non-zero entry turns the
    // title to the finished one.
    bool drawn = true;
    for (int32_t kind : end.dwHuKind) drawn = drawn && kind == 0;
    auto* title = engine::Label::createWithSystemFont(drawn ? "流局" : "本局结束", "Arial", 36);
    title->setTextColor(kTitleColour);
    title->setPosition(kPanelWidth / 2, kPanelHeight - 40);
    panel->addChild(title, 1, "summaryTitle");

    auto* center = NetworkProcessCenter::GetInstance();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        UserFaceInfo* face = center ? center->getUserFace(chair) : nullptr;
        if (!face) continue;
        // Rows are placed by chair, not by how many were drawn, so an empty chair leaves a gap.
        // Chair 0 is at 420 - 110 = 310 and chair 3 at 310 - 3 * 56 = 142, which is above the
        // button at 50.
        float y = kPanelHeight - 110 - kRowHeight * static_cast<float>(chair);
        bool winner = end.dwHuKind[chair] != 0;
        // A winner is marked as self-drawn when the record names no provider, otherwise as winning
        // on a discard. Among the others, the chair that provided the tile is marked as having
        // dealt it, and the rest get an empty note.
        std::string note = winner ? (end.wProvideUser == NetworkProcessCenter::kNoChair ? "自摸" : "胡牌")
                                  : (end.wProvideUser == chair ? "点炮" : "");
        auto* name = engine::Label::createWithSystemFont(face->GetUserData()->szNickName, "Arial", 26);
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(50, y);
        name->setTextColor(winner ? kWinColour : kTextColour);
        panel->addChild(name, 1, "summaryName" + std::to_string(chair));
        auto* mark = engine::Label::createWithSystemFont(note, "Arial", 24);
        mark->setPosition(340, y);
        mark->setTextColor(kWinColour);
        panel->addChild(mark, 1, "summaryNote" + std::to_string(chair));
        auto* score = engine::Label::createWithSystemFont(signedScore(end.lGameScore[chair]), "Arial", 28);
        // Anchored at the right edge, so scores of different length line up at x = 700, as the
        // names do on the left at 50.
        score->setAnchorPoint(engine::Vec2(1, 0.5f));
        score->setPosition(kPanelWidth - 60, y);
        score->setTextColor(kTextColour);
        panel->addChild(score, 1, "summaryScore" + std::to_string(chair));
    }

    auto* button = engine::ui::Button::create("common_btn_green.png", "", "", engine::TextureResType::PLIST);
    button->setTitleText(matchOver ? "离开" : "继续");
    button->setTitleFontSize(30);
    button->setPressedActionEnabled(true);
    button->setPosition(engine::Vec2(kPanelWidth / 2, 50));
    button->setName("continueButton");
    button->addClickEventListener([this](engine::Ref*) { onContinuePressed(); });
    panel->addChild(button, 2);

    // Modal: nothing behind the summary takes touches.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch; with false the listener would not take it, and swallowing
    // would have no effect.
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    return true;
}

void RoundSummaryLayer::onContinuePressed() {
    auto* center = NetworkProcessCenter::GetInstance();
    // Without a center the press does nothing and the panel stays.
    if (!center) return;
    if (matchOver_) {
        center->quitGame();
    } else {
        center->continueGame();
    }
}
