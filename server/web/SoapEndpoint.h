#pragma once
// One SOAP POST: envelope, credentials, method and its parameters checked in that order; a
// refusal is a SOAP fault with HTTP 500, an answer the method's result text.
#include <string>
#include <string_view>

#include "server/web/ServiceMethods.h"

namespace server::web {

struct HttpAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
};

constexpr const char* kXmlContentType = "text/xml; charset=utf-8";

HttpAnswer answerSoapCall(ServiceContext& context, Endpoint endpoint, std::string_view body);

}  // namespace server::web
