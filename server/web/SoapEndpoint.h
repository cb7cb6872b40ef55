#pragma once
// One SOAP POST: envelope, credentials, method and its parameters checked in that order; a
// refusal is a SOAP fault with HTTP 500, an answer the method's result text.
#include <string>
#include <string_view>

#include "server/web/HttpResponse.h"
#include "server/web/ServiceMethods.h"

namespace server::web {

constexpr const char* kXmlContentType = "text/xml; charset=utf-8";

// `peer` is the caller's address, for the limits kept per peer.
HttpResponse answerSoapCall(ServiceContext& context, Endpoint endpoint, std::string_view body,
                          const std::string& peer = std::string());

}  // namespace server::web
