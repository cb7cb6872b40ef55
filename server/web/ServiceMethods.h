#pragma once
// The methods the service offers: name, endpoint, parameter names in the client's order and the
// handler. The WSDL and the dispatcher are both made from this one table.
#include <string>
#include <string_view>
#include <vector>

#include "server/web/ServiceContext.h"
#include "server/web/SoapEnvelope.h"

namespace server::web {

// The service URL carries every method but the payment ones, which go to the payment URL.
enum class Endpoint { Service, Payment };

// Returns the JSON result text of the call.
using MethodHandler = std::string (*)(ServiceContext& context, const SoapRequest& request);

struct MethodSpec {
    const char* name;
    Endpoint endpoint;
    std::vector<const char*> params;
    MethodHandler handler;
};

const std::vector<MethodSpec>& methodTable();
const MethodSpec* findMethod(std::string_view name, Endpoint endpoint);
std::vector<const MethodSpec*> methodsOf(Endpoint endpoint);

// The named argument of a call; the dispatcher has checked that every declared one is there.
const std::string& argument(const SoapRequest& request, const char* name);

}  // namespace server::web
