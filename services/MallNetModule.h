#pragma once
// The client of the account and record web service: every call is one asynchronous HTTP POST of
// a SOAP 1.1 envelope; the completion pulls the result text out of the answer, runs the method's
// parser and calls the handler waiting for it, exactly once, with the dictionary or null.
// Main thread only (the HTTP client delivers completions there).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/MallNetCallback.h"
#include "services/MallSoapHelper.h"
#include "services/ServiceCredentials.h"

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace engine

struct MallServiceConfig {
    std::string url;        // the service
    std::string payUrl;     // the three payment methods
    std::string nameSpace;  // as configured; may be empty
    ServiceCredentials credentials;

    // From the client configuration file and the build settings.
    static MallServiceConfig fromGameCfg();
};

class MallNetModule : public engine::Ref {
public:
    // The process-wide module, made from the configuration on first use.
    static MallNetModule* getInstance();

    explicit MallNetModule(MallServiceConfig config);

    // Header and envelope for the method, then asyncService.
    void requestService(const std::string& method, const MallParamList& params, MallNetCallback* callback);
    void asyncService(const std::string& method, const std::string& nameSpace, const std::string& envelope,
                      MallNetCallback* callback);
    // A new POST request (one reference for the caller) with the URL and header lines for the method.
    engine::HttpRequest* generateSoapRequest(const std::string& method, const std::string& nameSpace,
                                             const std::string& envelope);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // The soap:Header block with the service credentials.
    std::string getCustomSoapHead(const std::string& method) const;

    static MallParam generateParamDic(const std::string& name, const std::string& value) { return {name, value}; }
    static std::string addrToStr(const void* object);

    void setUrl(const std::string& url) { config_.url = url; }
    const std::string& getUrl() const { return config_.url; }
    const std::string& getPayUrl() const { return config_.payUrl; }
    const std::string& getNamespace() const { return config_.nameSpace; }
    // Null: the process-wide HTTP client.
    void setHttpClient(engine::HttpClient* client) { httpClient_ = client; }
    size_t pendingCount() const { return pending_.size(); }

    // A method of the table with its values in parameter order; registers its parser on the
    // callback. False (and nothing sent) for an unknown method or a wrong number of values.
    bool requestMethod(const std::string& method, MallNetCallback* callback, const std::vector<std::string>& values);
    // The same with named parameters, which must be the method's, in its order.
    bool requestNamedParams(const std::string& method, MallNetCallback* callback, const MallParamList& params);

    // --- one request operation per method ------------------------------------------------
    bool RequestBuyRoomCardInfo(MallNetCallback* callback);
    bool AddMobileRegRequest(MallNetCallback* callback, const std::string& userId, const std::string& kindId,
                             const std::string& kindVersion, const std::string& phone, const std::string& placeId,
                             const std::string& phoneVersion, const std::string& machine, const std::string& isIOS,
                             const std::string& isReg);
    bool GetLoginAnnouncement(MallNetCallback* callback, const std::string& typeId, const std::string& kindId);
    bool RequestGetRecordRoomGameList(MallNetCallback* callback, const std::string& userId, const std::string& pwd);
    bool RequestGetRecordRoomGameInfo(MallNetCallback* callback, const std::string& userId, const std::string& pwd,
                                      const std::string& gameNum, const std::string& roomNum);
    bool RequestWeChatShareMessage(MallNetCallback* callback, const std::string& kindId);
    bool RequestGetRecordRoomOutDateShareInfo(MallNetCallback* callback, const std::string& userId,
                                              const std::string& pwd, const std::string& gameNum,
                                              const std::string& roomNum, const std::string& playNum);
    bool RequestRepInfo(MallNetCallback* callback, const std::string& userId, const std::string& pwd,
                        const std::string& gameNum, const std::string& roomNum, const std::string& playNum);
    bool RequestGetRecordQERoomOutDateByShareCode(MallNetCallback* callback, const std::string& userId,
                                                  const std::string& pwd, const std::string& shareCode);
    bool RequestUserLoginWithWX(MallNetCallback* callback, const std::string& kindId, const std::string& siteId,
                                const std::string& code);
    bool RequestGetBindMode(MallNetCallback* callback);
    bool RequestGetBindShare(MallNetCallback* callback, const std::string& userId);
    // Progress, binding and claiming act for one player: they carry that player's password.
    bool RequestGetBindProgress(MallNetCallback* callback, const std::string& userId, const std::string& password);
    bool RequestGetBindReward1(MallNetCallback* callback, const std::string& userId, const std::string& password,
                               const std::string& codeId);
    bool RequestGetBindReward2(MallNetCallback* callback, const std::string& userId, const std::string& password);
    bool PriceInfoRequest(MallNetCallback* callback, const std::string& typeId, const std::string& release);
    bool WechatPayRequest(MallNetCallback* callback, const std::string& price, const std::string& cardNum,
                          const std::string& userId, const std::string& kindId);
    // Offered by the service, issued by no screen of this client.
    bool AliPayRequest(MallNetCallback* callback, const std::string& userId);
    bool NetBankPayRequest(MallNetCallback* callback, const std::string& userId, const std::string& userName,
                           const std::string& price, const std::string& kindId);
    bool CardPayRequest(MallNetCallback* callback, const std::string& userId, const std::string& cardNo,
                        const std::string& cardPwd);
    bool IOSVerifyRequest(MallNetCallback* callback, const std::string& userId, const std::string& jsonString,
                          const std::string& version);
    bool CheckForUpdate(MallNetCallback* callback, const std::string& appId, const std::string& appVersion);
    bool GetUserDataRequest(MallNetCallback* callback, const std::string& userId, const std::string& pwd);
    bool SendWXShareSucceed(MallNetCallback* callback, const std::string& userId, const std::string& pwd);
    bool GetWXShareInfo(MallNetCallback* callback);
    bool RequestGetCardInfo(MallNetCallback* callback);
    bool RequestBuyCardInfo(MallNetCallback* callback, const std::string& userId, const std::string& pwd,
                            const std::string& count);
    bool RequestRegisterNim(MallNetCallback* callback, const std::string& userId, const std::string& pwd);
    bool RequestGetVerifyConfig(MallNetCallback* callback);

private:
    engine::HttpClient* httpClient() const;

    MallServiceConfig config_;
    engine::HttpClient* httpClient_ = nullptr;
    // Request identity ("%p" of the request) to the callback waiting for it.
    std::map<std::string, engine::RefPtr<MallNetCallback>> pending_;
};
