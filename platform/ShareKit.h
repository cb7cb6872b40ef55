#pragma once
// The share kit as the application frame uses it: the share platforms are registered with their
// application ids and keys at launch. The default kit does nothing; the sharing stand-in
// replaces it.
#include <memory>
#include <string>

namespace platform {

// Settings of the build; never logged.
struct SharePlatformKeys {
    std::string shareSdkAppKey;
    std::string wechatAppId;
    std::string wechatAppSecret;
    std::string dingTalkAppId;
    std::string alipayAppId;
};

class ShareKit {
public:
    virtual ~ShareKit() = default;
    virtual void initShareSDKConfig(const SharePlatformKeys& keys);
};

// The kit in use (never null).
ShareKit& shareKit();
// Installs a kit; null puts the no-op default back. Returns the previous one.
std::unique_ptr<ShareKit> setShareKit(std::unique_ptr<ShareKit> kit);

}  // namespace platform
