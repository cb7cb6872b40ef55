#include "frontend/WeChatShareLayer.h"

#include "app/AppData.h"
#include "app/Prompts.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/Widget.h"
#include "app/ButtonFeedback.h"
#include "frontend/LoadingAnimationLayer.h"
#include "gametable/GameControl.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "share/ShareFunctions.h"

WeChatShareLayer* WeChatShareLayer::create() {
    auto* layer = new WeChatShareLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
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
    waiting_ = false;
    LoadingAnimationLayer::RemoveFromScene();
    auto* texts = dynamic_cast<ResultDictionary*>(result);
    if (texts == nullptr || !texts->hasText("title") || !texts->hasText("detail") || !texts->hasText("img") ||
        !texts->hasText("url")) {
        showSystemPrompt(kNoConfigurationPrompt);
        return;
    }
    GameControl::GetInstance()->SetLobbyWeChatShareInfo(texts->getText("title"), texts->getText("detail"),
                                                        texts->getText("img"), texts->getText("url"));
    WeChatShare();
}

void WeChatShareLayer::WeChatShare() {
    if (!AppData::GetInstance()->getIsWXInstall()) {
        showSystemPrompt(kNoWeChatPrompt);
        return;
    }
    const ShareTexts& texts = GameControl::GetInstance()->getLobbyShareTexts();
    if (toFriends_) {
        shareWeChatFriends(texts.title, texts.detail, texts.image, texts.link);
    } else {
        shareWeChatMoments(texts.title, texts.detail, texts.image, texts.link);
    }
}
