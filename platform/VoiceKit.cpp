/*
 * Makes the base class a silent kit: its operations do nothing and both queries answer false, so a
 * caller gets no notification to wait for. Only the listener list does real work, and derived kits
 * read it through listeners().
 */
#include "platform/VoiceKit.h"

#include <algorithm>

#include "platform/InstalledService.h"

namespace platform {

void VoiceKit::initSDK(unsigned, const std::string&, bool, bool) {}
void VoiceKit::advance(float) {}
void VoiceKit::dispatchMsg() {}
void VoiceKit::stopPlay() {}
void VoiceKit::releaseSDK() {}

// Null is ignored, so listeners() never holds a null pointer.
void VoiceKit::addListener(VoiceListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

// A pointer that is not in the list changes nothing. Listeners are told apart by address and must
// be removed before they are destroyed. listeners() refers to this same vector, so a kit that
// loops over it must allow for a listener removing itself meanwhile.
void VoiceKit::removeListener(VoiceListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void VoiceKit::setAccount(const VoiceAccount&) {}
void VoiceKit::cpLogin(const std::string&, const std::string&) {}
void VoiceKit::cpLogout() {}
void VoiceKit::setRecord(int, bool) {}
void VoiceKit::startRecord(const std::string&) {}
void VoiceKit::stopRecord() {}
void VoiceKit::cancelRecord() {}
bool VoiceKit::isCancelled() const { return false; }
void VoiceKit::upLoadFile(const std::string&) {}
void VoiceKit::playRecord(const std::string&, const std::string&, const std::string&) {}
bool VoiceKit::isPlaying() const { return false; }

VoiceKit& voiceKit() { return InstalledService<VoiceKit>::get(); }

std::unique_ptr<VoiceKit> setVoiceKit(std::unique_ptr<VoiceKit> kit) { return InstalledService<VoiceKit>::replace(std::move(kit)); }

}  // namespace platform
