#include "services/MallSoapHelper.h"

std::string MallSoapHelper::escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

const std::string& MallSoapHelper::effectiveNamespace(const std::string& nameSpace) {
    static const std::string fallback = kDefaultNamespace;
    return nameSpace.empty() ? fallback : nameSpace;
}

std::string MallSoapHelper::wrapParam(const MallParamList& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        out += "<" + name + ">" + escapeXml(value) + "</" + name + ">\n";
    }
    return out;
}

std::string MallSoapHelper::customSoapHead(const MallParamList& params, const std::string& nameSpace) {
    return "<soap:Header>\n<CustomSOAPHeader xmlns=\"" + escapeXml(effectiveNamespace(nameSpace)) + "\">\n" +
           wrapParam(params) + "</CustomSOAPHeader>\n</soap:Header>";
}

std::string MallSoapHelper::soapBody(const MallParamList& params, const std::string& method,
                                     const std::string& nameSpace) {
    return "<soap:Body>\n<" + method + " xmlns=\"" + escapeXml(effectiveNamespace(nameSpace)) + "\">\n" +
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
