/*
 * Settles a share at once but answers it later. shareContent maps the platform to an outbox
 * target, writes the record and fixes the state and result map before it returns; the handler then
 * runs from the main-thread queue, so the caller holds the request id before the answer arrives.
 * Failures take the same route, with the reason under "error".
 */
#include "platform/DesktopShareKit.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace platform {
namespace {

// Null marks a platform without an outbox target; shareContent turns that into a failed answer.
const char* targetOf(int platform) {
    if (platform == kShareWeChatFriends) return kOutboxWeChatFriends;
    if (platform == kShareWeChatMoments) return kOutboxWeChatMoments;
    return nullptr;
}

// An image share names a picture on this machine; the other types name pictures by URL.
bool namesLocalPicture(const ShareContent& content) {
    const auto type = content.find("type");
    return type != content.end() && type->second == kShareTypeImage;
}

}  // namespace

void announceShareSucceeded() {
    engine::performFunctionInMainThread(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kShareSucceededEvent); });
}

void DesktopShareKit::initShareSDKConfig(const SharePlatformKeys&) {
    registered_ = true;
    ENGINE_LOG_INFO("share: platforms registered, outbox %s", outbox_.folder().c_str());
}

int DesktopShareKit::shareContent(int platform, const ShareContent& content, ShareResultHandler handler) {
    const int requestId = nextRequestId();
    ShareContent result;
    int state = kShareStateFail;
    if (const char* target = targetOf(platform)) {
        OutboxShare share{target, platform, content, "", {}};
        std::string error;
        if (namesLocalPicture(content)) {
            const auto image = content.find("image");
            share.pictureFile = image != content.end() ? image->second : std::string();
            if (share.pictureFile.empty()) error = "an image share without a picture";
        }
        std::optional<std::string> file;
        // The outbox is tried only while no error stands, so an image share with a missing or
        // empty "image" entry leaves no record.
        if (error.empty()) file = outbox_.record(share, &error);
        if (file) {
            ENGINE_LOG_INFO("share: %s %s", target, file->c_str());
            state = kShareStateSuccess;
            result["file"] = *file;
        } else {
            ENGINE_LOG_WARN("share: %s failed: %s", target, error.c_str());
            result["error"] = error;
        }
    } else {
        ENGINE_LOG_WARN("share: no platform %d", platform);
        result["error"] = "unknown platform " + std::to_string(platform);
    }
    // Captures by value because the locals are gone when this runs. It is queued ahead of the
    // success event, and an empty handler is allowed.
    engine::performFunctionInMainThread([handler = std::move(handler), requestId, state, platform, result] {
        if (handler) handler(requestId, state, platform, result);
    });
    if (state == kShareStateSuccess) announceShareSucceeded();
    return requestId;
}

}  // namespace platform
