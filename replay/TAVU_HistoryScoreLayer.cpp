/*
 * Shows the player's matches as a list filtered by city type and starts replays fetched by code.
 * init() builds the screen and sends the list request; the answer comes back as a notification, is
 * kept in answer_, and setHistoryScoreView() creates the list from it. A tab change sets cityType_
 * and rebuilds the rows from the kept answer without a new request. A row's button opens the round
 * screen as a child, while the keypad sends its own request, whose answer arrives here in
 * responseOthersReplay().
 */
#include "replay/TAVU_HistoryScoreLayer.h"

#include <string>

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "app/GlobalUserData.h"
#include "app/ScreenBackground.h"
#include "app/TouchSwallow.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "replay/TAVU_ScoreDetailLayer.h"
#include "replay/TAVU_ViewPlayTipsLayer.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "services/WebServiceScreens.h"

namespace {

const history::ListPlace kListPlace{920, 45, 145, -47, true};
constexpr float kRowExtraHeight = 5;
constexpr int kDimmingZOrder = -1;

std::string matchKey(int index) { return "scoreList_" + std::to_string(index); }

}  // namespace

TAVU_HistoryScoreLayer* TAVU_HistoryScoreLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_HistoryScoreLayer());
}

bool TAVU_HistoryScoreLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    screens::swallowAllTouches(this);
    dimming_ = screens::addFullScreenPicture(this, screens::kDimmingPicture, kDimmingZOrder);
    root_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(root_);
    panel_ = engine::ui::Helper::seekByName(root_, "AnimaPanel");
    // Without an "AnimaPanel" node the whole layout stands in, since the list is added to panel_
    // and closeHistory() fades it.
    if (panel_ == nullptr) panel_ = root_;
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "btn_hs_back"), [this] { closeHistory(); },
                        screens::kSoundCloseButton);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "btn_hs_lookotherback"),
                        [this] { onClickLookOtherCallback(); });
    qelaroTab_ = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root_, "Btn_hs_Qelaro"));
    veshoTab_ = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root_, "Btn_hs_Vesho"));
    screens::wireButton(qelaroTab_, [this] { onClickGameBtnCallback(0); });
    screens::wireButton(veshoTab_, [this] { onClickGameBtnCallback(1); });
    noHistory_ = engine::ui::Helper::seekByName(root_, "SpNoHistory");
    if (noHistory_ != nullptr) noHistory_->setVisible(false);
    content_ = history::contentSizeOf(root_);
    setContentSize(content_);

    dimming_->setOpacity(0);
    dimming_->runAction(engine::FadeIn::create(kDimmingFadeIn));
    // The observers are added in onEnter(), so the layer has to enter the scene before this answer
    // arrives, or the list stays unfilled.
    AppData::GetInstance()->SendRequestGetRecordRoomGameList();
    overlay_.show(this);
    return true;
}

void TAVU_HistoryScoreLayer::onEnter() {
    Layer::onEnter();
    auto* notices = engine::NotificationCenter::getInstance();
    notices->addObserver(this, [this](engine::Ref* answer) { setHistoryScoreData(answer); }, services::GET_RECORD_ROOMGAME_LIST_EVENT);
    notices->addObserver(this, [this](engine::Ref* answer) { responseOthersReplay(answer); }, services::GET_TAVU_RESPONSREPLAY_OTHER);
}

// The observer lambdas hold a plain this, so the events added in onEnter() have to be matched
// here, or a later notice could call into a destroyed layer.
void TAVU_HistoryScoreLayer::onExit() {
    auto* notices = engine::NotificationCenter::getInstance();
    notices->removeObserver(this, services::GET_RECORD_ROOMGAME_LIST_EVENT);
    notices->removeObserver(this, services::GET_TAVU_RESPONSREPLAY_OTHER);
    Layer::onExit();
}

// --- the list answer ----------------------------------------------------------------------------

void TAVU_HistoryScoreLayer::setHistoryScoreData(engine::Ref* payload) {
    overlay_.remove();
    // A repeated answer would add a second list, so the first accepted one is kept. A rejected one
    // leaves answer_ empty, and a later answer can still fill the screen. The cast gives null for
    // a payload of another type, and acceptAnswer() has to turn that down.
    if (answer_) return;
    auto* answer = dynamic_cast<ResultDictionary*>(payload);
    if (!history::acceptAnswer(answer, kMissingPrompt)) return;
    answer_ = answer;
    setHistoryScoreView();
}

void TAVU_HistoryScoreLayer::setHistoryScoreView() {
    // With no matches list_ stays null, which makes refreshHistoryScoreView() return early on
    // later tab clicks.
    if (answer_->getInteger("cellCount") <= 0) {
        if (noHistory_ != nullptr) noHistory_->setVisible(true);
        return;
    }
    list_ = history::addList(panel_, content_, kListPlace);
    refreshHistoryScoreView();
}

// index is the match's place in the answer, number its place on the current tab. If matches 0, 1
// and 2 have city types 0, 1 and 0, tab 0 shows numbers 1 and 2 with button tags 0 and 2, and tab
// 1 shows number 1 with tag 1.
engine::ui::Widget* TAVU_HistoryScoreLayer::makeRow(const ResultDictionary& match, int index, int number) {
    engine::Node* cell = nullptr;
    engine::ui::Layout* row = history::makeRow(kRowFile, kRowExtraHeight, cell);
    history::setRowNumber(cell, number);
    history::setRowText(cell, "Txt_roomnum", "房间号:" + std::to_string(match.getInteger("RoomNum")));
    history::setRowText(cell, "Txt_time", match.getText("Time1"));
    history::fillPlayerSlots(cell, match, AppData::GetInstance()->getUserData()->dwUserID);
    if (engine::ui::Widget* detail = engine::ui::Helper::seekWidgetByName(cell, "hs_cell_btn_showdetail")) {
        detail->setTag(index);
        screens::wireButton(detail, [this, detail] { onClickDetailButtonCallback(detail->getTag()); });
    }
    return row;
}

void TAVU_HistoryScoreLayer::refreshHistoryScoreView() {
    if (!answer_ || list_ == nullptr) return;
    const int count = answer_->getInteger("cellCount");
    if (count <= 0) return;
    if (noHistory_ != nullptr) noHistory_->setVisible(false);
    list_->removeAllItems();
    int number = 0;
    for (int index = 0; index < count; ++index) {
        const ResultDictionary* match = answer_->getDictionary(matchKey(index));
        if (match == nullptr || match->getInteger("CityType") != cityType_) continue;
        list_->pushBackCustomItem(makeRow(*match, index, ++number));
    }
    // The answer may hold matches of the other tab alone, so the notice depends on the rows made
    // and not on count.
    if (number == 0 && noHistory_ != nullptr) noHistory_->setVisible(true);
}

// --- tabs and buttons ---------------------------------------------------------------------------

void TAVU_HistoryScoreLayer::onClickGameBtnCallback(int cityType) {
    cityType_ = cityType;
    onChangeGameView();
}

void TAVU_HistoryScoreLayer::onChangeGameView() {
    // The chosen tab's button is disabled, so it can't be pressed again until the other one is
    // chosen.
    if (qelaroTab_ != nullptr) qelaroTab_->setEnabled(cityType_ != 0);
    if (veshoTab_ != nullptr) veshoTab_->setEnabled(cityType_ != 1);
    refreshHistoryScoreView();
}

void TAVU_HistoryScoreLayer::onClickDetailButtonCallback(int tag) {
    if (!answer_ || tag < 0) return;
    const ResultDictionary* match = answer_->getDictionary(matchKey(tag));
    if (match == nullptr) return;
    TAVU_ScoreDetailLayer* detail = TAVU_ScoreDetailLayer::create();
    if (detail == nullptr) return;
    // The child goes in before the request is sent, so that its onEnter() has subscribed to the
    // answer.
    addChild(detail, kChildZOrder);
    detail->sendRoomGameInfoRequest(match->getText("GameNum"), std::to_string(match->getInteger("RoomNum")));
}

void TAVU_HistoryScoreLayer::onClickLookOtherCallback() {
    if (getChildByName(TAVU_ViewPlayTipsLayer::kName) != nullptr) return;
    if (TAVU_ViewPlayTipsLayer* keypad = TAVU_ViewPlayTipsLayer::create()) addChild(keypad, kChildZOrder);
}

void TAVU_HistoryScoreLayer::closeHistory() {
    // A second press must not start the fades again. The rows have their own 0.2 s fade and are
    // gone before the panel's 0.25 s fade ends and the layer is removed.
    if (closing_) return;
    closing_ = true;
    dimming_->runAction(engine::FadeOut::create(kCloseFade));
    if (list_ != nullptr) {
        for (engine::ui::Widget* row : list_->getItems()) {
            row->setCascadeOpacityEnabled(true);
            row->runAction(engine::FadeOut::create(kRowFade));
        }
    }
    panel_->setCascadeOpacityEnabled(true);
    panel_->runAction(engine::Sequence::create(engine::FadeOut::create(kCloseFade), engine::CallFunc::create([this] {
                                                   // Leaving the parent may drop the last reference
                                                   // while this callback is still running; keep holds
                                                   // the layer until the callback returns.
                                                   engine::RefPtr<TAVU_HistoryScoreLayer> keep(this);
                                                   removeFromParent();
                                               }),
                                               nullptr));
}

// --- another player's replay ----------------------------------------------------------------------

void TAVU_HistoryScoreLayer::responseOthersReplay(engine::Ref* payload) {
    // The keypad put up the loading overlay and then removed itself, so it is taken down here,
    // ahead of the check, and a failed answer doesn't leave it up.
    if (ServiceHostReceiver* host = WebServiceScreens::instance().getHost()) host->removeLoadingOverlay();
    auto* answer = dynamic_cast<ResultDictionary*>(payload);
    if (!history::acceptAnswer(answer, kReplayMissingPrompt)) return;
    history::pushReplay(*answer);
}
