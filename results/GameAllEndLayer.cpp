/*
 * Fills the match result once, from the table information as it stands when the layer is created.
 * init blocks the touches and calls LoadView, which wires the buttons, gathers one total per seat,
 * derives the big winner from them and lets showSeat fill the panels in use. Without table
 * information the totals and statistics read 0, and so no seat is marked.
 */
#include "results/GameAllEndLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "app/TouchSwallow.h"
#include "app/Utf8Text.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "results/ResultScreenshotShare.h"
#include "results/ResultWidgets.h"

using resultwidgets::find;
using resultwidgets::format;
using resultwidgets::setShown;
using resultwidgets::setText;

namespace {

const engine::Color4B kNegativeTotal(26, 132, 26, 255);
const engine::Color4B kOtherTotal(206, 82, 44, 255);

const TAVU_GameTableUserInfo* tableInfo() {
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    return table ? table->getTableInfo() : nullptr;
}

// Clamped because the result indexes UserTotal and the seat panels, whatever number the table rule
// holds.
int seatCount() { return std::clamp(tableSession().getPlayerNumRule(), 0, GAME_PLAYER); }

}  // namespace

// Totals of 12, -4, 12 and -20 give 12, and showSeat then marks both seats that hold it. The empty
// case has to leave first, since max_element would return the end iterator, which must not be
// read.
std::optional<int32_t> GameAllEndLayer::bigWinnerTotal(const std::vector<int32_t>& totals) {
    if (totals.empty()) return std::nullopt;
    const int32_t highest = *std::max_element(totals.begin(), totals.end());
    // Nobody won anything when the best total is not above 0 (every total 0: a match dismissed
    // before a round counted, or only drawn rounds), so nobody is marked.
    if (highest <= 0) return std::nullopt;
    return highest;
}

GameAllEndLayer* GameAllEndLayer::create() {
    return engine::autoreleasedIfInitialised(new GameAllEndLayer());
}

bool GameAllEndLayer::init() {
    if (!Layer::init()) return false;
    screens::swallowAllTouches(this);
    LoadView();
    return true;
}

void GameAllEndLayer::LoadView() {
    const TAVU_GameTableUserInfo* info = tableInfo();
    root_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(root_);
    resultwidgets::showRoomInfo(root_, info);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "BtnBack"), [this] { gameBackCallback(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "BtnShare"), [this] { shareToWeChat(); });

    // Every total is collected before any panel is filled, because the mark on one seat depends on
    // the highest total over all of them.
    std::vector<int32_t> totals;
    for (int seat = 0; seat < seatCount(); ++seat) totals.push_back(info ? info->UserTotal[seat].lTotalScore : 0);
    std::optional<int32_t> bigWinner = bigWinnerTotal(totals);
    for (int seat = 0; seat < seatCount(); ++seat) showSeat(seat, bigWinner);
    for (int seat = seatCount(); seat < GAME_PLAYER; ++seat) setShown(root_, "SpUserBg_" + std::to_string(seat), false);
}

// Copes with an unoccupied seat: the name and id become empty and the owner mark is hidden, while
// the statistics still come from the seat's entry in the table information.
void GameAllEndLayer::showSeat(int seat, std::optional<int32_t> bigWinner) {
    engine::Node* panel = find(root_, "SpUserBg_" + std::to_string(seat));
    if (panel == nullptr) return;
    const TAVU_GameTableUserInfo* info = tableInfo();
    NetworkProcessCenter* table = NetworkProcessCenter::GetInstance();
    const NetworkProcessCenter::SeatedUser* user = table ? table->getSeatedUser(static_cast<uint16_t>(seat)) : nullptr;
    setText(panel, "TxtUserName", user ? subTextStringForLenUTF8(user->nickName, kNameBytes) : "");
    setText(panel, "TxtGameID", user ? format("ID:%lld", user->gameID) : "");
    setShown(panel, "SpOwner", user != nullptr && info != nullptr && user->userID == info->dwOwnerUserID);
    // Heads are looked up for logon kind 1 alone; for other kinds the holder stays as the layout
    // has it.
    if (user != nullptr && AppData::GetInstance()->getLogonKind() == 1) {
        resultwidgets::showCachedHead(find(panel, "ImgHead"), user->userID);
    }
    // Zeroed first, so that a missing table information shows 0 in every figure.
    tagUserTotal stats{};
    if (info != nullptr) stats = info->UserTotal[seat];
    // Wins are not read from a field of their own but added up: 2 self-drawn and 3 in lJiePaoCount
    // show as 5.
    setText(panel, "TxtDataHu", format("胡牌次数:%lld", stats.lZiMoCount + stats.lJiePaoCount));
    setText(panel, "TxtDataZiMo", format("自摸次数:%lld", stats.lZiMoCount));
    setText(panel, "TxtDataBuGang", format("明杠次数:%lld", stats.lMingGangCount));
    setText(panel, "TxtDataAnGang", format("暗杠次数:%lld", stats.lAnGangCount));
    if (auto* score = dynamic_cast<engine::ui::Text*>(find(panel, "TxtGameScore"))) {
        // A negative number brings its own minus sign, so only the other case needs a written
        // sign; 0 shows as "+0" in kOtherTotal.
        score->setString(format(stats.lTotalScore < 0 ? "%lld" : "+%lld", stats.lTotalScore));
        score->setTextColor(stats.lTotalScore < 0 ? kNegativeTotal : kOtherTotal);
    }
    setShown(panel, "SpBigWin", bigWinner.has_value() && stats.lTotalScore == *bigWinner);
}

void GameAllEndLayer::gameBackCallback() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->quitGame();
}

void GameAllEndLayer::shareToWeChat() { resultshare::shareResultScreen(resultshare::kWeChat); }
