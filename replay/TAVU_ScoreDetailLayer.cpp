/*
 * Lists the rounds of one match and lets the player replay or share them. The opener adds the
 * layer to the scene and then calls sendRoomGameInfoRequest(), which stores the game and room
 * numbers; setRoomGameData() keeps the answer and builds the rows. A row's buttons carry the
 * round's PlayNum as their tag, and a click joins it with the stored numbers in a new request. The
 * answers come back as three separate notifications, heard between onEnter() and onExit().
 */
#include "replay/TAVU_ScoreDetailLayer.h"

#include <string>

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "app/GlobalUserData.h"
#include "app/Prompts.h"
#include "app/TouchSwallow.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "share/ShareFunctions.h"

namespace {

const history::ListPlace kListPlace{1175, 50, 2, -38, false};
constexpr float kRowExtraHeight = 10;
constexpr int kOpenFirstFrame = 0;
constexpr int kOpenLastFrame = 8;

std::string roundKey(int index) { return "infoList_" + std::to_string(index); }

}  // namespace

TAVU_ScoreDetailLayer* TAVU_ScoreDetailLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_ScoreDetailLayer());
}

bool TAVU_ScoreDetailLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    screens::swallowAllTouches(this);
    root_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(root_);
    panel_ = engine::ui::Helper::seekByName(root_, "AnimaPanel");
    if (panel_ == nullptr) panel_ = root_;
    screens::wireButton(engine::ui::Helper::seekWidgetByName(root_, "btn_hs_back"), [this] { screens::removeAfterTouch(this); },
                        screens::kSoundCloseButton);
    content_ = history::contentSizeOf(root_);
    setContentSize(content_);
    engine::timeline::ActionTimeline* opening = engine::CSLoader::createTimeline(kLayoutFile);
    // The timeline comes from the same file as root_ and has to run on that node; it plays frames
    // 0 to 8 once, without looping.
    root_->runAction(opening);
    opening->gotoFrameAndPlay(kOpenFirstFrame, kOpenLastFrame, false);
    return true;
}

void TAVU_ScoreDetailLayer::onEnter() {
    Layer::onEnter();
    auto* notices = engine::NotificationCenter::getInstance();
    notices->addObserver(this, [this](engine::Ref* answer) { setRoomGameData(answer); }, services::GET_RECORD_ROOMGAME_INFO_EVENT);
    notices->addObserver(this, [this](engine::Ref* answer) { setRoomGameShareData(answer); }, services::GET_RECORD_ROOMOUTDATE_SHARE_EVENT);
    // This is a separate event from the one the history screen listens to: that screen is still
    // there as the parent and would otherwise start the same replay too.
    notices->addObserver(this, [this](engine::Ref* answer) { ResponsGetReplay(answer); }, services::GET_TAVU_RESPONSREPLAY);
}

void TAVU_ScoreDetailLayer::onExit() {
    auto* notices = engine::NotificationCenter::getInstance();
    notices->removeObserver(this, services::GET_RECORD_ROOMGAME_INFO_EVENT);
    notices->removeObserver(this, services::GET_RECORD_ROOMOUTDATE_SHARE_EVENT);
    notices->removeObserver(this, services::GET_TAVU_RESPONSREPLAY);
    Layer::onExit();
}

void TAVU_ScoreDetailLayer::sendRoomGameInfoRequest(const std::string& gameNum, const std::string& roomNum) {
    // Kept because the replay and share requests need both numbers again along with the round.
    gameNum_ = gameNum;
    roomNum_ = roomNum;
    overlay_.show(this);
    AppData::GetInstance()->SendRequestGetRecordRoomGameInfo(gameNum, roomNum);
}

// --- the round answer ---------------------------------------------------------------------------

void TAVU_ScoreDetailLayer::setRoomGameData(engine::Ref* payload) {
    overlay_.remove();
    // A second answer would add another list over the first, so after an accepted one the rest are
    // ignored; a rejected answer leaves the way open for another.
    if (answer_) return;
    auto* answer = dynamic_cast<ResultDictionary*>(payload);
    if (!history::acceptAnswer(answer, kMissingPrompt)) return;
    answer_ = answer;
    showRoomGameInfoView();
}

engine::ui::Widget* TAVU_ScoreDetailLayer::makeRow(const ResultDictionary& round, int number) {
    engine::Node* cell = nullptr;
    engine::ui::Layout* row = history::makeRow(kRowFile, kRowExtraHeight, cell);
    history::setRowNumber(cell, number);
    // The label names match those of the history rows, but the content differs: here "Txt_roomnum"
    // shows Time1 and "Txt_time" shows Time2.
    history::setRowText(cell, "Txt_roomnum", round.getText("Time1"));
    history::setRowText(cell, "Txt_time", round.getText("Time2"));
    const bool missed = round.getInteger("IsMissed") != 0;
    const int playNum = round.getInteger("PlayNum");
    const std::pair<const char*, bool> buttons[] = {{"hs_cell_btn_share", true}, {"hs_cell_btn_look", false}};
    for (const auto& [name, share] : buttons) {
        engine::ui::Widget* button = engine::ui::Helper::seekWidgetByName(cell, name);
        if (button == nullptr) continue;
        button->setVisible(!missed);
        button->setTag(playNum);
        // A lambda can't capture a structured binding before C++20, hence the plain copy.
        const bool isShare = share;
        screens::wireButton(button, [this, button, isShare] {
            if (isShare) {
                onClickShareButtonCallback(button->getTag());
            } else {
                onClickPlayButtonCallback(button->getTag());
            }
        });
    }
    history::fillPlayerSlots(cell, round, AppData::GetInstance()->getUserData()->dwUserID);
    // Runs after fillPlayerSlots(), so its changes to the labels stand. The names and scores of
    // the slots are hidden, then slot 0's name label is reused: it gets the dismissed text and is
    // shown again.
    if (missed) {
        for (int slot = 0; slot < history::kSlots; ++slot) {
            for (const char* label : {"hs_cell_text_othername", "hs_cell_text_otherscore"}) {
                if (engine::Node* text = engine::ui::Helper::seekByName(cell, label + std::to_string(slot))) text->setVisible(false);
            }
        }
        history::setRowText(cell, "hs_cell_text_othername0", kDismissedRound);
        if (engine::Node* text = engine::ui::Helper::seekByName(cell, "hs_cell_text_othername0")) text->setVisible(true);
    }
    return row;
}

void TAVU_ScoreDetailLayer::showRoomGameInfoView() {
    list_ = history::addList(panel_, content_, kListPlace);
    const int count = answer_->getInteger("infoListCount");
    for (int index = 0; index < count; ++index) {
        // The number follows the index, so a missing entry leaves a gap: of three rounds with
        // "infoList_1" absent, the rows are numbered 1 and 3.
        if (const ResultDictionary* round = answer_->getDictionary(roundKey(index))) list_->pushBackCustomItem(makeRow(*round, index + 1));
    }
}

// --- replaying and sharing a round --------------------------------------------------------------

void TAVU_ScoreDetailLayer::onClickPlayButtonCallback(int playNum) {
    overlay_.show(this);
    AppData::GetInstance()->RequestRepInfo(gameNum_, roomNum_, std::to_string(playNum));
}

void TAVU_ScoreDetailLayer::ResponsGetReplay(engine::Ref* payload) {
    // Taken down before the check, so a failed answer doesn't leave the overlay up.
    overlay_.remove();
    auto* answer = dynamic_cast<ResultDictionary*>(payload);
    if (!history::acceptAnswer(answer, kReplayMissingPrompt)) return;
    history::pushReplay(*answer);
}

void TAVU_ScoreDetailLayer::onClickShareButtonCallback(int playNum) {
    // Without WeChat the request isn't sent at all. This path shows no overlay while it waits, so
    // setRoomGameShareData() has none to remove.
    if (!AppData::GetInstance()->getIsWXInstall()) {
        showSystemPrompt(kNoWeChatPrompt);
        return;
    }
    AppData::GetInstance()->SendRequestGetRecordRoomOutDateShareInfo(gameNum_, roomNum_, std::to_string(playNum));
}

void TAVU_ScoreDetailLayer::setRoomGameShareData(engine::Ref* payload) {
    auto* answer = dynamic_cast<ResultDictionary*>(payload);
    if (!history::acceptAnswer(answer, kShareMissingPrompt)) return;
    // An accepted answer without "Content" ends here with nothing shared.
    if (answer->hasText("Content")) sharePlaybackCodeFunction(answer->getText("Content"));
}
