/*
 * Runs the lobby: it shows the player's name, id, room cards and head picture on a loaded layout
 * and opens a dialog for each wired button. One table links button names to dialog names, and each
 * dialog carries its table name as node name, which is how open dialogs are found, closed and kept
 * from doubling. Player data is read afresh from AppData by refreshUserInfo, at init, on each
 * entry and after a finished plaza logon. Notices and events are listened to from init or onEnter
 * until onExit. Logging out blanks the stored account and pops the scene.
 */
#include "frontend/TAVU_LobbyLayer.h"

#include <map>

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/ButtonFeedback.h"
#include "app/ScreenBackground.h"
#include "app/Utf8Text.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/FileUtils.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/LobbyDialogs.h"
#include "frontend/LobbySetLayer.h"
#include "frontend/TAVU_CreateRoomLayer.h"
#include "frontend/TAVU_JoinGameLayer.h"
#include "frontend/TAVU_RechargeLayer.h"
#include "gametable/GameControl.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/plaza/PlazaEvents.h"
#include "services/LoadWXImg.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"

namespace {

TAVU_LobbyLayer* gInstance = nullptr;

constexpr const char* kSheets[] = {"lobby_main.plist", "lobby_createRoom.plist", "lobby_joinRoom.plist",
                                   "lobby_lishizhanji.plist"};
constexpr const char* kLayoutFile = "QELA_Node_Lobby.csb";
constexpr const char* kBackground = "tavu_lobby_background.jpg";
constexpr const char* kHistoryDialog = "TAVU_HistoryScoreLayer";
constexpr int kMusicLobby = 1;
constexpr int kSoundWelcome = 18;
const engine::Vec2 kHeadCentre(48, 48);

// The dialog each button opens, by the node name it carries.
const std::map<std::string, std::string>& dialogOfButton() {
    // BtnFangKa and BtnBuy lead to the same dialog name, so while one of them has it open a press
    // on the other does nothing.
    static const std::map<std::string, std::string> table = {
        {"BtnCreateRoom", TAVU_CreateRoomLayer::kName}, {"BtnJoinRoom", TAVU_JoinGameLayer::kName},
        {"BtnRule", "TAVU_RuleLayer"},                  {"BtnZhanji", kHistoryDialog},
        {"BtnFangKa", "TAVU_RechargeLayer"},            {"BtnBuy", "TAVU_RechargeLayer"},
        {"BtnShare", "WeChatShareLayer"},               {"BtnAwardCard", "TAVU_AwardRoomCardLayer"},
        {"BtnSetting", LobbySetLayer::kName},
    };
    return table;
}

// Makes the three dialogs known here directly and leaves other names to createLobbyDialog. The
// result can be null, which the callers check before adding it.
engine::Node* createDialog(const std::string& nodeName) {
    engine::Node* dialog = nullptr;
    if (nodeName == TAVU_CreateRoomLayer::kName) {
        dialog = TAVU_CreateRoomLayer::create();
    } else if (nodeName == TAVU_JoinGameLayer::kName) {
        dialog = TAVU_JoinGameLayer::create();
    } else if (nodeName == LobbySetLayer::kName) {
        dialog = LobbySetLayer::create();
    } else {
        dialog = frontend::createLobbyDialog(nodeName);
    }
    if (dialog != nullptr) {
        // The name must equal the table entry, since getChildByName and removeChildByName look for
        // the dialog under it.
        dialog->setName(nodeName);
    }
    return dialog;
}

}  // namespace

engine::Scene* TAVU_LobbyLayer::createScene() { return screens::sceneWith("LobbyScene", create()); }

TAVU_LobbyLayer* TAVU_LobbyLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_LobbyLayer());
}

TAVU_LobbyLayer* TAVU_LobbyLayer::GetInstance() { return gInstance; }

TAVU_LobbyLayer::~TAVU_LobbyLayer() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
    // init already registers the listeners, so a lobby that is destroyed without ever being shown
    // has had no onExit to remove them. After an onExit this call does nothing.
    removeListener();
    if (keyListener_ != nullptr) {
        keyListener_->release();
    }
    for (const char* sheet : kSheets) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
}

bool TAVU_LobbyLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    gInstance = this;
    setName(kName);
    for (const char* sheet : kSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    screens::addFullScreenPicture(this, kBackground, -1);
    sceneNode_ = engine::CSLoader::createNode(kLayoutFile);
    sceneNode_->setName(kSceneNodeName);
    addChild(sceneNode_, 0);
    wireButtons();

    if (auto* awardButton = engine::ui::Helper::seekByName(sceneNode_, "BtnAwardCard")) {
        // Hidden until the service's answer reaches displayBindMode, so the button does not flash
        // up for players who should not have it.
        awardButton->setVisible(false);
    }
    if (engine::Node* frame = engine::ui::Helper::seekByName(sceneNode_, "ImgHead")) {
        // Made without a picture; showHeadIcon gives it one later. If the layout has no ImgHead
        // the pointer stays null and the picture is left out.
        headSprite_ = engine::Sprite::create();
        headSprite_->setName(kHeadSpriteName);
        headSprite_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        headSprite_->setPosition(kHeadCentre);
        frame->addChild(headSprite_);
    }
    if (auto* cards = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(sceneNode_, "TxtFanKa"))) {
        // A system font label takes over the place, size, colour and draw order of the layout's
        // text, which is then emptied so that the count is not drawn twice.
        roomCardLabel_ = engine::Label::createWithSystemFont("", "Helvetica", cards->getFontSize());
        roomCardLabel_->setName(kRoomCardLabelName);
        roomCardLabel_->setTextColor(cards->getTextColor());
        roomCardLabel_->setAnchorPoint(cards->getAnchorPoint());
        roomCardLabel_->setPosition(cards->getPosition());
        cards->getParent()->addChild(roomCardLabel_, cards->getLocalZOrder());
        cards->setString("");
    }
    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->retain();
    keyListener_->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};  // back does nothing here
    // Comes before loadHeadPicture so that the finish notice of a download started there finds its
    // observer.
    addListener();
    loadHeadPicture();
    refreshUserInfo();
    return true;
}

void TAVU_LobbyLayer::wireButtons() {
    for (const auto& entry : dialogOfButton()) {
        // A copy of its own for each button; the handlers below capture it by value and outlive
        // this loop.
        const std::string button = entry.first;
        auto* widget = engine::ui::Helper::seekWidgetByName(sceneNode_, button);
        if (button == "BtnSetting") {
            screens::wireButton(widget, [this] { onClickBackBtn(); });
        } else {
            screens::wireButton(widget, [this, button] { onClickButtonCallback(button); });
        }
    }
}

void TAVU_LobbyLayer::addListener() {
    // listenersRemoved_ has to start out true for the call in init to register anything. The call
    // in the first onEnter then finds it false and adds nothing twice.
    if (!listenersRemoved_) {
        return;
    }
    listenersRemoved_ = false;
    auto* notices = engine::NotificationCenter::getInstance();
    notices->addObserver(this, [this](engine::Ref* result) { displayBindMode(result); },
                         services::REQUEST_GET_BIND_MODE);
    notices->addObserver(this, [this](engine::Ref*) { showHeadIcon(); }, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    logoutListener_ = events->addCustomEventListener(kLogoutEvent, [this](engine::EventCustom*) { userLogOutReLogin(); });
    // The retained references keep both pointers valid until removeListener hands them to the
    // dispatcher and releases them.
    logoutListener_->retain();
    logonFinishListener_ =
        events->addCustomEventListener(protocol::EVENT_PLAZA_LOGON_FINISH, [this](engine::EventCustom*) { refreshUserInfo(); });
    logonFinishListener_->retain();
}

void TAVU_LobbyLayer::removeListener() {
    if (listenersRemoved_) {
        return;
    }
    listenersRemoved_ = true;
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The list holds the addresses of the members, so the loop resets the members themselves to
    // null and not just copies of them.
    for (engine::EventListenerCustom** listener : {&logoutListener_, &logonFinishListener_}) {
        if (*listener != nullptr) {
            events->removeEventListener(*listener);
            (*listener)->release();
            *listener = nullptr;
        }
    }
}

void TAVU_LobbyLayer::onEnter() {
    Layer::onEnter();
    // Does nothing on the first entry, but takes the listeners up again when the lobby returns
    // after an onExit.
    addListener();
    GameControl* control = GameControl::GetInstance();
    control->setReadyForMWSDK(1);
    if (!keyListenerAttached_) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
        keyListenerAttached_ = true;
    }
    PlaySoundById(kMusicLobby, 0xFFFF, true, 0);
    // The name or the card count may have changed while another scene was on top.
    refreshUserInfo();
    control->ReLogonToServerID();
    if (firstEntry_) {
        firstEntry_ = false;
        screens::playCommonSound(kSoundWelcome);
    }
    // The answer arrives at displayBindMode, so the observer must already be back in place, as
    // addListener above ensures.
    AppData::GetInstance()->SendRequestGetBindMode();
    // Settings left open when the lobby was covered are not shown again on return.
    closeSetLayer();
    if (control->getHasPendingLink()) {
        // Cleared before acting on it, so the link is dealt with by one entry only.
        control->setHasPendingLink(false);
        reopenHistory();
    }
}

void TAVU_LobbyLayer::onExit() {
    removeListener();
    if (keyListenerAttached_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_);
        keyListenerAttached_ = false;
    }
    Layer::onExit();
}

// --- the player ----------------------------------------------------------------------------

void TAVU_LobbyLayer::refreshUserInfo() {
    const GlobalUserData* user = AppData::GetInstance()->getUserData();
    if (auto* name = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(sceneNode_, "TxtName"))) {
        name->setString(subTextStringForLenUTF8(user->szNickName, kNickNameBudget));
    }
    if (auto* gameId = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(sceneNode_, "TxtGameID"))) {
        gameId->setString("ID:" + std::to_string(user->dwGameID));
    }
    if (roomCardLabel_ != nullptr) {
        roomCardLabel_->setString(std::to_string(user->lRoomCard));
    }
}

// Builds one path per user and size: user 1234 at size 64 gives "1234-64.png" in the writable
// folder. The download has to end up under the same name, because showHeadIcon loads the picture
// from here.
std::string TAVU_LobbyLayer::headPictureFile() const {
    return engine::FileUtils::getInstance()->getWritablePath() +
           std::to_string(AppData::GetInstance()->getUserData()->dwUserID) + "-" + std::to_string(kHeadPictureSize) +
           ".png";
}

void TAVU_LobbyLayer::loadHeadPicture() {
    const std::string file = headPictureFile();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A readable local picture is used without any download. Otherwise one is started, and its
    // finish notice calls showHeadIcon.
    if (files->isFileExist(file)) {
        if (engine::loadsAsImage(file)) {
            showHeadIcon();
            return;
        }
        files->removeFile(file);  // a damaged picture is fetched again
    }
    LoadWXImg::GetInstance()->LoadWXIcon(static_cast<int32_t>(AppData::GetInstance()->getUserData()->dwUserID),
                                         kHeadPictureSize, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
}

void TAVU_LobbyLayer::showHeadIcon() {
    if (headSprite_ == nullptr) {
        return;
    }
    const std::string file = headPictureFile();
    // Textures are cached by path, and a new picture has the same path as the old one, so
    // setTexture would otherwise keep showing the old image.
    engine::TextureCache::getInstance()->removeTextureForKey(file);  // the download replaced it
    headSprite_->setTexture(file);
}

void TAVU_LobbyLayer::displayBindMode(engine::Ref* payload) {
    auto* result = dynamic_cast<ResultDictionary*>(payload);
    // Without a usable answer the button keeps the visibility it had.
    if (result == nullptr) {
        return;
    }
    if (engine::Node* award = engine::ui::Helper::seekByName(sceneNode_, "BtnAwardCard")) {
        award->setVisible(result->getBool("Content"));
    }
}

// --- buttons and dialogs -----------------------------------------------------------------------

void TAVU_LobbyLayer::onClickButtonCallback(const std::string& buttonName) {
    auto found = dialogOfButton().find(buttonName);
    // Ignores unknown names, and also a second press while the dialog is still open.
    if (found == dialogOfButton().end() || getChildByName(found->second) != nullptr) {
        return;
    }
    if (engine::Node* dialog = createDialog(found->second)) {
        addChild(dialog, kDialogZOrder);
    }
}

void TAVU_LobbyLayer::onClickBackBtn() { onClickButtonCallback("BtnSetting"); }

void TAVU_LobbyLayer::closeSetLayer() { removeChildByName(LobbySetLayer::kName); }

void TAVU_LobbyLayer::removeOpenDialogs() {
    // Goes through all names in the table, whether open or not; the recharge dialog is listed
    // twice, and the second removal finds nothing.
    for (const auto& entry : dialogOfButton()) {
        removeChildByName(entry.second);
    }
}

void TAVU_LobbyLayer::reopenHistory() {
    // Replaces the history dialog with a new one only if it is open now; it never opens one on its
    // own.
    if (getChildByName(kHistoryDialog) == nullptr) {
        return;
    }
    removeChildByName(kHistoryDialog);
    if (engine::Node* history = createDialog(kHistoryDialog)) {
        addChild(history, kDialogZOrder);
    }
}

void TAVU_LobbyLayer::OnGetURLScheme() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running != nullptr && running->getChildByName(LoadingAnimationLayer::kName) != nullptr) {
        return;  // the link is taken up when the overlay's work ends
    }
    // Dialogs are closed before the link is followed, so none is left lying over the lobby when
    // the player comes back from the room.
    removeOpenDialogs();
    GameControl::GetInstance()->MWSDKLinkToRoom(0);
}

void TAVU_LobbyLayer::onRoomCardsBought(int32_t cards) { TAVU_RechargeLayer::onPurchaseCompleted(cards); }

void TAVU_LobbyLayer::userLogOutReLogin() {
    // The blank account is stored before the scene is popped, so the scene below no longer finds
    // the old login when it comes back to the front.
    protocol::storeWeChatAccount(protocol::WeChatAccount{});
    AppData::GetInstance()->setOpenRedPacket(false);
    engine::Director::getInstance()->popScene();
}
