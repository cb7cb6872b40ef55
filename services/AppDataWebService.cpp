/*
 * Passes AppData's web requests to the call table, pairing each operation with its completion
 * handler; an operation without one is logged and refused before anything is sent.
 */
#include "services/AppDataWebService.h"

#include "app/AppData.h"
#include "engine/core/Log.h"
#include "services/MallNetModule.h"
#include "services/WebServiceCallBack.h"

// Called only for its effect; the returned instance is not needed here.
void AppDataWebService::createCallBacks() { WebServiceCallBack::GetInstance(); }

bool AppDataWebService::request(const WebServiceCall& call) {
    MallNetCallback::Handler handler = WebServiceCallBack::GetInstance()->handlerFor(call.operation);
    if (!handler) {
        ENGINE_LOG_ERROR("AppDataWebService: no completion for %s", call.operation.c_str());
        return false;
    }
    MallNetModule* module = module_ != nullptr ? module_ : MallNetModule::getInstance();
    auto callback = engine::RefPtr<MallNetCallback>::adopt(
        MallNetCallback::createWithNoAutoRelease(AppData::GetInstance(), std::move(handler)));
    // The pending-call table keeps the callback until its completion has run.
    return module->requestNamedParams(call.method, callback.get(), call.params);
}

void installWebService() {
    // Static because AppData is given only its address, which must stay valid after this function
    // returns.
    static AppDataWebService service;
    AppData::GetInstance()->setWebServiceRequests(&service);
}
