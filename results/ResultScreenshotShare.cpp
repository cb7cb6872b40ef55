#include "results/ResultScreenshotShare.h"

#include <string>

#include "app/AppData.h"
#include "app/Prompts.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "gametable/GameControl.h"

namespace resultshare {
namespace {

const char* targetName(ShareTarget target) {
    switch (target) {
        case kDingTalk: return "DingTalk";
        case kAlipay: return "Alipay";
        default: return "WeChat";
    }
}

void captureForShare(ShareTarget target) {
    GameControl* control = GameControl::GetInstance();
    control->setIsShareingScreen(true);
    engine::utils::captureScreen(
        [target](bool captured, const std::string& path) {
            GameControl::GetInstance()->setIsShareingScreen(false);
            if (!captured) {
                showSystemPrompt(kCaptureFailedPrompt);
                return;
            }
            ENGINE_LOG_INFO("share: screenshot %s to %s", path.c_str(), targetName(target));
        },
        kResultPictureFile);
}

}  // namespace

void shareResultScreen(ShareTarget target) {
    if (target == kWeChat && !AppData::GetInstance()->getIsWXInstall()) {
        showSystemPrompt(kInstallWeChatPrompt);
        return;
    }
    GameControl* control = GameControl::GetInstance();
    if (control->getIsShareingScreen()) return;
    control->setShareType(target);
    captureForShare(target);
}

}  // namespace resultshare
