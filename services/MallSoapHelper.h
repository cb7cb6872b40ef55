#pragma once
// The text of a SOAP 1.1 request: parameter elements, the header with the service credentials,
// the body naming the method, and the whole envelope. Every value is escaped, so that a text the
// user typed (a replay code, an invitation code) cannot change the structure of the request.
#include <string>
#include <utility>
#include <vector>

// One parameter element: its name and its text value. The list order is the element order.
using MallParam = std::pair<std::string, std::string>;
using MallParamList = std::vector<MallParam>;

class MallSoapHelper {
public:
    // Used in the header and the body when the configured namespace is empty.
    static constexpr const char* kDefaultNamespace = "http://tempuri.org/";

    // "<name>value</name>\n" for each parameter, in order.
    static std::string wrapParam(const MallParamList& params);
    // The soap:Header block with a CustomSOAPHeader holding the parameters; no final line feed.
    static std::string customSoapHead(const MallParamList& params, const std::string& nameSpace);
    // The soap:Body block with the method element holding the parameters; no final line feed.
    static std::string soapBody(const MallParamList& params, const std::string& method, const std::string& nameSpace);
    // The whole envelope; `header` is a customSoapHead block.
    static std::string soapMessage(const std::string& header, const MallParamList& params, const std::string& method,
                                   const std::string& nameSpace);

private:
    static const std::string& effectiveNamespace(const std::string& nameSpace);
};
