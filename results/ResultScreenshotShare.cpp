/*
 * Checks that a result screenshot can be shared, then starts the capture.
 */
#include "results/ResultScreenshotShare.h"

#include "app/AppData.h"
#include "app/Prompts.h"
#include "gametable/GameControl.h"
#include "share/ShareFunctions.h"

namespace resultshare {

void shareResultScreen(ShareTarget target) {
    if (target == kWeChat && !AppData::GetInstance()->getIsWXInstall()) {
        showSystemPrompt(kInstallWeChatPrompt);
        return;
    }
    GameControl* control = GameControl::GetInstance();
    if (control->getIsShareingScreen()) return;
    // Stored before the capture starts, because shareCaptureScreen is given only the file name and
    // not the target.
    control->setShareType(target);
    shareCaptureScreen(kResultPictureFile);
}

}  // namespace resultshare
