/*
 * Opens a share dialog whose two share buttons differ only in the destination they record in
 * toFriends_. onMainButtonCallback shares at once if GameControl already holds the texts;
 * otherwise it requests them and ResponseWeChatShareInfo finishes the job when the notification
 * arrives. Both ways end in WeChatShare, which reads the texts back from GameControl. waiting_
 * spans the time from request to answer.
 */
#include "frontend/WeChatShareLayer.h"

#include "app/AppData.h"
#include "app/Prompts.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/Widget.h"
#include "app/ButtonFeedback.h"
#include "frontend/LoadingAnimationLayer.h"
#include "gametable/GameControl.h"
#include "services/WebServiceEvents.h"
#include "share/ShareFunctions.h"
#include "share/ShareSet.h"

WeChatShareLayer* WeChatShareLayer::create() {
    return engine::autoreleasedIfInitialised(new WeChatShareLayer());
}

bool WeChatShareLayer::init() {
    if (!initWithLayout(kLayoutFile)) return false;
    setName(kName);
    loadView();
    playAnimaByEnter();
    return true;
}

void WeChatShareLayer::loadView() {
    if (engine::ui::Widget* outside = widget("TouchPanel")) {
        // The shade around the panel closes it; it does not grow when pressed.
        outside->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // The sound belongs to the press and the closing to the release; other touch events
            // are ignored.
            if (type == engine::ui::Widget::TouchEventType::BEGAN) screens::playCommonSound(screens::kSoundCloseButton);
            if (type == engine::ui::Widget::TouchEventType::ENDED) playAnimaByEXit();
        });
    }
    screens::wireButton(widget("WeiXinButton"), [this] { onMainButtonCallback(true); });
    screens::wireButton(widget("WeiPeng"), [this] { onMainButtonCallback(false); });
    screens::wireButton(widget("CloseButton"), [this] { playAnimaByEXit(); }, screens::kSoundCloseButton);
}

void WeChatShareLayer::onEnter() {
    TimelineDialog::onEnter();
    // The callback captures this, so the registration lasts just as long as the layer is in the
    // scene and onExit must undo it.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* result) { ResponseWeChatShareInfo(result); }, services::GET_WECHAT_SHARE_INFO_EVENT_2);
}

void WeChatShareLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    TimelineDialog::onExit();
}

void WeChatShareLayer::playAnimaByEnter() { playOpen(); }

void WeChatShareLayer::playAnimaByEXit() { playCloseAndRemove(); }

void WeChatShareLayer::onMainButtonCallback(bool friends) {
    // Stored before the waiting check, so a tap during a pending request sends no second one but
    // still changes where the answer will be shared.
    toFriends_ = friends;
    if (GameControl::GetInstance()->getIsLobbyShareInfoGeted()) {
        WeChatShare();
        return;
    }
    if (waiting_) return;  // one request, one overlay
    waiting_ = true;
    LoadingAnimationLayer::CreateToScene(kOverlayType, true);
    AppData::GetInstance()->SendRequestWeChatShareInfoNotLogin();
}

void WeChatShareLayer::ResponseWeChatShareInfo(engine::Ref* result) {
    // Cleared before the result is examined, so that after a failed answer the next tap can send a
    // new request.
    waiting_ = false;
    LoadingAnimationLayer::RemoveFromScene();
    std::optional<ShareSet> texts = shareSetOf(result);
    if (!texts) {
        showSystemPrompt(kNoConfigurationPrompt);
        return;
    }
    // Stored first because WeChatShare takes its texts from GameControl and not from this result.
    GameControl::GetInstance()->SetLobbyWeChatShareInfo(texts->title, texts->detail, texts->image, texts->link);
    WeChatShare();
}

void WeChatShareLayer::WeChatShare() {
    const ShareTexts& texts = GameControl::GetInstance()->getLobbyShareTexts();
    shareToWeChat(toFriends_, texts.title, texts.detail, texts.image, texts.link);
}
