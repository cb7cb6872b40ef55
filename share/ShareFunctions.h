#pragma once
// The shares of the client: to WeChat through the share kit (platform/ShareKit.h), to DingTalk and
// Alipay through the Java host, a screenshot of the screen to the channel of the in-game shares.
// Results come back to shareResultCallBack: a failure tells "分享失败，请稍后再试"; a success is
// told by the host's "WeChatShareSucceed" ("分享成功!", app/AndroidSysFun.h). A target that is
// missing or too old is told before anything is shared. Main thread only.
#include <string>

#include "platform/ShareKit.h"

constexpr const char* kShareFailedPrompt = "分享失败，请稍后再试";
constexpr const char* kCaptureFailedPrompt = "屏幕截取失败";
constexpr const char* kNoWeChatPrompt = "请先安装微信";
constexpr const char* kNoDingTalkPrompt = "请先安装钉钉";
constexpr const char* kOldDingTalkPrompt = "钉钉版本过低";
constexpr const char* kNoAlipayPrompt = "请先安装支付宝";
constexpr const char* kOldAlipayPrompt = "支付宝版本过低";
// The folder below the host's external storage where screenshots to share are written.
constexpr const char* kScreenshotFolder = "/TavuanMaJiang";

// WeChat friends, a web page.
void shareInviteFriendFunction(const std::string& title, const std::string& content, const std::string& image,
                               const std::string& url);
void shareWeChatFriends(const std::string& title, const std::string& content, const std::string& image,
                        const std::string& url);
void shareWeChatMoments(const std::string& title, const std::string& content, const std::string& image,
                        const std::string& url);
// WeChat friends, the code as text.
void sharePlaybackCodeFunction(const std::string& code);
// A web page to WeChat friends or moments, once WeChat is there ("请先安装微信" otherwise).
void shareToWeChat(bool friends, const std::string& title, const std::string& content, const std::string& image,
                   const std::string& url);
// Captures the screen to `fileName` and shares the picture to the channel of the in-game shares.
void shareCaptureScreen(const std::string& fileName);
// Through the Java host, after its installed and supported checks.
void shareLinkToDingTalk(const std::string& title, const std::string& content, const std::string& image,
                         const std::string& url);
void shareLinkToZFB(const std::string& title, const std::string& content, const std::string& image,
                    const std::string& url);
void shareImageToDingTalk(const std::string& filePath);
void shareImageToZFB(const std::string& filePath);

// The share kit's result of every share above that went through it.
void shareResultCallBack(int requestId, int state, int platform, const platform::ShareContent& result);
