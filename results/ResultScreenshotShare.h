#pragma once
// The screenshot share of the result screens: a picture of the screen as it is, "WeChatTAVUResult.jpg",
// to the share target the player chose (1 WeChat, 2 DingTalk, 3 Alipay). WeChat needs WeChat
// installed ("请先安装微信"); a share already under way is not started again. The capture and the
// share to the target are the share module's (share/ShareFunctions.h: shareCaptureScreen).
namespace resultshare {

constexpr const char* kResultPictureFile = "WeChatTAVUResult.jpg";  // namecheck: written by the capture
constexpr const char* kInstallWeChatPrompt = "请先安装微信";

enum ShareTarget { kWeChat = 1, kDingTalk = 2, kAlipay = 3 };

void shareResultScreen(ShareTarget target);

}  // namespace resultshare
