#pragma once
// What the client does when the host calls one of its entry points (the native methods of the
// Java host's classes, or the desktop host): device description and installed apps into the
// session state, a deep link, completed purchases, the WeChat sign-in, the web view's back key.
// Installed at launch (installHostEntryHandlers); main thread only.
#include <functional>
#include <string>

#include "platform/HostEntries.h"

class HostEntryHandlers : public platform::HostEntries {
public:
    void setAndroidSysParameters(const platform::HostText& appVersion, const platform::HostText& systemVersion,
                                 const platform::HostText& phoneName, const platform::HostText& phoneIP) override;
    void SetConfigInfo(const platform::HostText& text) override;
    void SetDingTalkInstall(const platform::HostText& text) override;
    void SetDingTalkSupport(const platform::HostText& text) override;
    void SetZFBaoInstall(const platform::HostText& text) override;
    void SetZFBaoSupport(const platform::HostText& text) override;
    void SetMwSDKParame(const platform::HostText& deepLink) override;
    void InstallWechat() override;
    void AddGold() override;
    void AddWechatGold() override;
    void onLoginSuccess() override;
    void WebViewKeyBack() override;
};

// Makes these the host's entries (once is enough; again replaces them with fresh ones).
void installHostEntryHandlers();

// What the client does with the code of a WeChat authorisation: by default the web sign-in
// ("UserLoginWithWX"). The entry screen replaces it so that its loading overlay covers the
// sign-in while it runs. Null puts the default back.
using WeChatCodeHandler = std::function<void(const std::string& code)>;
void setWeChatCodeHandler(WeChatCodeHandler handler);
