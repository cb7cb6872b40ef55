/*
 * Turns the name of a request operation into the function that receives its result. Operations in
 * the first table only broadcast the result as a notification; those in the second run a member
 * function, which turns to the screen or host registered in WebServiceScreens. That receiver is
 * looked up when the result arrives, not when the handler is made, so a screen that has closed in
 * between is simply not found.
 */
#include "services/WebServiceCallBack.h"

#include <map>

#include "engine/core/NotificationCenter.h"
#include "services/WebServiceEvents.h"
#include "services/WebServiceScreens.h"

MallNetCallback::Handler WebServiceCallBack::postResult(const std::string& notification) {
    // The name is captured by value because the handler may run long after this call has returned
    // and the caller's string is gone.
    return [notification](engine::Ref*, ResultDictionary* result) {
        engine::NotificationCenter::getInstance()->postNotification(notification, result);
    };
}

MallNetCallback::Handler WebServiceCallBack::handlerFor(const std::string& operation) {
    using namespace services;
    static const std::map<std::string, std::string> notifications = {
        {"SendRequestGetRecordRoomGameList", GET_RECORD_ROOMGAME_LIST_EVENT},
        {"SendRequestGetRecordRoomGameInfo", GET_RECORD_ROOMGAME_INFO_EVENT},
        {"SendRequestWeChatShareInfo", GET_WECHAT_SHARE_INFO_EVENT},
        {"SendRequestWeChatShareInfoNotLogin", GET_WECHAT_SHARE_INFO_EVENT_2},
        {"SendRequestGetRecordRoomOutDateShareInfo", GET_RECORD_ROOMOUTDATE_SHARE_EVENT},
        {"RequestRepInfo", GET_TAVU_RESPONSREPLAY},
        {"SendRequestGetRecordQERoomOutDateByShareCode", GET_TAVU_RESPONSREPLAY_OTHER},
        {"SendRequestUserLoginWithWX", GET_USER_LOGIN_WITH_WECHAT},
        {"SendRequestGetBindMode", REQUEST_GET_BIND_MODE},
        {"SendRequestGetBindShare", REQUEST_BIND_SHARE_INFO_MSG},
        {"SendRequestGetBindProgress", REQUEST_GET_BIND_PROGRESS},
        {"SendRequestGetBindReward1", REQUEST_GET_BIND_REWARD1},
        {"SendRequestGetBindReward2", REQUEST_GET_BIND_REWARD2},
    };
    using Member = void (WebServiceCallBack::*)(engine::Ref*, ResultDictionary*);
    static const std::map<std::string, Member> members = {
        {"SendBuyRoomCardInfo", &WebServiceCallBack::SendBuyRoomCardInfo},
        {"GetLoginAnnouncement", &WebServiceCallBack::GetLoginAnnouncement},
        {"sendMobileFirstReg", &WebServiceCallBack::GetMobileRegCallback},
        {"sendMobileReg", &WebServiceCallBack::GetMobileRegCallback},
        {"SendRequestPrice", &WebServiceCallBack::PriceInfoCallback},
        {"SendWeChatPayRequest", &WebServiceCallBack::WechatPayCallback},
    };
    // The two tables share no key, so asking the notifications first does not change the outcome.
    if (auto it = notifications.find(operation); it != notifications.end()) return postResult(it->second);
    if (auto it = members.find(operation); it != members.end()) {
        Member member = it->second;
        // The handler holds a plain pointer to this object, so it must not be called after the
        // object is gone.
        return [this, member](engine::Ref* sender, ResultDictionary* result) { (this->*member)(sender, result); };
    }
    return {};
}

void WebServiceCallBack::SendBuyRoomCardInfo(engine::Ref*, ResultDictionary*) {
    if (PurchaseScreenReceiver* screen = WebServiceScreens::instance().getPurchaseScreen()) screen->setServiceInfo();
}

void WebServiceCallBack::GetLoginAnnouncement(engine::Ref*, ResultDictionary* result) {
    if (EntryScreenReceiver* screen = WebServiceScreens::instance().getEntryScreen()) {
        screen->showLoginAnnouncement(result);
    }
}

// Does nothing with the answer, yet keeps both registration operations known, so handlerFor gives
// them a callable handler instead of an empty one.
void WebServiceCallBack::GetMobileRegCallback(engine::Ref*, ResultDictionary*) {}

void WebServiceCallBack::PriceInfoCallback(engine::Ref*, ResultDictionary* result) {
    if (PurchaseScreenReceiver* screen = WebServiceScreens::instance().getPurchaseScreen()) screen->OnGetData(result);
}

void WebServiceCallBack::WechatPayCallback(engine::Ref*, ResultDictionary* result) {
    ServiceHostReceiver* host = WebServiceScreens::instance().getHost();
    if (host == nullptr) return;
    // The overlay goes first, so that a failed call with a null result also gives the screen back;
    // payment starts only when the answer has a Prepay_id.
    host->removeLoadingOverlay();
    if (result != nullptr && result->hasText("Prepay_id")) {
        host->startWeChatPay({"2", "1", result->getText("Prepay_id")});
    }
}
