#pragma once
// The screenshot share of the result screens: a picture of the screen as it is, "WeChatTAVUResult.jpg",
// to the share target the player chose (1 WeChat, 2 DingTalk, 3 Alipay). WeChat needs WeChat
// installed ("请先安装微信"); a share already under way is not started again.
//
// Until the share kit's screenshot share is there, the picture is written to the writable
// folder and the share is logged as "share: screenshot FILE to TARGET" (a failed capture prompts
// "屏幕截取失败").
namespace resultshare {

constexpr const char* kResultPictureFile = "WeChatTAVUResult.jpg";  // namecheck: written by the capture
constexpr const char* kInstallWeChatPrompt = "请先安装微信";
constexpr const char* kCaptureFailedPrompt = "屏幕截取失败";

enum ShareTarget { kWeChat = 1, kDingTalk = 2, kAlipay = 3 };

void shareResultScreen(ShareTarget target);

}  // namespace resultshare
