/*
 * Keeps the session's state and turns it into web-service requests, purchase credits and lobby
 * updates. The request methods fill in a method name and parameters from the stored user and
 * device fields and hand them to one sender. Purchases and deep links change the state first and
 * then notify the lobby, if it is on screen. The hook pointers are not owned, so whoever registers
 * one must reset it to null before the object behind it dies.
 */
#include "app/AppData.h"

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/UserDefault.h"

namespace {

// The game kinds the web service knows this client by.
constexpr const char* kKindId = "130";
// Used for the price list and for the share text requested before login; the other fixed kind ids
// in the requests are kKindId.
constexpr const char* kShopKindId = "1301";

}  // namespace

AppData::AppData() : user_(engine::RefPtr<GlobalUserData>::adopt(GlobalUserData::createWithNoAutoRelease())) {}

AppData::~AppData() = default;

void AppData::Ini() {
    init();
    // Never attached to a scene: started by hand so that its listeners and schedules run.
    onEnter();
}

// The key includes the user id, so user 1234 is stored under "lRoomCardNum1234". dwUserID must
// therefore be set before the first call, or the count lands under another user's key.
void AppData::setRoomCard(int32_t roomCards) {
    user_->lRoomCard = roomCards;
    engine::UserDefault::getInstance()->setIntegerForKey(kRoomCardKeyPrefix + userIdText(), roomCards);
}

// Takes the new total, not the number of cards added. A total of 0 or less leaves both the record
// and the settings untouched.
void AppData::onChargSucceed(int32_t roomCards) {
    if (roomCards <= 0) return;
    setRoomCard(roomCards);
    if (LobbyHooks* lobby = lobbyOnScreen()) lobby->refreshUserInfo();
}

void AppData::addChargeRoomCard() {
    // One purchase, one credit: a host may report the same payment through both of its entries.
    const int32_t added = chargeAddRoomCard_;
    // Cleared before any hook runs, so a report that arrives from within those calls also finds 0.
    // With 10 cards held and 5 announced, the first report stores 15 and tells the lobby 5; the
    // second reads 0 and returns.
    chargeAddRoomCard_ = 0;
    if (added <= 0) return;
    onChargSucceed(user_->lRoomCard + added);
    // Comes after the total is stored, so the lobby already sees the new count when it learns how
    // many were bought.
    if (LobbyHooks* lobby = lobbyOnScreen()) lobby->onRoomCardsBought(added);
}

void AppData::onRefreshUserGold() {
    if (LobbyHooks* lobby = lobbyOnScreen()) lobby->refreshUserInfo();
}

// Keeps a link only when the game controller is ready or absent. Example: with the flag at 1, link
// A is kept and the flag drops to 0; if link B arrives before the flag is raised again, the
// controller is notified but B is not stored.
void AppData::SetURLScheme(const std::string& text) {
    // Compares with the link still held, so the same link counts as new again after
    // ClearUrlScheme.
    if (text == urlScheme_) return;
    // Without a game controller yet, links are welcome (its ready flag starts set).
    if (gameControl_ != nullptr && gameControl_->getReadyForMWSDK() == 0) {
        gameControl_->OnGetUrlScheme();
        return;
    }
    // Stored before the lobby is told, so its hook can read the link through GetURLScheme. An
    // empty text just clears the link: the ready flag stays as it is and nobody is notified.
    urlScheme_ = text;
    if (text.empty()) return;
    if (gameControl_ != nullptr) gameControl_->setReadyForMWSDK(0);
    if (LobbyHooks* lobby = lobbyOnScreen()) lobby->OnGetURLScheme();
}

// Returns null when no scene runs, when the scene has no child of that name, or when that child
// does not implement LobbyHooks, since dynamic_cast passes null through. Callers have to test the
// result each time and should not keep it, because the scene can change.
LobbyHooks* AppData::lobbyOnScreen() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    return dynamic_cast<LobbyHooks*>(scene->getChildByName(kLobbyLayerName));
}

std::string AppData::userIdText() const { return std::to_string(user_->dwUserID); }

// Single exit for the requests below. The operation text names the caller in the log, while the
// method text is the service's own name, so the two may differ.
bool AppData::issue(WebServiceCall call) {
    if (webService_ == nullptr) {
        ENGINE_LOG_WARN("AppData::%s: no web service connected, %s not sent", call.operation.c_str(),
                        call.method.c_str());
        return false;
    }
    return webService_->request(call);
}

// Sends user id "0" and IsReg "1", as no user is needed yet. It does not clear the flag itself:
// until setFirstSendMobileReg(false) is called, each call sends again.
bool AppData::sendMobileFirstReg() {
    if (!firstSendMobileReg_) return false;
    return issue({"sendMobileFirstReg",
                  "AddMobileReg",
                  {{"userid", "0"},
                   {"kindid", kKindId},
                   {"kindversion", appVersion_},
                   {"phone", phoneName_},
                   {"placeid", "1"},
                   {"phoneversion", systemVersion_},
                   {"machine", phoneIdentifier_},
                   {"isIOS", "0"},
                   {"IsReg", "1"}}});
}

// Same service method as the first registration, but with the real user id and IsReg "0", so the
// user record must be filled in before this call.
bool AppData::sendMobileReg() {
    return issue({"sendMobileReg",
                  "AddMobileReg",
                  {{"userid", userIdText()},
                   {"kindid", kKindId},
                   {"kindversion", appVersion_},
                   {"phone", phoneName_},
                   {"placeid", "1"},
                   {"phoneversion", systemVersion_},
                   {"machine", phoneIdentifier_},
                   {"isIOS", "0"},
                   {"IsReg", "0"}}});
}

bool AppData::GetLoginAnnouncement() {
    return issue({"GetLoginAnnouncement", "new_GetLoginNotice", {{"typeid", "0"}, {"kindid", kKindId}}});
}

bool AppData::SendBuyRoomCardInfo() { return issue({"SendBuyRoomCardInfo", "new_GetLinkInfo2", {}}); }

bool AppData::SendRequestPrice() {
    return issue({"SendRequestPrice", "new_RequestProducts", {{"typeid", kShopKindId}, {"release", "2"}}});
}

// The kind id comes from the caller here, unlike the requests that use the fixed constants. Price
// and card count are passed on as text, without a check.
bool AppData::SendWeChatPayRequest(const std::string& price, const std::string& cards, const std::string& kind) {
    if (loadingOverlay_ != nullptr) loadingOverlay_->showLoadingOverlay(1);
    return issue({"SendWeChatPayRequest",
                  "Weinxinpay",
                  {{"price", price}, {"cardnum", cards}, {"userid", userIdText()}, {"kindid", kind}}});
}

// The record requests spell their keys UserID and PWD, whereas the bind requests use userid and
// pwd. Keep the spelling that belongs to each method when adding or copying one.
bool AppData::SendRequestGetRecordRoomGameList() {
    return issue({"SendRequestGetRecordRoomGameList",
                  "GetRecordQERoomGameList",
                  {{"UserID", userIdText()}, {"PWD", user_->szPassword}}});
}

bool AppData::SendRequestGetRecordRoomGameInfo(const std::string& gameNum, const std::string& roomNum) {
    return issue({"SendRequestGetRecordRoomGameInfo",
                  "GetRecordQERoomGameInfo",
                  {{"UserID", userIdText()}, {"PWD", user_->szPassword}, {"GameNum", gameNum}, {"RoomNum", roomNum}}});
}

bool AppData::SendRequestWeChatShareInfo() {
    return issue({"SendRequestWeChatShareInfo", "GetShareInfo", {{"kindid", kKindId}}});
}

// Calls the same service method as SendRequestWeChatShareInfo; only the kind id differs, "1301"
// instead of "130".
bool AppData::SendRequestWeChatShareInfoNotLogin() {
    return issue({"SendRequestWeChatShareInfoNotLogin", "GetShareInfo", {{"kindid", kShopKindId}}});
}

bool AppData::SendRequestGetRecordRoomOutDateShareInfo(const std::string& gameNum, const std::string& roomNum,
                                                       const std::string& playNum) {
    return issue({"SendRequestGetRecordRoomOutDateShareInfo",
                  "GetRecordQERoomOutDateShareInfo",
                  {{"UserID", userIdText()},
                   {"PWD", user_->szPassword},
                   {"GameNum", gameNum},
                   {"RoomNum", roomNum},
                   {"PlayNum", playNum}}});
}

bool AppData::RequestRepInfo(const std::string& gameNum, const std::string& roomNum, const std::string& playNum) {
    return issue({"RequestRepInfo",
                  "GetRecordQERoomOutDate",
                  {{"UserID", userIdText()},
                   {"PWD", user_->szPassword},
                   {"GameNum", gameNum},
                   {"RoomNum", roomNum},
                   {"PlayNum", playNum}}});
}

bool AppData::SendRequestGetRecordQERoomOutDateByShareCode(const std::string& shareCode) {
    return issue({"SendRequestGetRecordQERoomOutDateByShareCode",
                  "GetRecordQERoomOutDateByShareCode",
                  {{"UserID", userIdText()}, {"PWD", user_->szPassword}, {"ShareCode", shareCode}}});
}

bool AppData::SendRequestUserLoginWithWX(const std::string& code) {
    return issue({"SendRequestUserLoginWithWX",
                  "UserLoginWithWX",
                  {{"kindid", kKindId}, {"siteid", "0"}, {"Code", code}}});
}

bool AppData::SendRequestGetBindMode() { return issue({"SendRequestGetBindMode", "GetBindMode", {}}); }

bool AppData::SendRequestGetBindShare() {
    return issue({"SendRequestGetBindShare", "GetBindShare", {{"userid", userIdText()}}});
}

bool AppData::SendRequestGetBindProgress() {
    return issue({"SendRequestGetBindProgress", "GetBindProgress", {{"userid", userIdText()}, {"pwd", user_->szPassword}}});
}

bool AppData::SendRequestGetBindReward1(const std::string& code) {
    return issue({"SendRequestGetBindReward1",
                  "GetBindReward1",
                  {{"userid", userIdText()}, {"pwd", user_->szPassword}, {"codeid", code}}});
}

bool AppData::SendRequestGetBindReward2() {
    return issue({"SendRequestGetBindReward2", "GetBindReward2", {{"userid", userIdText()}, {"pwd", user_->szPassword}}});
}
