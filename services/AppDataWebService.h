#pragma once
// The web-service client as the session state sees it: every AppData request operation becomes a
// call of the method table, with AppData as the callback's target and the WebServiceCallBack
// handler of that operation.
#include "app/SessionHooks.h"

class MallNetModule;

class AppDataWebService : public WebServiceRequests {
public:
    // Null: the process-wide module.
    explicit AppDataWebService(MallNetModule* module = nullptr) : module_(module) {}

    void createCallBacks() override;
    bool request(const WebServiceCall& call) override;

private:
    MallNetModule* module_;
};

// Connects the process-wide client to AppData (done once at start-up by the runner).
void installWebService();
