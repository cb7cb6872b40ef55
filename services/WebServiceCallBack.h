#pragma once
// The completion handlers of the session state's web-service calls: each takes (sender, result
// dictionary or null) and hands the result on, mostly as a named notification.
#include <string>

#include "app/Singleton.h"
#include "services/MallNetCallback.h"

class WebServiceCallBack : public Singleton<WebServiceCallBack> {
public:
    WebServiceCallBack() = default;

    // The handler for a session-state request operation ("SendRequestGetBindMode", ...); an empty
    // handler for an operation this layer does not know.
    MallNetCallback::Handler handlerFor(const std::string& operation);

    // Posts `notification` with the result as its object.
    static MallNetCallback::Handler postResult(const std::string& notification);

    void SendBuyRoomCardInfo(engine::Ref* sender, ResultDictionary* result);
    void GetLoginAnnouncement(engine::Ref* sender, ResultDictionary* result);
    void GetMobileRegCallback(engine::Ref* sender, ResultDictionary* result);
    void PriceInfoCallback(engine::Ref* sender, ResultDictionary* result);
    void WechatPayCallback(engine::Ref* sender, ResultDictionary* result);
};
