#include "platform/ShareKit.h"

#include "platform/InstalledService.h"

namespace platform {

void ShareKit::initShareSDKConfig(const SharePlatformKeys&) {}

ShareKit& shareKit() { return InstalledService<ShareKit>::get(); }

std::unique_ptr<ShareKit> setShareKit(std::unique_ptr<ShareKit> kit) { return InstalledService<ShareKit>::replace(std::move(kit)); }

}  // namespace platform
