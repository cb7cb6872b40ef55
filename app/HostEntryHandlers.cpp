/*
 * Turns calls from the host into session state, prompts, scene changes or a sign-in. The texts may
 * be absent, so each entry tests them before use. For the WeChat sign-in, onLoginSuccess fetches
 * the code from the host and passes it to a replaceable handler, which by default starts the
 * session's own login request.
 */
#include "app/HostEntryHandlers.h"

#include <memory>

#include "app/AppData.h"
#include "app/Prompts.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "platform/HostBridge.h"
#include "platform/HostClasses.h"

namespace {

// Holds the one handler in a function-local static and returns it by reference, so that
// setWeChatCodeHandler can assign through it. An empty handler is filled with the default on the
// next access, so the caller gets something it can call.
WeChatCodeHandler& weChatCodeHandler() {
    static WeChatCodeHandler handler;
    if (!handler) {
        handler = [](const std::string& code) { AppData::GetInstance()->SendRequestUserLoginWithWX(code); };
    }
    return handler;
}

constexpr const char* kInstallWechatPrompt = "请您先安装微信！";

// Gives the log a pointer that is never null. It points into the text itself, so it must not
// outlive it.
const char* printable(const platform::HostText& text) { return text ? text->c_str() : "(null)"; }

// The host's switches: only "1" says yes.
bool isOne(const platform::HostText& text) {
    ENGINE_LOG_INFO("info=%s", printable(text));
    return text && *text == "1";
}

}  // namespace

void HostEntryHandlers::setAndroidSysParameters(const platform::HostText& appVersion,
                                                const platform::HostText& systemVersion,
                                                const platform::HostText& phoneName,
                                                const platform::HostText& phoneIP) {
    AppData* data = AppData::GetInstance();
    // An absent value leaves the stored one as it was, whereas an empty text overwrites it.
    if (appVersion) data->setAppVersion(*appVersion);
    if (systemVersion) data->setSystemVersion(*systemVersion);
    if (phoneName) data->setPhoneName(*phoneName);
    if (phoneIP) data->setPhoneIP(*phoneIP);
}

void HostEntryHandlers::SetConfigInfo(const platform::HostText& text) {
    // An absent text counts as no, so the flag is written on every call, here and in the four
    // switches below.
    AppData::GetInstance()->setIsWXInstall(isOne(text));
}

void HostEntryHandlers::SetDingTalkInstall(const platform::HostText& text) {
    AppData::GetInstance()->setIsDTInstall(isOne(text));
}

void HostEntryHandlers::SetDingTalkSupport(const platform::HostText& text) {
    AppData::GetInstance()->setIsDTSupport(isOne(text));
}

void HostEntryHandlers::SetZFBaoInstall(const platform::HostText& text) {
    AppData::GetInstance()->setIsZFBInstall(isOne(text));
}

void HostEntryHandlers::SetZFBaoSupport(const platform::HostText& text) {
    AppData::GetInstance()->setIsZFBSupport(isOne(text));
}

void HostEntryHandlers::SetMwSDKParame(const platform::HostText& deepLink) {
    ENGINE_LOG_INFO("MwSDKParame=%s", printable(deepLink));
    // A null link carries no room to follow.
    if (deepLink) AppData::GetInstance()->SetURLScheme(*deepLink);
}

void HostEntryHandlers::InstallWechat() { showSystemPrompt(kInstallWechatPrompt); }

void HostEntryHandlers::AddGold() { AppData::GetInstance()->addChargeRoomCard(); }

// Goes through AddGold so that both entries have the same effect.
void HostEntryHandlers::AddWechatGold() { AddGold(); }

void HostEntryHandlers::onLoginSuccess() {
    const std::optional<std::string> code =
        platform::hostBridge().callStaticForString(platform::hostclass::kWXEntryActivity, "getCode");
    // A missing code and an empty one are treated alike: the failure is logged and the handler is
    // not called.
    if (!code || code->empty()) {
        ENGINE_LOG_ERROR("WeChat sign-in: the host gave no authorisation code");
        return;
    }
    weChatCodeHandler()(*code);
}

void HostEntryHandlers::WebViewKeyBack() {
    engine::Director* director = engine::Director::getInstance();
    // Web pages are pushed over a screen; popping the only scene would end the application.
    if (director->getSceneStackDepth() > 1) director->popScene();
}

// Takes effect for the codes that arrive later; the handler before it is dropped.
void setWeChatCodeHandler(WeChatCodeHandler handler) { weChatCodeHandler() = std::move(handler); }

// Ownership passes to the platform layer. The handlers object has no fields, so replacing it loses
// nothing, and the WeChat code handler lives outside it and stays in place.
void installHostEntryHandlers() { platform::setHostEntries(std::make_unique<HostEntryHandlers>()); }
