#pragma once
// One HTTP/1.x request as the web service's handlers see it: method, decoded path and query,
// headers with lower-case names, and the whole body (already bounded by the parser).
#include <string>
#include <string_view>

#include "server/web/UrlEncoded.h"

namespace server::web {

struct HttpRequest {
    std::string method;  // as sent: "GET", "POST", ...
    std::string target;  // as sent, e.g. "/soap?wsdl"
    std::string path;    // the target's path, percent-decoded
    TextPairs query;     // the target's query, decoded
    TextPairs headers;   // names in lower case, values without surrounding blanks
    std::string body;
    int versionMinor = 1;  // HTTP/1.0 or HTTP/1.1

    // The first header of that (lower-case) name; null when there is none.
    const std::string* header(std::string_view lowerName) const { return findField(headers, lowerName); }
    bool hasQuery(std::string_view name) const { return findField(query, name) != nullptr; }
    // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 only when asked to.
    bool keepAlive() const;
};

// Whether the comma-separated header value lists the token (any case).
bool headerListHas(std::string_view value, std::string_view token);

}  // namespace server::web
