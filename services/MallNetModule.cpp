/*
 * Sends SOAP calls and matches each answer to the callback waiting for it. requestMethod and
 * requestNamedParams check a call against the method table and register its parser; requestService
 * then wraps the parameters in an envelope and asyncService sends it. Until completion the
 * callback waits in pending_ under the text of its request's address, which onHttpRequestCompleted
 * forms again to find it. Code that enters at requestService or asyncService skips the table check
 * and must register a parser itself, or the handler receives no dictionary.
 */
#include "services/MallNetModule.h"

#include <cstdio>

#include "app/GameCfg.h"
#include "engine/core/Log.h"
#include "engine/system/HttpClient.h"
#include "services/MallMethodTable.h"
#include "services/MallNetResultParser.h"

namespace {

// Names are compared exactly, and a method not listed here goes to the ordinary service URL, so a
// new method for the payment URL must be added.
bool usesPaymentUrl(const std::string& method) {
    return method == "HttpAppStore" || method == "new_RequestProducts" || method == "Weinxinpay";
}

MallParamList credentialParams(const std::string& userName, const std::string& password) {
    return {MallNetModule::generateParamDic("name", userName), MallNetModule::generateParamDic("password", password),
            MallNetModule::generateParamDic("key", "")};
}

}  // namespace

MallServiceConfig MallServiceConfig::fromGameCfg() {
    GameCfg* cfg = GameCfg::GetInstance();
    // Filled by position: url, payUrl, nameSpace, credentials. The first three are all strings, so
    // reordering the struct's fields would mix them up without a compile error.
    return {cfg->getUrl(), cfg->getPayUrl(), cfg->getDefaultNamespace(), ServiceCredentials::fromBuildSettings()};
}

MallNetModule* MallNetModule::getInstance() {
    // The lock covers creation alone; calls on the module itself are not guarded by it. The
    // configuration is read once, so later changes to it do not reach this instance.
    static std::mutex creation;
    static MallNetModule* instance = nullptr;
    std::lock_guard<std::mutex> lock(creation);
    if (instance == nullptr) instance = new MallNetModule(MallServiceConfig::fromGameCfg());
    return instance;
}

MallNetModule::MallNetModule(MallServiceConfig config) : config_(std::move(config)) {}

engine::HttpClient* MallNetModule::httpClient() const {
    return httpClient_ != nullptr ? httpClient_ : engine::HttpClient::getInstance();
}

// Gives the key for pending_. The same pointer must yield the same text when sending and when
// completing, so both sides have to use this function.
std::string MallNetModule::addrToStr(const void* object) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", object);
    return text;
}

std::string MallNetModule::getCustomSoapHead(const std::string& method) const {
    const ServiceCredentials& credentials = config_.credentials;
    // The logged header is built separately from masked credentials; the one returned below
    // carries the real values and should not be logged.
    ENGINE_LOG_DEBUG("MallNetModule::%s header: %s", method.c_str(),
                     MallSoapHelper::customSoapHead(credentialParams(ServiceCredentials::masked(credentials.userName),
                                                                     ServiceCredentials::masked(credentials.password)),
                                                    config_.nameSpace)
                         .c_str());
    return MallSoapHelper::customSoapHead(credentialParams(credentials.userName, credentials.password),
                                          config_.nameSpace);
}

void MallNetModule::requestService(const std::string& method, const MallParamList& params,
                                   MallNetCallback* callback) {
    const std::string header = getCustomSoapHead(method);
    asyncService(method, config_.nameSpace, MallSoapHelper::soapMessage(header, params, method, config_.nameSpace),
                 callback);
}

void MallNetModule::asyncService(const std::string& method, const std::string& nameSpace,
                                 const std::string& envelope, MallNetCallback* callback) {
    engine::HttpRequest* request = generateSoapRequest(method, nameSpace, envelope);
    // The entry is made before sending, so the completion can find it. Without a callback the
    // request still goes out, and its answer is dropped when the lookup in pending_ finds nothing.
    if (callback != nullptr) {
        callback->setServiceName(method);
        pending_[addrToStr(request)] = callback;
    }
    httpClient()->send(request);
    // Gives up the reference that generateSoapRequest handed over; the request must not be touched
    // here afterwards.
    request->release();
}

engine::HttpRequest* MallNetModule::generateSoapRequest(const std::string& method, const std::string& nameSpace,
                                                        const std::string& envelope) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(usesPaymentUrl(method) ? config_.payUrl : config_.url);
    // Content-Length counts bytes, not characters: a three-byte UTF-8 character adds 3. SOAPAction
    // joins namespace and method directly, so a separator must already end the namespace.
    const std::vector<std::string> headers = {
        "Content-Type: text/xml; charset=utf-8",
        "Content-Length: " + std::to_string(envelope.size()),
        "SOAPAction: " + nameSpace + method,
    };
    for (const std::string& line : headers) ENGINE_LOG_DEBUG("MallNetModule %s", line.c_str());
    request->setHeaders(headers);
    request->setRequestData(envelope.data(), envelope.size());
    // The module outlives nothing it is waiting for: the request keeps it until the completion ran.
    engine::RefPtr<MallNetModule> self(this);
    request->setResponseCallback(
        [self](engine::HttpClient* client, engine::HttpResponse* response) { self->onHttpRequestCompleted(client, response); });
    return request;
}

void MallNetModule::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (response == nullptr) return;
    auto it = pending_.find(addrToStr(response->getHttpRequest()));
    if (it == pending_.end()) return;
    // This reference keeps the callback alive once its table entry is erased.
    engine::RefPtr<MallNetCallback> callback = it->second;
    // Out of the table before the handler runs, so that a handler issuing a new call cannot meet
    // this entry and the call completes exactly once.
    pending_.erase(it);
    callback->setUserData(nullptr);
    if (response->isSucceed()) {
        const std::vector<char>& body = *response->getResponseData();
        // Two stages: parse takes the result text out of the answer, then processResult hands it
        // to the method's own parser. A failed request skips both, so a fresh callback reaches its
        // handler with null.
        callback->processResult(MallNetResultParser::parse(std::string(body.begin(), body.end())));
    } else {
        ENGINE_LOG_INFO("MallNetModule %s failed (HTTP %ld)", callback->getServiceName().c_str(),
                        response->getResponseCode());
    }
    callback->invoke();
}

// True means the request was handed to the HTTP client, not that the service accepted it. On false
// the handler is never called, so the caller must deal with that itself. GetBindReward1, for
// example, needs exactly three values: userid, pwd, codeid.
bool MallNetModule::requestMethod(const std::string& method, MallNetCallback* callback,
                                  const std::vector<std::string>& values) {
    const MallMethod* entry = findMallMethod(method);
    if (entry == nullptr || entry->params.size() != values.size()) {
        ENGINE_LOG_ERROR("MallNetModule: %s is not a method with %zu parameters", method.c_str(), values.size());
        return false;
    }
    MallParamList params;
    for (size_t i = 0; i < values.size(); ++i) params.push_back(generateParamDic(entry->params[i], values[i]));
    if (callback != nullptr) callback->registerHandler(entry->parser);
    requestService(method, params, callback);
    return true;
}

bool MallNetModule::requestNamedParams(const std::string& method, MallNetCallback* callback,
                                       const MallParamList& params) {
    const MallMethod* entry = findMallMethod(method);
    bool matches = entry != nullptr && entry->params.size() == params.size();
    // The size test comes first, so the index stays within both lists, and an unknown method never
    // enters the loop. Names must agree in case and order: pwd before userid is rejected for
    // GetBindProgress.
    for (size_t i = 0; matches && i < params.size(); ++i) matches = entry->params[i] == params[i].first;
    if (!matches) {
        ENGINE_LOG_ERROR("MallNetModule: the parameters given for %s are not the method's", method.c_str());
        return false;
    }
    // Registered only after the check, so a rejected call leaves the callback's parser as it was.
    if (callback != nullptr) callback->registerHandler(entry->parser);
    requestService(method, params, callback);
    return true;
}
