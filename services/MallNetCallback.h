#pragma once
// One pending web-service call: who gets the result (target and handler), the parser that turns
// the result text into a dictionary, and that dictionary once the call has completed.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "services/ResultDictionary.h"

// Result text to a new dictionary, or null when the text brought no usable data.
using MallResultParser = ResultDictionaryPtr (*)(const std::string& text);

class MallNetCallback : public engine::Ref {
public:
    // Called with the target as sender and the result dictionary (or null).
    using Handler = std::function<void(engine::Ref* sender, ResultDictionary* result)>;

    // With one reference owned by the caller; the callback holds one on the target.
    static MallNetCallback* createWithNoAutoRelease(engine::Ref* target, Handler handler);

    void registerHandler(MallResultParser parser) { parser_ = parser; }
    // Runs the parser (when one is registered) and keeps its dictionary as the result object.
    void processResult(const std::string& text);
    // Calls the handler with (target, result object); nothing without a target or a handler.
    void invoke();

    engine::Ref* getTarget() const { return target_.get(); }
    void setServiceName(const std::string& name) { serviceName_ = name; }
    const std::string& getServiceName() const { return serviceName_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(ResultDictionaryPtr result) { result_ = std::move(result); }
    ResultDictionary* getUserObject() const { return result_.get(); }

private:
    MallNetCallback(engine::Ref* target, Handler handler) : target_(target), handler_(std::move(handler)) {}

    engine::RefPtr<engine::Ref> target_;
    Handler handler_;
    ResultDictionaryPtr result_;
    std::string serviceName_;
    void* userData_ = nullptr;
    MallResultParser parser_ = nullptr;
};
