/*
 * Brings the client up, suspends and resumes it, and releases what launch acquired. Launch runs in
 * a fixed order: services first, then the view and its resolution, then the search paths, and the
 * login scene last because it relies on all of them. The dispatch node doubles as the marker that
 * voice and scheduling were started, and teardown checks the same marker.
 */
#include "app/AppDelegate.h"

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/BuildSettings.h"
#include "app/DeviceData.h"
#include "app/DispatchMsgNode.h"
#include "app/StartLayer.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/FileUtils.h"
#include "platform/ShareKit.h"
#include "platform/VoiceKit.h"

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. Order matters: a file name present in both "res" and "lobby" is taken from "res".
const std::vector<std::string>& AppDelegate::searchPaths() {
    static const std::vector<std::string> paths = {
        "res",    "res/dismiss", "res/AwardRoom", "res/Lobby/RedPacket", "common",      "background", "entry",
        "lobby",  "game",        "number",        "cards",               "animations", "SoundEffect", "fresh",
    };
    return paths;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // Guards against a repeated launch, which would otherwise schedule a second node and
    // initialise the voice kit twice.
    if (!dispatchNode_) {
        dispatchNode_ = DispatchMsgNode::create();
        director->getScheduler()->scheduleUpdate(dispatchNode_.get(), 0, false);
        platform::voiceKit().initSDK(buildsettings::kVoiceKitAppId,
                                     engine::FileUtils::getInstance()->getWritablePath(), false, false);
    }

    platform::shareKit().initShareSDKConfig({buildsettings::kShareSdkAppKey, buildsettings::kWechatAppId,
                                             buildsettings::kWechatAppSecret, buildsettings::kDingTalkAppId,
                                             buildsettings::kAlipayAppId});

    // A view that is already set is kept; one is created only when there is none.
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create(kViewName));
    }
    // Our textures are always decoded premultiplied (no compressed formats), so there is no
    // per-format alpha declaration to make.
    engine::GLView* view = director->getOpenGLView();
    // This is the real frame size in pixels, not the 1280 x 720 design size set below.
    const engine::Size frame = view->getFrameSize();
    DeviceData::setFromFrameSize(frame.width, frame.height);

    // The whole design area stays visible, letter-boxed when the shapes differ; the renderer is
    // two-dimensional only.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::SHOW_ALL);
    // Sprite and label sizes (layout, touch hit tests) come from the presentation layer, headless too.
    engine::installPresentation();
    director->setAnimationInterval(1.0 / 60.0);

    // Must precede the login scene, whose resources are looked up through these folders.
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths());

    StartLayer::runWithLoginScene();
    return true;
}

// The game controller is told first, while the animation and the voice playback are still running.
void AppDelegate::applicationDidEnterBackground() {
    if (GameControlHooks* control = AppData::GetInstance()->getGameControlHooks()) control->onEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    platform::voiceKit().stopPlay();
    AudioEngineManager::GetInstance()->pauseGameMusic();
}

// Voice playback stopped on the way to the background is not restarted here. Music goes through
// the manager, so it stays silent if the player has switched it off.
void AppDelegate::applicationWillEnterForeground() {
    if (GameControlHooks* control = AppData::GetInstance()->getGameControlHooks()) control->onEnterForeground();
    engine::Director::getInstance()->startAnimation();
    AudioEngineManager::GetInstance()->resumeGameMusic();
}

AppDelegate::~AppDelegate() {
    if (dispatchNode_) {
        // Unscheduled while the pointer is still valid; after reset there would be nothing left to
        // identify the scheduler's entry by.
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(dispatchNode_.get());
        dispatchNode_.reset();
        platform::voiceKit().releaseSDK();
    }
}
