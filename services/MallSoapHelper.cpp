/*
 * Builds the request text from the inside out by joining strings. The caller first makes the
 * header block with customSoapHead and then hands it to soapMessage, which adds the body from
 * soapBody and wraps both in the envelope. Header and body fill their elements through wrapParam
 * and choose their namespace by the same rule.
 */
#include "services/MallSoapHelper.h"

#include "app/XmlText.h"

const std::string& MallSoapHelper::effectiveNamespace(const std::string& nameSpace) {
    // Static because the function returns a reference to it, which must stay valid after the
    // return.
    static const std::string fallback = kDefaultNamespace;
    return nameSpace.empty() ? fallback : nameSpace;
}

std::string MallSoapHelper::wrapParam(const MallParamList& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        // The value alone is escaped, so a name must already be a valid element name.
        out += "<" + name + ">" + xmlEscaped(value) + "</" + name + ">\n";
    }
    return out;
}

std::string MallSoapHelper::customSoapHead(const MallParamList& params, const std::string& nameSpace) {
    return "<soap:Header>\n<CustomSOAPHeader xmlns=\"" + xmlEscaped(effectiveNamespace(nameSpace)) + "\">\n" +
           wrapParam(params) + "</CustomSOAPHeader>\n</soap:Header>";
}

std::string MallSoapHelper::soapBody(const MallParamList& params, const std::string& method,
                                     const std::string& nameSpace) {
    return "<soap:Body>\n<" + method + " xmlns=\"" + xmlEscaped(effectiveNamespace(nameSpace)) + "\">\n" +
           wrapParam(params) + "</" + method + ">\n</soap:Body>";
}

std::string MallSoapHelper::soapMessage(const std::string& header, const MallParamList& params,
                                        const std::string& method, const std::string& nameSpace) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n" +
           header + "\n" + soapBody(params, method, nameSpace) + "\n</soap:Envelope>";
}
