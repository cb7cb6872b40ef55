#pragma once
// The entry points the host calls into the client: what the JNI exports of the Java host's
// native methods and the desktop host hand on. The application frame implements them (it owns
// the session state they change) and installs its implementation at launch; until then every
// entry does nothing. A text the host passed as null arrives as nothing.
// Main thread only: the host calls every entry on the engine's main thread.
#include <memory>
#include <optional>
#include <string>

namespace platform {

using HostText = std::optional<std::string>;

class HostEntries {
public:
    virtual ~HostEntries() = default;

    // AppActivity
    virtual void setAndroidSysParameters(const HostText& appVersion, const HostText& systemVersion,
                                         const HostText& phoneName, const HostText& phoneIP);
    virtual void SetConfigInfo(const HostText& text);  // WeChat installed: "1"
    virtual void SetDingTalkInstall(const HostText& text);
    virtual void SetDingTalkSupport(const HostText& text);
    virtual void SetZFBaoInstall(const HostText& text);
    virtual void SetZFBaoSupport(const HostText& text);
    virtual void SetMwSDKParame(const HostText& deepLink);
    virtual void InstallWechat();
    virtual void AddGold();
    virtual void onEnterForeground();
    virtual void onEnterBackground();
    // WXPayEntryActivity
    virtual void AddWechatGold();
    // WXEntryActivity: the WeChat authorisation succeeded; its code is asked of the host.
    virtual void onLoginSuccess();
    // The host's web view: the back key in a web page.
    virtual void WebViewKeyBack();
};

// The entries in use (never null).
HostEntries& hostEntries();
// Installs the entries; null puts the do-nothing default back. Returns the previous ones.
std::unique_ptr<HostEntries> setHostEntries(std::unique_ptr<HostEntries> entries);

}  // namespace platform
