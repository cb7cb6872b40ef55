#pragma once
// The share kit as the client uses it in place of the vendor's SDK: the share platforms are
// registered with their application ids and keys at launch, and content is shared to a platform
// with a result handler. The default kit shares nothing and reports every share as failed; the
// desktop stand-in (DesktopShareKit) records shares in an outbox.
#include <functional>
#include <map>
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

// The kit's content dictionary: "title", "content", "image" (a picture's URL or a local file),
// "url" and "type" ("1" text, "2" image, "4" web page). Also the result dictionary of a share.
using ShareContent = std::map<std::string, std::string>;

constexpr int kShareWeChatFriends = 22;
constexpr int kShareWeChatMoments = 23;

// Content types of the "type" entry.
constexpr const char* kShareTypeText = "1";
constexpr const char* kShareTypeImage = "2";
constexpr const char* kShareTypeWebPage = "4";

// A share's result states as the kit reports them.
enum ShareState { kShareStateBegin = 0, kShareStateSuccess = 1, kShareStateFail = 2, kShareStateCancel = 3 };

// The custom event the host posts when a share has reached its target.
constexpr const char* kShareSucceededEvent = "WeChatShareSucceed";

// Called on the main thread once per share, never from inside shareContent.
using ShareResultHandler = std::function<void(int requestId, int state, int platform, const ShareContent& result)>;

class ShareKit {
public:
    virtual ~ShareKit() = default;
    virtual void initShareSDKConfig(const SharePlatformKeys& keys);
    // Shares to a platform (kShareWeChatFriends, kShareWeChatMoments); returns the request id
    // the handler is called with.
    virtual int shareContent(int platform, const ShareContent& content, ShareResultHandler handler);

protected:
    int nextRequestId() { return ++lastRequestId_; }

private:
    int lastRequestId_ = 0;
};

// The kit in use (never null).
ShareKit& shareKit();
// Installs a kit; null puts the no-op default back. Returns the previous one.
std::unique_ptr<ShareKit> setShareKit(std::unique_ptr<ShareKit> kit);

}  // namespace platform
