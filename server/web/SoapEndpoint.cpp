/*
 * Turns the body of a SOAP POST into a call of a method handler and wraps the result text, or the
 * reason for a refusal, in an envelope again. The method table supplies both the parser's limits
 * and the parameters a call must bring. A handler runs only after every check has passed.
 */
#include "server/web/SoapEndpoint.h"

#include <sodium.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace server::web {

namespace {

HttpResponse fault(const char* code, const std::string& text) {
    return HttpResponse::text(500, soapFault(code, text), kXmlContentType);
}

// Constant time for equal lengths, so the time taken tells nothing about a guess.
bool sameSecret(const std::string& given, const std::string& expected) {
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// No method takes more parameters than the largest one of the table.
const EnvelopeLimits& tableLimits() {
    // Computed on the first call and kept, so the method table must be complete by then.
    static const EnvelopeLimits limits = [] {
        size_t most = 0;
        for (const MethodSpec& method : methodTable()) {
            most = std::max(most, method.params.size());
        }
        return envelopeLimitsFor(most);
    }();
    return limits;
}

}  // namespace

HttpResponse answerSoapCall(ServiceContext& context, Endpoint endpoint, std::string_view body, const std::string& peer) {
    SoapParseError error;
    std::optional<SoapRequest> request = parseSoapRequest(body, &error, tableLimits());
    if (!request) {
        return fault(error.versionMismatch ? "soap:VersionMismatch" : "soap:Client", error.text);
    }
    request->peer = peer;
    // Both comparisons run before the branch, so a wrong user name does not skip the password
    // check.
    bool userOk = sameSecret(request->user, context.settings.serviceUser);
    bool passwordOk = sameSecret(request->password, context.settings.servicePassword);
    if (!request->hasCredentials || !userOk || !passwordOk) {
        // The method name is the caller's text, so the log takes at most 64 characters of it.
        ENGINE_LOG_WARN("web: %.64s refused: wrong service credentials", request->method.c_str());
        return fault("soap:Client", "the service credentials are wrong");
    }
    const MethodSpec* method = findMethod(request->method, endpoint);
    if (method == nullptr) {
        return fault("soap:Client", "no method " + request->method + " at this address");
    }
    // Handlers can count on each parameter listed for them being present, though it may be empty.
    // Extra parameters are not refused.
    for (const char* param : method->params) {
        if (request->param(param) == nullptr) {
            return fault("soap:Client", std::string("parameter ") + param + " is missing");
        }
    }
    ENGINE_LOG_DEBUG("web: %s", method->name);
    return HttpResponse::text(200, soapResponse(method->name, context.settings.soapNamespace,
                                                method->handler(context, *request)),
                              kXmlContentType);
}

}  // namespace server::web
