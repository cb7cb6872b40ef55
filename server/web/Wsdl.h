#pragma once
// The WSDL 1.1 description of one endpoint: document/literal SOAP 1.1, every method a sequence
// of string parameters answered by one string result, and the credential header on every input.
#include <string>
#include <vector>

#include "server/web/ServiceMethods.h"

namespace server::web {

std::string wsdlDocument(const std::vector<const MethodSpec*>& methods, const std::string& ns,
                         const std::string& location, const std::string& serviceName);

}  // namespace server::web
