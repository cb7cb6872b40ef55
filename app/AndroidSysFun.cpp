/*
 * Forwards the client's requests to the host as static calls named by string, and shows a prompt
 * after a completed share. Support calls funnel through one helper that passes a string list,
 * while sign-in and the storage path go to the activity class directly. Ini must run before share
 * events can be heard, and the destructor undoes its registration.
 */
#include "app/AndroidSysFun.h"

#include "app/Prompts.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "platform/HostBridge.h"
#include "platform/HostClasses.h"

namespace {

// The method text has to match the host's spelling exactly, including its mixed capitals:
// "showProgressDialog" but "ShareImageToDingTalk".
void callSupport(const char* method, const std::vector<std::string>& arguments) {
    platform::hostBridge().callStaticWithStrings(platform::hostclass::kJniPayHelper, method, arguments);
}

}  // namespace

// Call once: a second call would register another listener and overwrite the only pointer the
// destructor can remove.
void AndroidSysFun::Ini() {
    init();
    onEnter();
    shareListener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kShareSucceedEvent, [this](engine::EventCustom*) { onShareSucceeded(); });
}

// The listener's callback captures this, so it must leave the dispatcher before the object goes.
// The pointer is null if Ini never ran.
AndroidSysFun::~AndroidSysFun() {
    if (shareListener_ != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(shareListener_);
}

// Each event starts its own sequence, so two shares in quick succession give two prompts.
void AndroidSysFun::onShareSucceeded() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kShareSucceedPromptDelay),
                                       engine::CallFunc::create([] { showSystemPrompt(kShareSucceedPrompt); }),
                                       nullptr));
}

void AndroidSysFun::showProgressDialog(const std::string& message) {
    callSupport("showProgressDialog", {message, "0.01", "11"});
}

void AndroidSysFun::closeProgressDialog() { callSupport("closeProgressDialog", {"3", "0.01", "11"}); }

void AndroidSysFun::shareImageToDingTalk(const std::string& a, const std::string& b, const std::string& c) {
    callSupport("ShareImageToDingTalk", {a, b, c});
}

void AndroidSysFun::shareLinkToDingTalk(const std::string& a, const std::string& b, const std::string& c,
                                        const std::string& d, const std::string& e, const std::string& f) {
    callSupport("ShareLinkToDingTalk", {a, b, c, d, e, f});
}

void AndroidSysFun::shareLinkToZFB(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d, const std::string& e, const std::string& f) {
    callSupport("ShareLinkToZFB", {a, b, c, d, e, f});
}

void AndroidSysFun::shareImageToZFB(const std::string& a, const std::string& b, const std::string& c) {
    callSupport("ShareImageToZFB", {a, b, c});
}

void AndroidSysFun::pay(const std::vector<std::string>& arguments) { callSupport("Pay", arguments); }

void AndroidSysFun::loginWX() { platform::hostBridge().callStatic(platform::hostclass::kAppActivity, "LoginWX"); }

// A missing answer and an empty path look the same to the caller.
std::string AndroidSysFun::getSDCardPath() {
    return platform::hostBridge().callStaticForString(platform::hostclass::kAppActivity, "getSDCardPath").value_or("");
}
