#pragma once
// One HTTP answer of the web service and its bytes on the wire.
#include <string>

#include "server/web/UrlEncoded.h"

namespace server::web {

struct HttpResponse {
    int status = 200;
    std::string contentType;  // none: no Content-Type header
    std::string body;
    TextPairs headers;        // further headers, e.g. Retry-After
    bool close = false;       // close the connection after this answer

    static HttpResponse text(int status, std::string body, std::string contentType = "text/plain") {
        HttpResponse response;
        response.status = status;
        response.body = std::move(body);
        response.contentType = std::move(contentType);
        return response;
    }
};

// "OK", "Not Found", ...; "Unknown" for a status without a name here.
const char* reasonPhrase(int status);

// Status line, headers (with Content-Length and Connection) and, unless only the head is asked
// for, the body.
std::string serialiseResponse(const HttpResponse& response, bool keepAlive, bool headOnly = false);

}  // namespace server::web
