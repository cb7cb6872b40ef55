#include "server/web/SoapEndpoint.h"

#include <sodium.h>

#include "engine/core/Log.h"

namespace server::web {

namespace {

HttpAnswer fault(const char* code, const std::string& text) {
    return HttpAnswer{500, kXmlContentType, soapFault(code, text)};
}

// Constant time for equal lengths, so the time taken tells nothing about a guess.
bool sameSecret(const std::string& given, const std::string& expected) {
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace

HttpAnswer answerSoapCall(ServiceContext& context, Endpoint endpoint, std::string_view body) {
    SoapParseError error;
    std::optional<SoapRequest> request = parseSoapRequest(body, &error);
    if (!request) {
        return fault(error.versionMismatch ? "soap:VersionMismatch" : "soap:Client", error.text);
    }
    bool userOk = sameSecret(request->user, context.settings.serviceUser);
    bool passwordOk = sameSecret(request->password, context.settings.servicePassword);
    if (!request->hasCredentials || !userOk || !passwordOk) {
        ENGINE_LOG_WARN("web: %.64s refused: wrong service credentials", request->method.c_str());
        return fault("soap:Client", "the service credentials are wrong");
    }
    const MethodSpec* method = findMethod(request->method, endpoint);
    if (method == nullptr) {
        return fault("soap:Client", "no method " + request->method + " at this address");
    }
    for (const char* param : method->params) {
        if (request->param(param) == nullptr) {
            return fault("soap:Client", std::string("parameter ") + param + " is missing");
        }
    }
    ENGINE_LOG_DEBUG("web: %s", method->name);
    return HttpAnswer{200, kXmlContentType, soapResponse(method->name, context.settings.soapNamespace,
                                                         method->handler(context, *request))};
}

}  // namespace server::web
