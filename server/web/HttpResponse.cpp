/*
 * Builds the complete bytes of an answer in one string: status line, headers, blank line and body,
 * ready for a single write.
 */
#include "server/web/HttpResponse.h"

namespace server::web {

const char* reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        // A status not listed still gives a well-formed status line, with its number intact.
        default: return "Unknown";
    }
}

std::string serialiseResponse(const HttpResponse& response, bool keepAlive, bool headOnly) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.empty()) {
        out += "Content-Type: " + response.contentType + "\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    // Written for HEAD as well, with the size of the body that is left out below. On a kept
    // connection this length is how the client finds where the answer ends.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    // Either side can end the connection: the caller through keepAlive or the response through
    // close.
    out += keepAlive && !response.close ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly) {
        out += response.body;
    }
    return out;
}

}  // namespace server::web
