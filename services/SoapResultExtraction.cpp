// MallNetResultParser::parse: the text of the single result element of a SOAP response.
#include <tinyxml2.h>

#include <cstring>

#include "engine/core/Log.h"
#include "services/MallNetResultParser.h"

namespace {

// The element name without its namespace prefix.
const char* localName(const tinyxml2::XMLElement* element) {
    const char* name = element->Name();
    // "soap:Body" gives "Body", and a name without a colon is returned whole. The pointer leads
    // into the element's own name, so it is valid only as long as the document.
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

// The envelope's Body; a soap:Header before it is passed over.
const tinyxml2::XMLElement* bodyOf(const tinyxml2::XMLElement* envelope) {
    for (const auto* child = envelope->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        // The first child not called Header is taken as the body, whatever its name.
        if (std::strcmp(localName(child), "Header") != 0) return child;
    }
    return nullptr;
}

}  // namespace

std::string MallNetResultParser::parse(const std::string& response) {
    // The first argument turns entities back into characters, which JSON escaped inside the XML
    // needs before it can be parsed.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError error = document.Parse(response.data(), response.size());
    if (error != tinyxml2::XML_SUCCESS) {
        ENGINE_LOG_ERROR("tinyxml2 parse error code:%d", static_cast<int>(error));
        return {};
    }
    const tinyxml2::XMLElement* envelope = document.FirstChildElement();
    const tinyxml2::XMLElement* body = envelope != nullptr ? bodyOf(envelope) : nullptr;
    const tinyxml2::XMLElement* methodResponse = body != nullptr ? body->FirstChildElement() : nullptr;
    // A fault stands where the method's response would be, so it must be caught before its first
    // child is taken for a result.
    if (methodResponse != nullptr && std::strcmp(localName(methodResponse), "Fault") == 0) {
        ENGINE_LOG_ERROR("tinyxml2 the service answered with a SOAP fault");
        return {};
    }
    const tinyxml2::XMLElement* methodResult = methodResponse != nullptr ? methodResponse->FirstChildElement() : nullptr;
    if (methodResult == nullptr) return {};
    // Only the first child node is read, so a result that begins with an element or a comment
    // gives an empty text.
    const tinyxml2::XMLNode* first = methodResult->FirstChild();
    const tinyxml2::XMLText* text = first != nullptr ? first->ToText() : nullptr;
    if (text == nullptr) {
        ENGINE_LOG_ERROR("tinyxml2 could not find text node");
        return {};
    }
    // Copied into the returned string before the document, which owns the characters, is
    // destroyed.
    return text->Value();
}
