/*
 * Reads SOAP 1.1 requests and writes responses and faults. A request passes a linear scan of the
 * raw text first, then tinyxml2, then readRequest, which copies what it needs into a SoapRequest.
 * The first refusal on that path fills SoapParseError and ends the parse. Answers are put together
 * as text around one shared pair of envelope strings, with the variable texts escaped.
 */
#include "server/web/SoapEnvelope.h"

#include <tinyxml2.h>

#include <cstring>

#include "app/XmlText.h"

namespace server::web {

namespace {

// "soap:Body" and "Body" both give "Body". The view points into the given name, so it lives no
// longer than the document.
std::string_view localName(const char* qualified) {
    std::string_view name(qualified);
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace an element's prefix (or the default namespace) stands for, looked up on the
// element and its ancestors; empty when none is declared.
std::string namespaceOf(const tinyxml2::XMLElement* element) {
    std::string_view name(element->Name());
    size_t colon = name.find(':');
    std::string attribute = colon == std::string_view::npos ? std::string("xmlns")
                                                            : "xmlns:" + std::string(name.substr(0, colon));
    // The nearest declaration wins, as XML scoping demands. The walk ends at the document node,
    // which is the root's parent but not an element.
    for (const tinyxml2::XMLNode* node = element; node != nullptr; node = node->Parent()) {
        const tinyxml2::XMLElement* scope = node->ToElement();
        if (scope == nullptr) {
            break;
        }
        if (const char* value = scope->Attribute(attribute.c_str())) {
            return value;
        }
    }
    return {};
}

// Looks at direct children only and returns the first match; later ones of the same name are
// ignored.
const tinyxml2::XMLElement* childNamed(const tinyxml2::XMLElement* parent, std::string_view name) {
    for (const tinyxml2::XMLElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (localName(child->Name()) == name) {
            return child;
        }
    }
    return nullptr;
}

// The element's whole text (CDATA included); none when it holds elements.
std::optional<std::string> textOnly(const tinyxml2::XMLElement* element) {
    // Comments are passed over and the pieces around them joined: "a<!-- x -->b" gives "ab". An
    // element without content gives an empty text, not none.
    std::string text;
    for (const tinyxml2::XMLNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->ToElement() != nullptr) {
            return std::nullopt;
        }
        if (const tinyxml2::XMLText* part = node->ToText()) {
            text += part->Value();
        }
    }
    return text;
}

// Returns false whatever happens, so a caller can record the reason and leave in one statement. A
// null error just drops the reason.
bool fail(SoapParseError* error, std::string text, bool versionMismatch = false) {
    if (error != nullptr) {
        error->text = std::move(text);
        error->versionMismatch = versionMismatch;
    }
    return false;
}

// Absent or incomplete credentials are not a parse error: the result is true and hasCredentials
// stays false, which leaves the refusal to the caller. False means that a name or password holds
// elements instead of text.
bool readCredentials(const tinyxml2::XMLElement* header, SoapRequest& request) {
    const tinyxml2::XMLElement* custom = childNamed(header, "CustomSOAPHeader");
    if (custom == nullptr) {
        return true;
    }
    const tinyxml2::XMLElement* user = childNamed(custom, "name");
    const tinyxml2::XMLElement* password = childNamed(custom, "password");
    if (user == nullptr || password == nullptr) {
        return true;
    }
    std::optional<std::string> userText = textOnly(user);
    std::optional<std::string> passwordText = textOnly(password);
    if (!userText || !passwordText) {
        return false;
    }
    request.hasCredentials = true;
    request.user = std::move(*userText);
    request.password = std::move(*passwordText);
    return true;
}

// Counts the markup items and attributes of the text the way the XML parser will meet them, and
// stops at the first one over the limits. Malformed markup is left to the parser to refuse.
bool markupWithinLimits(std::string_view body, const EnvelopeLimits& limits, SoapParseError* error) {
    size_t markup = 0;
    size_t attributes = 0;
    size_t at = body.find('<');
    // An item that is never closed skips to the end of the body, which ends the scan.
    auto skipPast = [&](std::string_view closing, size_t from) {
        size_t end = body.find(closing, from);
        return end == std::string_view::npos ? body.size() : end + closing.size();
    };
    while (at < body.size()) {
        std::string_view rest = body.substr(at);
        size_t next = 0;
        // Comments and CDATA need their own closing marks, since either may contain "<" or ">"
        // that is not markup. They must also be tested before the plain "<!" case, whose prefix
        // they share.
        if (rest.substr(0, 4) == "<!--") {
            ++markup;
            next = skipPast("-->", at + 4);
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            ++markup;
            next = skipPast("]]>", at + 9);
        } else if (rest.substr(0, 2) == "<?") {
            ++markup;
            next = skipPast("?>", at + 2);
        } else if (rest.substr(0, 2) == "<!") {
            ++markup;
            next = skipPast(">", at + 2);
        } else if (rest.substr(0, 2) == "</") {
            // Closing tags are not counted; their element was counted when it opened.
            next = skipPast(">", at + 2);
        } else {
            ++markup;
            // Holds the quote character that opened the current attribute value, 0 outside one. A
            // ">" inside quotes therefore does not end the tag: <a b="x>y"/> counts as one item
            // with one attribute.
            char quote = 0;
            size_t i = at + 1;
            for (; i < body.size(); ++i) {
                char c = body[i];
                if (quote != 0) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // Each "=" outside quotes stands for one attribute. One in the text between
                    // tags is not seen, because the scan jumps from tag to tag.
                    if (++attributes > limits.maxAttributes) {
                        return fail(error, "the envelope holds more attributes than any method takes");
                    }
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
            // A ">" is stepped over, but a "<" that breaks off the tag is left in place, so the
            // next round counts it as an item of its own.
            next = i < body.size() && body[i] == '>' ? i + 1 : i;
        }
        if (markup > limits.maxMarkup) {
            return fail(error, "the envelope holds more elements than any method takes");
        }
        at = next < body.size() ? body.find('<', next) : std::string_view::npos;
    }
    return true;
}

bool readRequest(const tinyxml2::XMLDocument& doc, SoapRequest& request, SoapParseError* error,
                 const EnvelopeLimits& limits) {
    const tinyxml2::XMLElement* envelope = doc.RootElement();
    if (envelope == nullptr || localName(envelope->Name()) != "Envelope") {
        return fail(error, "the document is not a SOAP envelope");
    }
    // An envelope that declares no namespace gives an empty text here and is reported as a version
    // mismatch too.
    if (namespaceOf(envelope) != kSoapEnvelopeNamespace) {
        return fail(error, "only SOAP 1.1 envelopes are understood", true);
    }
    if (const tinyxml2::XMLElement* header = childNamed(envelope, "Header")) {
        if (!readCredentials(header, request)) {
            return fail(error, "the header credentials are not texts");
        }
    }
    const tinyxml2::XMLElement* body = childNamed(envelope, "Body");
    if (body == nullptr) {
        return fail(error, "the envelope has no body");
    }
    // The first element in the body is the method; siblings after it are not looked at.
    const tinyxml2::XMLElement* method = body->FirstChildElement();
    if (method == nullptr) {
        return fail(error, "the body names no method");
    }
    request.method = std::string(localName(method->Name()));
    for (const tinyxml2::XMLElement* param = method->FirstChildElement(); param != nullptr;
         param = param->NextSiblingElement()) {
        // Checked before adding: with a limit of 3, the fourth parameter is refused. This also
        // bounds the search for duplicates below, which goes through all earlier parameters.
        if (request.params.size() >= limits.maxParameters) {
            return fail(error, "the method element holds more parameters than any method takes");
        }
        std::string name(localName(param->Name()));
        // Names are compared by local part, so "a:id" and "b:id" count as the same parameter.
        if (request.param(name) != nullptr) {
            return fail(error, "parameter " + name + " is given twice");
        }
        std::optional<std::string> value = textOnly(param);
        if (!value) {
            return fail(error, "parameter " + name + " is not a text");
        }
        request.params.emplace_back(std::move(name), std::move(*value));
    }
    return true;
}

}  // namespace

// The pointer leads into params and is valid only while that vector is not changed. A parameter
// sent empty gives a pointer to an empty text, not null.
const std::string* SoapRequest::param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// For 16 parameters this gives the struct's defaults: 16, 40 and 24. Only the parameter and markup
// limits grow with the argument.
EnvelopeLimits envelopeLimitsFor(size_t maxParameters) {
    EnvelopeLimits limits;
    limits.maxParameters = maxParameters;
    limits.maxMarkup = maxParameters + 24;
    limits.maxAttributes = 24;
    return limits;
}

std::optional<SoapRequest> parseSoapRequest(std::string_view body, SoapParseError* error,
                                            const EnvelopeLimits& limits) {
    // Must come before Parse, which would otherwise build a node for each item of an oversized
    // body.
    if (!markupWithinLimits(body, limits, error)) {
        return std::nullopt;
    }
    // Whitespace is kept: a parameter value is exactly the text between its tags.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The length is passed along because a string_view need not end in a null character.
    if (doc.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS) {
        fail(error, std::string("the envelope is not well-formed XML: ") + doc.ErrorName());
        return std::nullopt;
    }
    SoapRequest request;
    if (!readRequest(doc, request, error, limits)) {
        return std::nullopt;
    }
    return request;
}

namespace {

// Declares the "soap" prefix that fault codes such as "soap:Client" refer to. The elements opened
// here are closed by kEnvelopeClose, so change the two together.
const char* const kEnvelopeOpen =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
    "<soap:Body>";
const char* const kEnvelopeClose = "</soap:Body></soap:Envelope>";

}  // namespace

// The method name is written unescaped into the tags and must be a valid XML name. For "Ping", the
// text ends up in PingResult inside PingResponse.
std::string soapResponse(const std::string& method, const std::string& ns, const std::string& resultText) {
    std::string out = kEnvelopeOpen;
    out += "<" + method + "Response xmlns=\"" + xmlEscaped(ns) + "\"><" + method + "Result>";
    out += xmlEscaped(resultText);
    out += "</" + method + "Result></" + method + "Response>";
    out += kEnvelopeClose;
    return out;
}

std::string soapFault(const std::string& faultCode, const std::string& faultText) {
    std::string out = kEnvelopeOpen;
    out += "<soap:Fault><faultcode>" + xmlEscaped(faultCode) + "</faultcode><faultstring>" + xmlEscaped(faultText) +
           "</faultstring></soap:Fault>";
    out += kEnvelopeClose;
    return out;
}

}  // namespace server::web
