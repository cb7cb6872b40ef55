#pragma once
// The desktop's share kit: a share to WeChat friends or moments goes into the outbox
// (ShareOutbox.h) and is reported back on the next frame as the vendor's kit would: success,
// followed by the host's "WeChatShareSucceed" event, or failure with the reason in "error" (an
// unknown platform, an image share whose picture cannot be read, an outbox that cannot be
// written). Every share is logged as "share: TARGET FILE". Main thread only.
#include "platform/ShareKit.h"
#include "platform/ShareOutbox.h"

namespace platform {

class DesktopShareKit : public ShareKit {
public:
    explicit DesktopShareKit(std::string outboxFolder) : outbox_(std::move(outboxFolder)) {}

    void initShareSDKConfig(const SharePlatformKeys& keys) override;
    int shareContent(int platform, const ShareContent& content, ShareResultHandler handler) override;

    bool registered() const { return registered_; }

private:
    ShareOutbox outbox_;
    bool registered_ = false;
};

// Posts "WeChatShareSucceed" on the next frame, as a device's host does once a share arrived.
void announceShareSucceeded();

}  // namespace platform
