#pragma once
// What sharing reads from and tells the game session controller, which holds the channel of the
// in-game shares (the share type: 2 DingTalk, 3 Alipay, anything else WeChat) and the flag of a
// screenshot share in progress. The controller registers itself; without one every share goes to
// WeChat and the flag is kept nowhere. Main thread only.

// The share types the controller's share buttons choose.
constexpr int kShareTypeWeChat = 1;
constexpr int kShareTypeDingTalk = 2;
constexpr int kShareTypeAlipay = 3;

class ShareSession {
public:
    virtual ~ShareSession() = default;
    virtual int getShareType() const = 0;
    virtual void setIsShareingScreen(bool sharing) = 0;
};

// Null unregisters; the controller unregisters itself before it goes away.
void setShareSession(ShareSession* session);
ShareSession* getShareSession();
