/*
 * Sends links, texts and pictures to WeChat through the share kit, and to DingTalk or Alipay
 * through the Java host. WeChat shares end in shareToKit, which names shareResultCallBack as the
 * receiver of the result; host shares first pass hostTargetUsable. A screen capture reads its
 * channel from the share session, raises the session's sharing flag and continues in a callback
 * that picks the matching path. shareResultCallBack lowers the flag and reports failures.
 */
#include "share/ShareFunctions.h"

#include "app/AndroidSysFun.h"
#include "app/AppData.h"
#include "app/Prompts.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/system/FileUtils.h"
#include "share/ShareSession.h"

namespace {

// The leading texts of the host's share arrays: its own meaning, passed unchanged.
constexpr const char* kHostShareTag = "113";
constexpr const char* kHostLinkShare = "2";
constexpr const char* kHostPictureShare = "1";

int shareType() {
    const ShareSession* session = getShareSession();
    return session != nullptr ? session->getShareType() : kShareTypeWeChat;
}

void setSharingScreen(bool sharing) {
    if (ShareSession* session = getShareSession()) session->setIsShareingScreen(sharing);
}

// Whether the host's app for the share type is there and new enough; tells the user when not.
bool hostTargetUsable(int type) {
    // Call this for DingTalk or Alipay only: a type other than DingTalk is looked up as Alipay.
    // Installation is checked before the version, so a missing app gets the install prompt and not
    // the version one.
    const AppData* data = AppData::GetInstance();
    const bool dingTalk = type == kShareTypeDingTalk;
    if (!(dingTalk ? data->getIsDTInstall() : data->getIsZFBInstall())) {
        showSystemPrompt(dingTalk ? kNoDingTalkPrompt : kNoAlipayPrompt);
        return false;
    }
    if (!(dingTalk ? data->getIsDTSupport() : data->getIsZFBSupport())) {
        showSystemPrompt(dingTalk ? kOldDingTalkPrompt : kOldAlipayPrompt);
        return false;
    }
    return true;
}

void shareToKit(int platformNumber, const platform::ShareContent& content) {
    // It tells the success the host announces, so it must listen before the share is made.
    AndroidSysFun::GetInstance();
    platform::shareKit().shareContent(platformNumber, content, shareResultCallBack);
}

platform::ShareContent webPage(const std::string& title, const std::string& content, const std::string& image,
                               const std::string& url) {
    return {{"title", title}, {"content", content}, {"image", image}, {"url", url}, {"type", platform::kShareTypeWebPage}};
}

// Where the screenshot goes: the host's external folder when it has one, else the engine's
// writable folder (a bare name).
std::string screenshotPath(const std::string& fileName) {
    // An external folder "/sdcard" and the name "a.png" give "/sdcard/TavuanMaJiang/a.png".
    const std::string external = AndroidSysFun::GetInstance()->getSDCardPath();
    if (external.empty()) return fileName;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = external + kScreenshotFolder;
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    const std::string path = folder + "/" + fileName;
    // A picture left by an earlier share under the same name is removed first, so that an old
    // capture is not taken for the new one.
    if (files->isFileExist(path)) files->removeFile(path);
    return path;
}

}  // namespace

void shareInviteFriendFunction(const std::string& title, const std::string& content, const std::string& image,
                               const std::string& url) {
    shareToKit(platform::kShareWeChatFriends, webPage(title, content, image, url));
}

void shareWeChatFriends(const std::string& title, const std::string& content, const std::string& image,
                        const std::string& url) {
    shareToKit(platform::kShareWeChatFriends, webPage(title, content, image, url));
}

void shareWeChatMoments(const std::string& title, const std::string& content, const std::string& image,
                        const std::string& url) {
    shareToKit(platform::kShareWeChatMoments, webPage(title, content, image, url));
}

void shareToWeChat(bool friends, const std::string& title, const std::string& content, const std::string& image,
                   const std::string& url) {
    // The two functions called below do not check for the app themselves, so a caller that wants
    // the prompt comes through here.
    if (!AppData::GetInstance()->getIsWXInstall()) {
        showSystemPrompt(kNoWeChatPrompt);
        return;
    }
    if (friends) {
        shareWeChatFriends(title, content, image, url);
    } else {
        shareWeChatMoments(title, content, image, url);
    }
}

void sharePlaybackCodeFunction(const std::string& code) {
    // Only the text and its type are sent; there is no title, picture or link.
    shareToKit(platform::kShareWeChatFriends, {{"content", code}, {"type", platform::kShareTypeText}});
}

void shareLinkToDingTalk(const std::string& title, const std::string& content, const std::string& image,
                         const std::string& url) {
    if (!hostTargetUsable(kShareTypeDingTalk)) return;
    AndroidSysFun::GetInstance()->shareLinkToDingTalk(kHostShareTag, kHostLinkShare, title, content, image, url);
}

void shareLinkToZFB(const std::string& title, const std::string& content, const std::string& image,
                    const std::string& url) {
    if (!hostTargetUsable(kShareTypeAlipay)) return;
    AndroidSysFun::GetInstance()->shareLinkToZFB(kHostShareTag, kHostLinkShare, title, content, image, url);
}

void shareImageToDingTalk(const std::string& filePath) {
    if (!hostTargetUsable(kShareTypeDingTalk)) return;
    AndroidSysFun::GetInstance()->shareImageToDingTalk(kHostShareTag, kHostPictureShare, filePath);
}

void shareImageToZFB(const std::string& filePath) {
    if (!hostTargetUsable(kShareTypeAlipay)) return;
    AndroidSysFun::GetInstance()->shareImageToZFB(kHostShareTag, kHostPictureShare, filePath);
}

void shareCaptureScreen(const std::string& fileName) {
    // The channel is read once and copied into the callback, so the target checked here is also
    // the one the picture goes to, even if the session's type changes before the capture is done.
    const int type = shareType();
    const bool throughHost = type == kShareTypeDingTalk || type == kShareTypeAlipay;
    // Checked before the capture, so that a missing app costs neither a picture nor a raised flag.
    if (throughHost && !hostTargetUsable(type)) return;
    setSharingScreen(true);
    engine::utils::captureScreen(
        [type](bool captured, const std::string& path) {
            if (!captured) {
                // No share follows a failed capture, so no result would come to lower the flag; it
                // has to be done here.
                setSharingScreen(false);
                showSystemPrompt(kCaptureFailedPrompt);
                return;
            }
            if (type == kShareTypeDingTalk) {
                shareImageToDingTalk(path);
            } else if (type == kShareTypeAlipay) {
                shareImageToZFB(path);
            } else {
                shareToKit(platform::kShareWeChatFriends, {{"image", path}, {"type", platform::kShareTypeImage}});
            }
        },
        screenshotPath(fileName));
}

void shareResultCallBack(int requestId, int state, int platformNumber, const platform::ShareContent& result) {
    // The flag falls before the state is looked at, so a result other than a failure ends the
    // share too. Link and text shares through the kit also arrive here, although they did not
    // raise the flag.
    setSharingScreen(false);
    if (state != platform::kShareStateFail) return;
    const auto error = result.find("error");
    // The error text is optional in the result, so a missing entry is logged as an empty string.
    ENGINE_LOG_WARN("share %d to platform %d failed: %s", requestId, platformNumber,
                    error != result.end() ? error->second.c_str() : "");
    showSystemPrompt(kShareFailedPrompt);
}
