#pragma once
// SOAP 1.1 envelopes as the client writes them: a CustomSOAPHeader with the service credentials
// and a body holding one method element whose children are text parameters. Element names are
// matched by their local part, so any prefix works; the envelope's namespace must be SOAP 1.1.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::web {

constexpr const char* kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

struct SoapRequest {
    std::string peer;  // the caller's address, for limits kept per peer
    std::string method;
    std::vector<std::pair<std::string, std::string>> params;  // in document order
    bool hasCredentials = false;
    std::string user;
    std::string password;

    // The value of the named parameter; none when it was not sent.
    const std::string* param(std::string_view name) const;
};

// Why an envelope was refused; `versionMismatch` marks a SOAP 1.2 (or unknown) envelope.
struct SoapParseError {
    std::string text;
    bool versionMismatch = false;
};

// What an envelope may hold at most. Larger ones are refused by a linear scan before the XML
// parser builds anything, so a hostile body costs what its size costs and no more.
struct EnvelopeLimits {
    size_t maxParameters = 16;  // children of the method element
    size_t maxMarkup = 40;      // elements, comments, processing instructions, CDATA sections
    size_t maxAttributes = 24;
};

// Room for a method taking `maxParameters`: the envelope, header, credentials and body around
// them, and what other SOAP stacks add (namespace declarations, an empty header entry or two).
EnvelopeLimits envelopeLimitsFor(size_t maxParameters);

std::optional<SoapRequest> parseSoapRequest(std::string_view body, SoapParseError* error,
                                            const EnvelopeLimits& limits = EnvelopeLimits{});

// "<method>Response" holding "<method>Result" with the text, in the service namespace.
std::string soapResponse(const std::string& method, const std::string& ns, const std::string& resultText);

// faultcode is "soap:Client" (the request is at fault), "soap:Server" or "soap:VersionMismatch".
std::string soapFault(const std::string& faultCode, const std::string& faultText);


}  // namespace server::web
