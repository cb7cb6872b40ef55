/*
 * Gives each entry an empty body, so the host may call any of them before the application installs
 * its own set, and an implementation overrides only what it needs.
 */
#include "platform/HostEntries.h"

#include "platform/InstalledService.h"

namespace platform {

void HostEntries::setAndroidSysParameters(const HostText&, const HostText&, const HostText&, const HostText&) {}
void HostEntries::SetConfigInfo(const HostText&) {}
void HostEntries::SetDingTalkInstall(const HostText&) {}
void HostEntries::SetDingTalkSupport(const HostText&) {}
void HostEntries::SetZFBaoInstall(const HostText&) {}
void HostEntries::SetZFBaoSupport(const HostText&) {}
void HostEntries::SetMwSDKParame(const HostText&) {}
void HostEntries::InstallWechat() {}
void HostEntries::AddGold() {}
void HostEntries::onEnterForeground() {}
void HostEntries::onEnterBackground() {}
void HostEntries::AddWechatGold() {}
void HostEntries::onLoginSuccess() {}
void HostEntries::WebViewKeyBack() {}

HostEntries& hostEntries() { return InstalledService<HostEntries>::get(); }

// Ownership of the previous entries passes to the caller; discarding the result destroys them, so
// no reference obtained earlier from hostEntries() may be kept.
std::unique_ptr<HostEntries> setHostEntries(std::unique_ptr<HostEntries> entries) {
    return InstalledService<HostEntries>::replace(std::move(entries));
}

}  // namespace platform
