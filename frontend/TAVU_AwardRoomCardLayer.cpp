/*
 * Runs the invitation reward screen as a round of web requests and notices. Entering registers the
 * observers and asks for the progress; the reply fills both pages and decides which buttons are
 * offered. Binding a code, claiming cards and sharing each send their own request, and the
 * matching observer updates the texts, the popup and the player's card count. The claimable and
 * received numbers are kept between replies, so a claim can be shown without asking for the
 * progress again. Leaving removes the observers.
 */
#include "frontend/TAVU_AwardRoomCardLayer.h"

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "app/Prompts.h"
#include "app/StringUtil.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "app/ButtonFeedback.h"
#include "frontend/LoadingAnimationLayer.h"
#include "gametable/GameControl.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "share/ShareFunctions.h"
#include "share/ShareSet.h"

namespace {

constexpr int kOverlayType = 1;
constexpr int kRewardTexts = 4;  // "0".."3"; the fifth value is the maximum, "Text_4"
const char* const kEvenRow = "QELA_AwardRoom/qela_award_Cell_Frame0.png";
const char* const kOddRow = "QELA_AwardRoom/qela_award_Cell_Frame1.png";
const engine::Color4B kPlayedColour(255, 79, 20, 255);
const engine::Color4B kNotPlayedColour(17, 171, 91, 255);

// Builds the numbered keys of a reply: "config" with 3 gives "config3".
std::string indexed(const char* key, int index) { return key + std::to_string(index); }

}  // namespace

TAVU_AwardRoomCardLayer* TAVU_AwardRoomCardLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_AwardRoomCardLayer());
}

bool TAVU_AwardRoomCardLayer::init() {
    if (!initWithLayout(kLayoutFile)) return false;
    setName(kName);
    loadView();
    playAnimaByEnter();
    return true;
}

void TAVU_AwardRoomCardLayer::loadView() {
    displayNode1();
    // The popup, the bind panel and the claimable badge stay hidden until showReward or
    // setBindInfoView has a reply that calls for them.
    showWidget("AnimaPanel2", false);
    showWidget("DOPR_Award_InPut", false);
    showWidget("BindAwardBtn", false);
    showWidget("BtnUpNum", false);
    showWidget("DOPR_ERROR", false);
    screens::wireButton(widget("ShareNumberBtn"), [this] { displayNode1(); });
    screens::wireButton(widget("CanAwardBtn"), [this] { displayNode2(); });
    screens::wireButton(widget("CloseBtn"), [this] { playAnimaByEXit(); }, screens::kSoundCloseButton);
    screens::wireButton(widget("BindAwardBtn"), [this] { LingQuFangKaEvent(true); });
    screens::wireButton(widget("LingJiangBtn"), [this] { LingQuFangKaEvent(false); });
    screens::wireButton(widget("FriendBtn0"), [this] { shareToEvent(0); });
    screens::wireButton(widget("FriendBtn1"), [this] { shareToEvent(1); });
    screens::wireButton(widget("ConfirmBtn"), [this] { displayTanChuView(false); });
    // The digit is captured by value, so each key keeps its own character after the loop has moved
    // on.
    for (char digit = '0'; digit <= '9'; ++digit) {
        screens::wireButton(widget(std::string("AwardNum_") + digit), [this, digit] { typeDigit(digit); });
    }
    screens::wireButton(widget("AwardNum_Del"), [this] { eraseDigit(); });
}

void TAVU_AwardRoomCardLayer::onEnter() {
    TimelineDialog::onEnter();
    // The observers must be in place before the request goes out, or its reply could pass unheard.
    registerObserver();
    LoadingAnimationLayer::CreateToScene(kOverlayType, true);
    AppData::GetInstance()->SendRequestGetBindProgress();
}

void TAVU_AwardRoomCardLayer::onExit() {
    // The observer callbacks hold a bare pointer to this layer, so they must go when it leaves the
    // scene; onEnter adds them again.
    removeObserver();
    TimelineDialog::onExit();
}

void TAVU_AwardRoomCardLayer::registerObserver() {
    engine::NotificationCenter* notices = engine::NotificationCenter::getInstance();
    notices->addObserver(this, [this](engine::Ref* r) { ResponseWeChatShareInfo(r); }, services::REQUEST_BIND_SHARE_INFO_MSG);
    notices->addObserver(this, [this](engine::Ref* r) { setBindInfoView(r); }, services::REQUEST_GET_BIND_PROGRESS);
    notices->addObserver(this, [this](engine::Ref* r) { setBindReward1View(r); }, services::REQUEST_GET_BIND_REWARD1);
    notices->addObserver(this, [this](engine::Ref* r) { setBindReward2View(r); }, services::REQUEST_GET_BIND_REWARD2);
}

void TAVU_AwardRoomCardLayer::removeObserver() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

void TAVU_AwardRoomCardLayer::setWidgetText(const std::string& name, const std::string& text) {
    // A name that is missing from the layout, or that is not a text, is passed over silently.
    if (auto* label = dynamic_cast<engine::ui::Text*>(widget(name))) label->setString(text);
}

void TAVU_AwardRoomCardLayer::enableWidget(const std::string& name, bool enabled) {
    if (engine::ui::Widget* button = widget(name)) {
        button->setEnabled(enabled);
        button->setBright(enabled);
    }
}

void TAVU_AwardRoomCardLayer::showWidget(const std::string& name, bool visible) {
    if (engine::ui::Widget* node = widget(name)) node->setVisible(visible);
}

void TAVU_AwardRoomCardLayer::setBindInfoView(engine::Ref* result) {
    LoadingAnimationLayer::RemoveFromScene();
    auto* progress = dynamic_cast<ResultDictionary*>(result);
    // A null result or one of another type fails the cast. Without the numbers there is nothing to
    // show, so the layer is removed at once, without the closing animation, and nothing below may
    // run on it.
    if (progress == nullptr) {
        showSystemPrompt(kNoConfigurationPrompt);
        removeLayer();
        return;
    }
    // With a configCount of 5, config0 and config1 go under "Image_logo1", config2 and config3
    // under "Image_logo2", and config4 into "Text_4". Higher entries are ignored.
    for (int i = 0; i < progress->getInteger("configCount"); ++i) {
        const int32_t value = progress->getInteger(indexed("config", i));
        if (i < kRewardTexts) {
            // The reward texts are children "0".."3" of the two reward pictures.
            if (auto* label = dynamic_cast<engine::ui::Text*>(
                    engine::ui::Helper::seekWidgetByName(widget(i < 2 ? "Image_logo1" : "Image_logo2"), std::to_string(i)))) {
                label->setString(std::to_string(value) + "张房卡");
            }
        } else if (i == kRewardTexts) {
            setWidgetText("Text_4", std::to_string(value));
        }
    }
    setWidgetText("ShareNumber", progress->getText("gameidx16"));
    // Kept in a member because setBindReward2View later moves this amount to the received total.
    claimable_ = progress->getInteger("overnum");
    setWidgetText("CanAwardCard", std::to_string(claimable_));
    enableWidget("LingJiangBtn", claimable_ > 0);
    showWidget("BtnUpNum", claimable_ > 0);
    if (claimable_ > 0) setWidgetText("NumText", std::to_string(claimable_));
    // Binding is offered only when the service allows it and no code is bound yet, which a codeid
    // of 0 says.
    const bool mayBind = progress->getBool("showbind") && progress->getInteger("codeid") == 0;
    showWidget("BindAwardBtn", mayBind);
    showWidget("DOPR_Award_InPut", mayBind);
    received_ = progress->getInteger("cardnum");
    setWidgetText("RoomCardAward", std::to_string(received_) + "张");
    showFriends(progress);
}

// Rebuilds the friend rows from the reply. The first item of the list is never removed, so a size
// of 1 means that no rows are shown. Each row is a clone of "DataImage", which itself stays
// untouched as the model.
void TAVU_AwardRoomCardLayer::showFriends(ResultDictionary* progress) {
    auto* list = dynamic_cast<engine::ui::ListView*>(widget("ListView"));
    auto* model = widget("DataImage");
    const int friends = progress->getInteger("cellCount");
    if (list == nullptr || model == nullptr) return;
    if (friends <= 0) {
        // Rows already shown stay; a list with none says that nobody has bound the code yet
        // (the item model's "NoFriend" text, on a row of its own).
        if (list->getItems().size() == 1) {
            // This row brings the size to 2, so a second empty reply does not add it again.
            engine::ui::Widget* none = model->clone();
            none->setName(kNoFriendsItem);
            none->setVisible(true);
            list->pushBackCustomItem(none);
            list->refreshView();
        }
        return;
    }
    while (list->getItems().size() > 1) list->removeItem(static_cast<ssize_t>(list->getItems().size()) - 1);
    // Rows are removed from the end before this loop: a list of four loses items 3, 2 and 1, so a
    // repeated reply replaces the rows instead of doubling them.
    for (int i = 0; i < friends; ++i) {
        engine::ui::Widget* item = model->clone();
        item->setName(indexed("FriendItem", i));
        item->setVisible(true);
        if (auto* cell = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(item, "ImgCell"))) {
            cell->loadTexture(i % 2 == 0 ? kEvenRow : kOddRow, engine::TextureResType::PLIST);
        }
        // The search starts at the row, because the clones all carry the same child names.
        auto text = [item](const char* name) { return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(item, name)); };
        if (auto* time = text("Text_1")) time->setString(progress->getText(indexed("addtimeStr", i)));
        if (auto* name = text("Text_2")) name->setString(progress->getText(indexed("name", i)));
        if (auto* status = text("Text_3")) {
            const bool played = progress->getBool(indexed("Played", i));
            status->setString(played ? "已完成" : "未完成");
            status->setTextColor(played ? kPlayedColour : kNotPlayedColour);
        }
        // The clone brings the model's "NoFriend" text along, which has no place on a friend's
        // row.
        if (auto* none = text("NoFriend")) none->setVisible(false);
        list->pushBackCustomItem(item);
    }
    list->refreshView();
}

void TAVU_AwardRoomCardLayer::typeDigit(char digit) {
    auto* input = dynamic_cast<engine::ui::Text*>(widget("InputNumber"));
    // The limit is checked before adding, so with ten digits entered an eleventh is dropped
    // without a message.
    if (input == nullptr || input->getString().size() >= kMaxCodeDigits) return;
    input->setString(input->getString() + digit);
}

void TAVU_AwardRoomCardLayer::eraseDigit() {
    auto* input = dynamic_cast<engine::ui::Text*>(widget("InputNumber"));
    if (input == nullptr || input->getString().empty()) return;
    std::string code = input->getString();
    // Removing one byte removes one digit, since the keypad adds only '0' to '9'.
    code.pop_back();
    input->setString(code);
}

void TAVU_AwardRoomCardLayer::LingQuFangKaEvent(bool bind) {
    if (!bind) {
        // The button is disabled before the request, so a second tap cannot send another claim;
        // showReward enables it again when the claim is refused.
        enableWidget("LingJiangBtn", false);
        AppData::GetInstance()->SendRequestGetBindReward2();
        return;
    }
    enableWidget("BindAwardBtn", false);
    auto* input = dynamic_cast<engine::ui::Text*>(widget("InputNumber"));
    const std::string code = input != nullptr ? input->getString() : std::string();
    // Only an empty code or one with Chinese characters is turned down here. Whether the code
    // exists is left to the service, whose refusal comes back through showReward.
    if (!code.empty() && !CheckIsHaveChinese(code)) {
        AppData::GetInstance()->SendRequestGetBindReward1(code);
        return;
    }
    // No request went out, so no reply will enable the button again; it has to happen here.
    enableWidget("BindAwardBtn", true);
    showSystemPrompt(kBadCodePrompt);
    if (input != nullptr) input->setString("");
}

// Shared by both reward replies. Each way of failing enables retryButton again, so the player can
// try once more; on success the button stays disabled and the caller decides what becomes of it.
bool TAVU_AwardRoomCardLayer::showReward(engine::Ref* result, const char* retryButton) {
    auto* reward = dynamic_cast<ResultDictionary*>(result);
    if (reward == nullptr) {
        enableWidget(retryButton, true);
        showSystemPrompt(kNoConfigurationPrompt);
        return false;
    }
    // A Retcode of 1 means success. A refusal shows the service's own text, or nothing when the
    // reply carries none.
    if (reward->getInteger("Retcode") != 1) {
        enableWidget(retryButton, true);
        if (reward->has("Messagee")) showSystemPrompt(reward->getText("Messagee"));
        return false;
    }
    // The popup's texts share their names with the friend rows', so they are looked up in the popup.
    engine::ui::Widget* popup = widget("DOPR_TanChuKuangbg");
    auto popupText = [popup](const char* name) {
        return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(popup, name));
    };
    if (auto* line = popupText("Text_1")) line->setString("您已获得" + std::to_string(reward->getInteger("cardnum")) + "张房卡奖励！");
    if (auto* message = popupText("Text_0")) message->setString(reward->getText("Messagee"));
    displayTanChuView(true);
    return true;
}

void TAVU_AwardRoomCardLayer::addRoomCards(int32_t cards) {
    AppData* session = AppData::GetInstance();
    // onChargSucceed is given the new total, not the increase: with 12 cards held and 3 awarded it
    // gets 15.
    session->onChargSucceed(session->getUserData()->lRoomCard + cards);
}

void TAVU_AwardRoomCardLayer::setBindReward1View(engine::Ref* result) {
    // A true result means that the cast to ResultDictionary worked, which the static_cast below
    // relies on.
    if (!showReward(result, "BindAwardBtn")) return;
    showWidget("BindAwardBtn", false);
    showWidget("DOPR_Award_InPut", false);
    // The panel is hidden at once, and the fresh progress then brings the other numbers into line
    // with the new binding.
    AppData::GetInstance()->SendRequestGetBindProgress();
    addRoomCards(static_cast<ResultDictionary*>(result)->getInteger("cardnum"));
}

void TAVU_AwardRoomCardLayer::setBindReward2View(engine::Ref* result) {
    // After a successful claim "LingJiangBtn" stays disabled until a progress reply reports
    // something claimable again.
    if (!showReward(result, "LingJiangBtn")) return;
    setWidgetText("CanAwardCard", "0");
    showWidget("BtnUpNum", false);
    // The claimed amount moves over on this side: 5 received and 3 claimable become 8 and 0. The
    // player's card count grows by the reply's cardnum instead.
    received_ += claimable_;
    claimable_ = 0;
    setWidgetText("RoomCardAward", std::to_string(received_) + "张");
    addRoomCards(static_cast<ResultDictionary*>(result)->getInteger("cardnum"));
}

void TAVU_AwardRoomCardLayer::shareToEvent(int target) {
    // The target is remembered, because the share may have to wait for the texts, and their reply
    // does not say who asked.
    shareTarget_ = target;
    // Texts fetched earlier are kept in GameControl, so later shares go out without a request or
    // an overlay.
    if (GameControl::GetInstance()->getBindShareTexts().known) {
        shareToWeChat();
        return;
    }
    LoadingAnimationLayer::CreateToScene(kOverlayType, true);
    AppData::GetInstance()->SendRequestGetBindShare();
}

void TAVU_AwardRoomCardLayer::ResponseWeChatShareInfo(engine::Ref* result) {
    LoadingAnimationLayer::RemoveFromScene();
    std::optional<ShareSet> texts = shareSetOf(result);
    if (!texts) {
        showSystemPrompt(kNoConfigurationPrompt);
        return;
    }
    // The texts must be stored first, since shareToWeChat reads them back from GameControl.
    GameControl::GetInstance()->SetBindWeChatShareInfo(texts->title, texts->detail, texts->image, texts->link);
    shareToWeChat();
}

// The leading :: in the call picks the free function of the same name; without it the name would
// resolve to this member. Its first argument is true for friends and false for moments.
void TAVU_AwardRoomCardLayer::shareToWeChat() {
    const ShareTexts& texts = GameControl::GetInstance()->getBindShareTexts();
    ::shareToWeChat(shareTarget_ == 0, texts.title, texts.detail, texts.image, texts.link);
}

// The two page buttons work as tabs: the one for the page on show is disabled, the other enabled.
void TAVU_AwardRoomCardLayer::displayNode1() {
    showWidget("Node_1", true);
    showWidget("Node_2", false);
    enableWidget("ShareNumberBtn", false);
    enableWidget("CanAwardBtn", true);
}

void TAVU_AwardRoomCardLayer::displayNode2() {
    showWidget("Node_2", true);
    showWidget("Node_1", false);
    enableWidget("CanAwardBtn", false);
    enableWidget("ShareNumberBtn", true);
}

void TAVU_AwardRoomCardLayer::displayTanChuView(bool show) { showWidget("AnimaPanel2", show); }

void TAVU_AwardRoomCardLayer::playAnimaByEnter() { playOpen(); }

void TAVU_AwardRoomCardLayer::playAnimaByEXit() { playCloseAndRemove(); }

// Takes the layer away at once, where playAnimaByEXit plays the closing animation first.
void TAVU_AwardRoomCardLayer::removeLayer() { removeFromParent(); }
