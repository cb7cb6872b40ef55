/*
 * Shows one round's end from a copied record together with the table's current state. initWithEnd
 * stores the record before LoadView, because the banner, the chair lines, the tiles and the sound
 * all read end_. LoadView in turn sets rules_ before it draws a chair, since showChair passes them
 * to roundresult::scoreLine. Scores and tiles come from the record; names, the banker, the room
 * rules and the match-over state come from NetworkProcessCenter.
 */
#include "results/GameOneEndLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "app/Utf8Text.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "results/FinalHandNode.h"
#include "results/ResultScreenshotShare.h"
#include "results/ResultWidgets.h"
#include "results/ShareChannelPanel.h"

using resultwidgets::find;
using resultwidgets::format;
using resultwidgets::setShown;
using resultwidgets::setText;

namespace {

constexpr int kWinSound = 9;
constexpr int kDiscarderSound = 5;
constexpr int kDrawnSound = 6;
const engine::Color4B kPositiveScore(245, 85, 37, 255);
const engine::Color4B kZeroScore(108, 190, 152, 255);
const engine::Color4B kNegativeScore(91, 190, 91, 255);

// A widget that is missing or is not a TextAtlas is skipped.
void setAtlas(engine::Node* root, const std::string& name, int number) {
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(find(root, name))) atlas->setString(std::to_string(number));
}

// Reduces the table rule to what the score lines need; a switch counts as on for any value but 0.
// Without table information the defaults of RoomRules apply.
roundresult::RoomRules rulesOf(const TAVU_GameTableUserInfo* info) {
    roundresult::RoomRules rules;
    if (info == nullptr) return rules;
    rules.cityType = info->TableRule.wGameCity;
    rules.gameType = info->TableRule.wGameType;
    rules.kaZi = info->TableRule.wKaZi != 0;
    rules.daJiangMo = info->TableRule.wDaJiangMo != 0;
    rules.lianJiu = info->TableRule.wLianJiu != 0;
    rules.banBanGao = info->TableRule.wBanBanGao != 0;
    return rules;
}

}  // namespace

// The layer joins the autorelease pool only after a successful init, so a failed one is deleted
// directly here.
GameOneEndLayer* GameOneEndLayer::create(const GameEndInfo& end) {
    auto* layer = new GameOneEndLayer();
    if (!layer->initWithEnd(end)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameOneEndLayer::initWithEnd(const GameEndInfo& end) {
    if (!Layer::init()) return false;
    setName(kName);
    setGameEndInfo(end);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Touches are taken but not swallowed here, unlike on the match result, which calls
    // swallowAllTouches.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    LoadView();
    return true;
}

void GameOneEndLayer::setGameEndInfo(const GameEndInfo& end) { end_ = end.record(); }

void GameOneEndLayer::LoadView() {
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const TAVU_GameTableUserInfo* info = table ? table->getTableInfo() : nullptr;
    rules_ = rulesOf(info);
    root_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(root_);
    showRoomInfo();
    showBanner();

    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "BtnContinue"), [this] { onContinuePressed(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "BtnTotalScore"), [this] { onTotalScorePressed(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "BtnShare"), [this] { onSharePressed(); });
    setButtonType(table != nullptr && table->getIsMatchOver());

    const bool dismissed = info != nullptr && info->cbMatchOver != 0;
    // A dismissed match is not also counted as drawn, so a record without a winner never shows
    // both marks on a chair.
    const bool drawn = !dismissed && end_.wHuUser == roundresult::kNoChair;
    const int players = tableSession().getPlayerNumRule();
    // The player count comes unclamped from the table rule; the second condition keeps the chair
    // within the per-chair arrays of the record.
    for (int chair = 0; chair < players && chair < GAME_PLAYER; ++chair) showChair(chair, dismissed, drawn);
    for (int chair = players; chair < GAME_PLAYER; ++chair) setShown(root_, "SpUserBg_" + std::to_string(chair), false);
    playResultSound();
}

void GameOneEndLayer::showRoomInfo() {
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const TAVU_GameTableUserInfo* info = table ? table->getTableInfo() : nullptr;
    resultwidgets::showRoomInfo(root_, info);
    const int played = info ? info->wPlayedCount : 0;
    const int rounds = info ? info->TableRule.wPlayCount : 0;
    setAtlas(root_, "AtlPlayingCount", played);
    setAtlas(root_, "AtlPlayCount", rounds);
}

// The sign of the local player's round total decides, so exactly one of the three banners is
// visible. A total of 0 shows "SpPingJu", which is also what a local chair outside the table gets.
void GameOneEndLayer::showBanner() {
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const uint16_t local = table ? table->getLocalChair() : roundresult::kNoChair;
    const int32_t total = local < GAME_PLAYER ? end_.lGameScore[local] : 0;
    setShown(root_, "SpWinner", total > 0);
    setShown(root_, "SpPingJu", total == 0);
    setShown(root_, "SpLoser", total < 0);
}

void GameOneEndLayer::setButtonType(bool matchOver) {
    setShown(root_, "BtnContinue", !matchOver);
    setShown(root_, "BtnTotalScore", matchOver);
}

// Fills one chair's panel, or does nothing when the layout has no panel for it. An empty seat
// loses only its name and head; the score and the tiles still come from the record.
void GameOneEndLayer::showChair(int chair, bool dismissed, bool drawn) {
    engine::Node* panel = find(root_, "SpUserBg_" + std::to_string(chair));
    if (panel == nullptr) return;
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const NetworkProcessCenter::SeatedUser* user = table ? table->getSeatedUser(static_cast<uint16_t>(chair)) : nullptr;
    setText(panel, "TxtUserName", user ? subTextStringForLenUTF8(user->nickName, kNameBytes) : "");
    if (user != nullptr && AppData::GetInstance()->getLogonKind() == 1) resultwidgets::showCachedHead(find(panel, "userHeadSprite"), user->userID);
    setShown(panel, "SpBanker", table != nullptr && table->getBankerUser() == chair);

    // Gives both the breakdown text and the discarder flag used for "SpDianPao" below, so the text
    // and the mark agree.
    roundresult::ChairLine line = roundresult::scoreLine(end_, chair, rules_);
    setText(panel, "TxtScores", line.scores);

    const int32_t total = end_.lGameScore[chair];
    if (auto* score = dynamic_cast<engine::ui::Text*>(find(panel, "TxtGameScore"))) {
        // Zero is written "+0" but has a colour of its own; a negative total brings its minus sign
        // with the number.
        score->setString(format(total >= 0 ? "+%lld" : "%lld", total));
        score->setTextColor(total > 0 ? kPositiveScore : total == 0 ? kZeroScore : kNegativeScore);
    }
    setShown(panel, "SpDismiss", dismissed);
    setShown(panel, "SpHuangZhuang", drawn);
    // Tested for each chair by itself, so several winners of one round all get the mark.
    setShown(panel, "SpHu", !dismissed && !drawn && roundresult::isWinner(end_, chair));
    setShown(panel, "SpDianPao", line.dianPao);
    if (engine::Node* cards = find(panel, "NodeCards")) SetUserCard(chair, cards);
}

// Builds the chair's FinalHandNode and hangs it under the layout's card node, which sets its place
// on the panel. The same capped meld count goes to both calls, so the hand starts just after the
// melds that were drawn.
void GameOneEndLayer::SetUserCard(int chair, engine::Node* cards) {
    const int resType = tableSession().getResType();
    FinalHandNode* hand = FinalHandNode::create(static_cast<uint16_t>(chair), resType, end_.cbMagicCard);
    // Both counts are capped, so that a larger number in the record cannot drive the loops in
    // FinalHandNode beyond MAX_COUNT tiles or MAX_WEAVE melds.
    const int handCount = std::min<int>(end_.cbCardCount[chair], MAX_COUNT);
    const int meldCount = std::min<int>(end_.cbWeaveCount[chair], MAX_WEAVE);
    hand->showMelds(end_.WeaveItemArray[chair], meldCount);
    // Passing 0 for a chair that did not win keeps showHand from setting a separate winning tile
    // beside the hand.
    hand->showHand(end_.cbCardData[chair], handCount, meldCount, roundresult::isWinner(end_, chair) ? end_.cbHuCard : 0);
    cards->addChild(hand);
}

// The order of the tests matters: on a self-drawn win wProvideUser may name the winner, who must
// get the win sound and not the discarder's. A player who neither won nor provided the tile hears
// kDrawnSound if the record names no provider, and otherwise nothing.
void GameOneEndLayer::playResultSound() {
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const uint16_t local = table ? table->getLocalChair() : roundresult::kNoChair;
    if (local < GAME_PLAYER && end_.dwHuKind[local] != 0) {
        screens::playCommonSound(kWinSound);
    } else if (local < GAME_PLAYER && local == end_.wProvideUser) {
        screens::playCommonSound(kDiscarderSound);
    } else if (end_.wProvideUser == roundresult::kNoChair) {
        screens::playCommonSound(kDrawnSound);
    }
}

void GameOneEndLayer::onContinuePressed() {
    // The table clears the round and removes this layer, which lives on until the touch is over.
    retain();
    // Balances the retain: the extra reference is dropped when the autorelease pool is next
    // drained, after continueGame has returned.
    autorelease();
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->continueGame();
}

void GameOneEndLayer::onTotalScorePressed() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->showGameAllEndLayer();
    // This runs inside the callback of one of the layer's own buttons, so the removal goes through
    // removeAfterTouch and not straight through removeFromParent.
    screens::removeAfterTouch(this);
}

// Shares to WeChat at once when getShowDTandZFB is off. Otherwise the player chooses in a panel
// that is created on the first press, kept in sharePanel_ and shown again on later presses.
void GameOneEndLayer::onSharePressed() {
    if (!AppData::GetInstance()->getShowDTandZFB()) {
        resultshare::shareResultScreen(resultshare::kWeChat);
        return;
    }
    if (sharePanel_ == nullptr) {
        sharePanel_ = ShareChannelPanel::create();
        addChild(sharePanel_, kShareZOrder);
    }
    sharePanel_->showPanel();
}

void GameOneEndLayer::removeGameEndView() { removeFromParent(); }
