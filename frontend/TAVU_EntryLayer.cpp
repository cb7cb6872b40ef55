/*
 * Builds the entry screen and runs the sign-in from it. A WeChat press pushes the loading scene at
 * once when a usable account is stored; otherwise the host is asked for an authorisation, whose
 * code onWeChatAuthorised passes to the web service. The service's answer comes back as a
 * notification to responseWeChatLogin, which pushes the loading scene or shows an error and clears
 * the stored password. The screen stays registered with its two receivers from init to the
 * destructor, but its notification observer and key listener are attached only between onEnter and
 * onExit. Flags keep the one-time work from running again on a later entry.
 */
#include "frontend/TAVU_EntryLayer.h"

#include "app/AndroidSysFun.h"
#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/ButtonFeedback.h"
#include "app/GameCfg.h"
#include "app/ScreenBackground.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "frontend/DisclaimerLayer.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "frontend/SystemPromptLayer.h"
#include "frontend/TextAnnouncementLayer.h"
#include "frontend/UserAgreementLayer.h"
#include "frontend/WebAnnouncementLayer.h"
#include "net/protocol/StoredAccount.h"
#include "services/LoadWXImg.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"

namespace {

// Set in init and cleared by the destructor, so it may point to a screen that is covered by
// another scene.
TAVU_EntryLayer* gInstance = nullptr;

// The sprite names below that start with QELA_Entry are frames, looked up by name, so the sheets
// must be loaded before buildScreen asks for them.
constexpr const char* kSheets[] = {"entry_main.plist", "common_image.plist", "loading_animation.plist"};
constexpr const char* kBackground = "tavu_entry_background.jpg";
constexpr const char* kLogo = "QELA_Entry/qela_entry_logo.png";
constexpr const char* kWeChatPicture = "QELA_Entry/qela_entry_btn_weixin.png";
constexpr const char* kVisitorPicture = "QELA_Entry/qela_entry_btn_youke.png";
constexpr const char* kAgreementPicture = "QELA_Entry/qela_entry_btn_yhxy.png";
constexpr const char* kCheckOffPicture = "QELA_Entry/qela_entry_btn_kuang_0.png";
constexpr const char* kCheckOnPicture = "QELA_Entry/qela_entry_btn_kuang_1.png";

constexpr float kLoginButtonY = 220;
constexpr float kAgreementY = 110;
constexpr float kAgreementButtonRight = 25;
constexpr float kCheckBoxLeft = 110;
constexpr float kVersionFromRight = 50;
constexpr float kVersionY = 80;
constexpr float kBuildLabelX = 80;
constexpr float kBuildLabelFromTop = 30;
const engine::Color4B kVersionColour(107, 153, 109, 255);

constexpr int kMusicLobby = 1;
constexpr int kHeadPictureSize = 64;
constexpr int kWeChatSignedIn = 1;
constexpr int kAgreementZOrder = 99;
constexpr int kDisclaimerZOrder = 101;
constexpr int kTextAnnouncementZOrder = 99;
constexpr int kWebAnnouncementZOrder = 9999;
// Lets pauseWeChatButton find and stop its own running timer without touching the layer's other
// actions.
constexpr int kPauseActionTag = 0x57424E;

constexpr const char* kTextInstallWeChat = "请先安装微信";
constexpr const char* kTextAcceptAgreement = "请同意用户协议！";
constexpr const char* kTextSignInFailed = "获取登录信息失败，请稍后再试！";

// Reads the account, empties the password and writes the rest back unchanged, so a failed sign-in
// does not wipe the other fields.
void forgetStoredPassword() {
    protocol::WeChatAccount account = protocol::storedWeChatAccount();
    account.password.clear();
    protocol::storeWeChatAccount(account);
}

}  // namespace

engine::Scene* TAVU_EntryLayer::createScene() { return screens::sceneWith("EntryScene", create()); }

TAVU_EntryLayer* TAVU_EntryLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_EntryLayer());
}

TAVU_EntryLayer* TAVU_EntryLayer::GetInstance() { return gInstance; }

TAVU_EntryLayer::~TAVU_EntryLayer() {
    // Both comparisons with this matter when a new entry screen has been made before the old one
    // is destroyed: the old one must not wipe the registration of the new one.
    if (gInstance == this) {
        gInstance = nullptr;
    }
    if (WebServiceScreens::instance().getEntryScreen() == this) {
        WebServiceScreens::instance().setEntryScreen(nullptr);
    }
    PlazaClientResponse::GetInstance()->clearEntryScreen(this);
    // Gives back the reference taken in init; the pointer is still null when Layer::init failed.
    if (keyListener_ != nullptr) {
        keyListener_->release();
    }
    for (const char* sheet : kSheets) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
}

bool TAVU_EntryLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    gInstance = this;
    setName(kName);
    for (const char* sheet : kSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    buildScreen();
    // Registered for the whole life of the layer, not just while it is showing, so a receiver call
    // can arrive when another scene is on top. showLoginAnnouncement checks for that case itself.
    WebServiceScreens::instance().setEntryScreen(this);
    PlazaClientResponse::GetInstance()->setEntryScreen(this);
    keyListener_ = engine::EventListenerKeyboard::create();
    // The dispatcher drops the listener in onExit; this extra reference keeps it alive so that the
    // next onEnter can attach the same object again.
    keyListener_->retain();
    keyListener_->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};  // back does nothing here
    showDisclaimer();
    return true;
}

void TAVU_EntryLayer::buildScreen() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    screens::addFullScreenPicture(this, kBackground, -1);

    auto* logo = engine::Sprite::createWithSpriteFrameName(kLogo);
    logo->setName("entryLogo");
    // The anchor is the middle of the bottom edge, so the logo stands on the screen's horizontal
    // centre line and reaches upwards from it.
    logo->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    logo->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(logo);

    weChatButton_ = screens::createFrameButton(kWeChatPicture, kWeChatButtonName);
    weChatButton_->setPosition(engine::Vec2(w / 2, kLoginButtonY));
    addChild(weChatButton_);
    screens::wireButton(weChatButton_, [this] { onWeChatPressed(); });

    visitorButton_ = screens::createFrameButton(kVisitorPicture, kVisitorButtonName);
    // Takes the same place as the WeChat button, so only one of the two should be visible at a
    // time.
    visitorButton_->setPosition(engine::Vec2(w / 2, kLoginButtonY));
    visitorButton_->setVisible(false);
    addChild(visitorButton_);

    auto* agreement = screens::createFrameButton(kAgreementPicture, kAgreementButtonName);
    // Button and check box share one row on either side of the centre: with a visible width of
    // 1280 they are placed at x = 665 and x = 530.
    agreement->setPosition(engine::Vec2(w / 2 + kAgreementButtonRight, kAgreementY));
    addChild(agreement, 3);
    screens::wireButton(agreement, [this] { onAgreementPressed(); });

    agreementCheck_ = engine::ui::CheckBox::create();
    agreementCheck_->loadImages(engine::ImageSource(kCheckOffPicture, engine::TextureResType::PLIST), {},
                                engine::ImageSource(kCheckOnPicture, engine::TextureResType::PLIST), {}, {});
    agreementCheck_->setName(kAgreementCheckName);
    agreementCheck_->setPosition(engine::Vec2(w / 2 - kCheckBoxLeft, kAgreementY));
    // Starts ticked, so the agreement test in onWeChatPressed passes until the player clears the
    // box.
    agreementCheck_->setSelected(true);
    agreementCheck_->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
        onAgreementChecked(type == engine::ui::CheckBox::EventType::SELECTED);
    });
    addChild(agreementCheck_, 3);

    const std::string& version = AppData::GetInstance()->getAppVersion();
    if (!version.empty()) {
        auto* label = engine::Label::createWithSystemFont("v" + version, "Arial", 18);
        label->setName(kVersionLabelName);
        label->setTextColor(kVersionColour);
        label->setPosition(engine::Vec2(w - kVersionFromRight, kVersionY));
        addChild(label, 10);
    }
}

// Runs again whenever the scene returns to the front, for instance after a pushed loading scene is
// popped. Whatever must not be repeated is therefore guarded by a flag or by a name lookup.
void TAVU_EntryLayer::onEnter() {
    Layer::onEnter();
    // Paired with the removal in onExit, so repeated entries do not pile up observers and one
    // answer is handled once.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* result) { responseWeChatLogin(result); }, services::GET_USER_LOGIN_WITH_WECHAT);
    if (!keyListenerAttached_) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
        keyListenerAttached_ = true;
    }
    PlaySoundById(kMusicLobby, 0xFFFF, true, 0);
    if (GameCfg::GetInstance()->getShowBuild()) {
        showBuildLabel();
    }
    // The overlay shows that something is going on during the 1.5 s wait and lets touches through.
    // OnUrlStart takes it down again and sets linkStartHandled_, after which later entries skip
    // this branch.
    if (!AppData::GetInstance()->GetURLScheme().empty() && !linkStartHandled_) {
        addLoadingLayer(false);
        runAction(engine::Sequence::create(engine::DelayTime::create(kLinkStartDelay),
                                           engine::CallFunc::create([this] { OnUrlStart(); }), nullptr));
    }
    if (!announcementRequested_) {
        // Set before the delay runs, not when the answer comes, so leaving and coming back within
        // that second does not queue a second request.
        announcementRequested_ = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(kAnnouncementDelay),
                                           engine::CallFunc::create([] { AppData::GetInstance()->GetLoginAnnouncement(); }),
                                           nullptr));
    }
}

void TAVU_EntryLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, services::GET_USER_LOGIN_WITH_WECHAT);
    if (keyListenerAttached_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_);
        keyListenerAttached_ = false;
    }
    // Only the web announcement is taken down on leaving; the agreement layer stays a child and is
    // there again on return.
    removeChildByName(WebAnnouncementLayer::kName);
    Layer::onExit();
}

void TAVU_EntryLayer::showBuildLabel() {
    // onEnter calls this on each entry; the lookup by name keeps a second label from being laid
    // over the first.
    if (getChildByName(kBuildLabelName) != nullptr) {
        return;
    }
    const GameCfg* config = GameCfg::GetInstance();
    auto* label = engine::Label::createWithSystemFont(
        "build:" + config->getBuildTime() + "\nsever:" + config->getServer() + "\nweb:" + config->getUrl(), "Helvetica",
        35);
    label->setName(kBuildLabelName);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    // Anchored at its top left corner, so the three lines grow downwards: with a window height of
    // 720 the text starts at y = 690.
    label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    label->setPosition(engine::Vec2(kBuildLabelX, engine::Director::getInstance()->getWinSize().height - kBuildLabelFromTop));
    addChild(label, 100);
}

void TAVU_EntryLayer::showDisclaimer() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // A missing key reads as true, which is what makes the very first start show the disclaimer.
    if (!settings->getBoolForKey(kDisclaimerSetting, true)) {
        return;
    }
    addChild(DisclaimerLayer::create(), kDisclaimerZOrder);
    // Written as soon as the layer is added, without waiting for the player to answer it.
    settings->setBoolForKey(kDisclaimerSetting, false);
}

// --- buttons ---------------------------------------------------------------------------------

void TAVU_EntryLayer::onWeChatPressed() {
    // The order decides which message the player sees: a missing WeChat comes before a cleared
    // check box. A stored account is looked at last, so on this path it also needs both
    // conditions.
    if (!AppData::GetInstance()->getIsWXInstall()) {
        SystemPromptLayer::createToScene(kTextInstallWeChat);
    } else if (!getAgreementSelectState()) {
        SystemPromptLayer::createToScene(kTextAcceptAgreement);
    } else if (protocol::storedWeChatAccount().usable()) {
        requestPlazaLogin();
    } else {
        // Keeps a second press from opening another authorisation while the host is still bringing
        // up the first.
        pauseWeChatButton();
        requestWeChatLogin();
    }
}

void TAVU_EntryLayer::onAgreementPressed() {
    // Made on the first press and then only shown again. The layer has to be hidden rather than
    // removed when it closes, because this pointer is kept and not looked up anew.
    if (agreementLayer_ == nullptr) {
        agreementLayer_ = UserAgreementLayer::create();
        addChild(agreementLayer_, kAgreementZOrder);
    }
    agreementLayer_->setVisible(true);
}

// The new state is not stored anywhere, since getAgreementSelectState reads the box itself; a
// change only plays the sound.
void TAVU_EntryLayer::onAgreementChecked(bool) { screens::playCommonSound(screens::kSoundCheckBox); }

void TAVU_EntryLayer::setUserAgreementSelectState(bool accepted) { agreementCheck_->setSelected(accepted); }

bool TAVU_EntryLayer::getAgreementSelectState() const { return agreementCheck_->isSelected(); }

void TAVU_EntryLayer::pauseWeChatButton() {
    weChatButton_->setEnabled(false);
    // Without this an earlier timer would cut the new pause short: paused at 0 s and again at 1.5
    // s, the button would come back at 2 s instead of 3.5 s.
    stopActionByTag(kPauseActionTag);
    auto* resume = engine::Sequence::create(engine::DelayTime::create(kButtonPause),
                                            engine::CallFunc::create([this] { weChatButton_->setEnabled(true); }),
                                            nullptr);
    resume->setTag(kPauseActionTag);
    runAction(resume);
}

void TAVU_EntryLayer::ReDisplayLoginType() {
    weChatButton_->setVisible(true);
    visitorButton_->setVisible(false);
}

// --- signing in ------------------------------------------------------------------------------

void TAVU_EntryLayer::requestPlazaLogin() { engine::Director::getInstance()->pushScene(SceneLoader::create(SCENE_WECHAT_LOGIN)); }

void TAVU_EntryLayer::requestWeChatLogin() {
    // Asks for the picture of the user id that AppData holds at this moment. Nothing here waits
    // for the download; the lobby observes the same finish notice.
    LoadWXImg::GetInstance()->LoadWXIcon(static_cast<int32_t>(AppData::GetInstance()->getUserData()->dwUserID),
                                         kHeadPictureSize, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    AndroidSysFun::GetInstance()->loginWX();
}

void TAVU_EntryLayer::onWeChatAuthorised(const std::string& code) {
    AppData::GetInstance()->SendRequestUserLoginWithWX(code);
    if (TAVU_EntryLayer* entry = GetInstance()) {
        // This overlay swallows touches, so the screen cannot be used until responseWeChatLogin
        // removes it.
        entry->addLoadingLayer(true);
    }
}

void TAVU_EntryLayer::responseWeChatLogin(engine::Ref* payload) {
    // Comes first so that the overlay goes away whatever the outcome is.
    removeLoadingLayer();
    // The cast gives null both for a null payload and for an object of another type, so both end
    // in the general failure message.
    auto* result = dynamic_cast<ResultDictionary*>(payload);
    if (result == nullptr) {
        SystemPromptLayer::createToScene(kTextSignInFailed);
        forgetStoredPassword();
    } else if (result->getInteger("Retcode") == kWeChatSignedIn) {
        requestPlazaLogin();  // the web service's answer already stored the account
    } else {
        // Here the service did answer, so the player gets its own text instead of the general one.
        SystemPromptLayer::createToScene(result->getText("Messagee"));
        forgetStoredPassword();
    }
}

void TAVU_EntryLayer::addLoadingLayer(bool swallowTouches) {
    // The overlay hangs on the scene, beside this layer, and is found by name. If one is already
    // up it stays as it is, even when swallowTouches differs from the value it was made with.
    if (engine::Node* scene = getParent()) {
        if (scene->getChildByName(LoadingAnimationLayer::kName) == nullptr) {
            scene->addChild(LoadingAnimationLayer::create(LOADING_PLAIN, swallowTouches), LoadingAnimationLayer::kZOrder);
        }
    }
}

void TAVU_EntryLayer::removeLoadingLayer() {
    if (engine::Node* scene = getParent()) {
        scene->removeChildByName(LoadingAnimationLayer::kName);
    }
}

void TAVU_EntryLayer::OnUrlStart() {
    removeLoadingLayer();
    // The link can have been taken or cleared during the delay. In that case the start is not
    // marked as handled, and a link present at a later entry is still followed.
    if (AppData::GetInstance()->GetURLScheme().empty()) {
        return;
    }
    linkStartHandled_ = true;
    // Keeps a press during the next 2 s from starting a second sign-in beside this one.
    pauseWeChatButton();
    if (protocol::storedWeChatAccount().usable()) {
        requestPlazaLogin();
    } else {
        requestWeChatLogin();
    }
}

void TAVU_EntryLayer::showLoginAnnouncement(ResultDictionary* announcement) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Looks for this layer by the name given in init, among the children of the running scene;
    // with another scene pushed on top the lookup fails and the announcement is dropped.
    if (announcement == nullptr || running == nullptr || running->getChildByName(kName) == nullptr) {
        return;  // the player has left the entry screen
    }
    // 1 shows the text in "Notice", 2 opens the page in "Url", and other values show nothing.
    switch (announcement->getInteger("isShow")) {
        case 1:
            addChild(TextAnnouncementLayer::create(announcement->getText("Notice")), kTextAnnouncementZOrder);
            break;
        case 2:
            addChild(WebAnnouncementLayer::create(announcement->getText("Url")), kWebAnnouncementZOrder);
            break;
        default:
            break;
    }
}
