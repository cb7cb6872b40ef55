#pragma once
// Stands in for the web-service client: keeps every call the session state issues.
#include <vector>

#include "app/SessionHooks.h"

namespace platformtest {

class RecordingWebService : public WebServiceRequests {
public:
    void createCallBacks() override {}
    bool request(const WebServiceCall& call) override {
        calls.push_back(call);
        return true;
    }
    std::vector<WebServiceCall> calls;
};

}  // namespace platformtest
