// Request envelopes come from any HTTP peer: any bytes must parse or be refused with a reason, and
// every parameter value of an accepted one must travel back unchanged in a response.
#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/web/SoapEnvelope.h"

namespace {

// What a value reads as after it went through a response: the control characters XML cannot
// carry are dropped, everything else is kept, except that tinyxml2 (here and in the client)
// reads a text of only whitespace as no text. A carriage return travels as "&#13;", which is no
// whitespace to the parser, so a text holding one is kept. The service's results are JSON
// objects, never whitespace alone.
std::string carried(const std::string& value) {
    std::string out;
    bool onlySpace = true;
    for (char c : value) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
            out += c;
            onlySpace = onlySpace && (c == ' ' || c == '\t' || c == '\n');
        }
    }
    return onlySpace ? std::string() : out;
}

std::string resultOf(const std::string& response) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(response.data(), response.size()) != tinyxml2::XML_SUCCESS) {
        std::abort();
    }
    const tinyxml2::XMLElement* node = doc.FirstChildElement();
    for (int depth = 0; depth < 3 && node != nullptr; ++depth) {
        node = node->FirstChildElement();
    }
    if (node == nullptr) {
        std::abort();
    }
    return node->GetText() != nullptr ? node->GetText() : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body = size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    server::web::SoapParseError error;
    std::optional<server::web::SoapRequest> request = server::web::parseSoapRequest(body, &error);
    if (!request) {
        if (error.text.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const auto& [name, value] : request->params) {
        if (request->param(name) == nullptr) {
            std::abort();
        }
        std::string expected = carried(value);
        if (resultOf(server::web::soapResponse("M", "urn:x", value)) != expected) {
            std::abort();
        }
    }
    std::string fault = server::web::soapFault("soap:Client", request->method);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(fault.data(), fault.size()) != tinyxml2::XML_SUCCESS) {
        std::abort();
    }
    return 0;
}
