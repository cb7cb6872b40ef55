#pragma once
// The host of the desktop runner in place of the Java side of a device: WeChat authorisation
// answers through the login-success entry on the next frame with the configured code; WeChat,
// DingTalk and Alipay are reported installed; shares, payments and the progress dialog are
// logged ("host: <method> <arguments>") and shown as a short on-screen note (closing the progress
// dialog removes its note). DingTalk and Alipay shares go into the share outbox and are
// announced with "WeChatShareSucceed" as a device's host does; WeChat payments are made in the
// web service's payment sandbox (SandboxPayment.h). Main thread only.
#include <string>

#include "platform/HostBridge.h"
#include "platform/SandboxPayment.h"

namespace platform {

struct DesktopHostSettings {
    std::string wechatCode;      // what the WeChat authorisation returns
    std::string externalFolder;  // getSDCardPath: where pictures to share go
    std::string appVersion;      // empty: not reported
    std::string outboxFolder;    // where shares are recorded (ShareOutbox.h); empty: nowhere
    SandboxPayerSource payer;    // who pays WeChat payments in the sandbox; none: payments fail
};

class DesktopHost : public HostBridge {
public:
    explicit DesktopHost(DesktopHostSettings settings)
        : settings_(std::move(settings)), payment_(settings_.payer) {}

    // Tells the client what a device host tells it at start: the system description and the
    // installed apps (through the host entries).
    void announceDevice() const;

    bool callStaticWithStrings(const std::string& className, const std::string& method,
                               const std::vector<std::string>& arguments) override;
    bool callStatic(const std::string& className, const std::string& method) override;
    std::optional<std::string> callStaticForString(const std::string& className, const std::string& method) override;

private:
    void recordHostShare(const std::string& method, const std::vector<std::string>& arguments);

    DesktopHostSettings settings_;
    SandboxPayment payment_;
};

}  // namespace platform
