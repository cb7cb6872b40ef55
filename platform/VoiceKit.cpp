#include "platform/VoiceKit.h"

#include "platform/InstalledService.h"

namespace platform {

void VoiceKit::initSDK(unsigned, const std::string&, bool, bool) {}
void VoiceKit::dispatchMsg() {}
void VoiceKit::stopPlay() {}
void VoiceKit::releaseSDK() {}

VoiceKit& voiceKit() { return InstalledService<VoiceKit>::get(); }

std::unique_ptr<VoiceKit> setVoiceKit(std::unique_ptr<VoiceKit> kit) { return InstalledService<VoiceKit>::replace(std::move(kit)); }

}  // namespace platform
