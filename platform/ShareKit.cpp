/*
 * Gives the base kit its behaviour: a share takes the next request id, queues a failure for the
 * handler and returns the id at once. The kit in use is held by InstalledService, which both free
 * functions go through.
 */
#include "platform/ShareKit.h"

#include "engine/core/MainThreadQueue.h"
#include "platform/InstalledService.h"

namespace platform {

void ShareKit::initShareSDKConfig(const SharePlatformKeys&) {}

int ShareKit::shareContent(int platform, const ShareContent&, ShareResultHandler handler) {
    const int requestId = nextRequestId();
    // Queued rather than called, so the caller already has the id when the handler reports it. A
    // share without a handler still uses up an id.
    if (handler) {
        engine::performFunctionInMainThread([handler = std::move(handler), requestId, platform] {
            handler(requestId, kShareStateFail, platform, {{"error", "no share kit"}});
        });
    }
    return requestId;
}

ShareKit& shareKit() { return InstalledService<ShareKit>::get(); }

std::unique_ptr<ShareKit> setShareKit(std::unique_ptr<ShareKit> kit) { return InstalledService<ShareKit>::replace(std::move(kit)); }

}  // namespace platform
