/*
 * Holds the one audio backend that callers share and lets it be swapped at run time. The holder
 * starts with a silent backend, so getInstance has one to return before any setup.
 */
#include "engine/media/audio/SimpleAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SdlAudioBackend.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& currentBackend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend* SimpleAudioEngine::getInstance() { return currentBackend().get(); }

AudioBackend* SimpleAudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Replacing destroys the old backend, so pointers obtained earlier from getInstance must not
    // be used after a switch.
    currentBackend() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return currentBackend().get();
}

bool SimpleAudioEngine::useSdlBackend() {
    if (auto* current = dynamic_cast<SdlAudioBackend*>(currentBackend().get())) {
        return current->open();
    }
    auto sdl = std::make_unique<SdlAudioBackend>();
    // Opened before it is installed, so a failure leaves the current backend and its state in
    // place.
    if (!sdl->open()) {
        ENGINE_LOG_WARN("keeping the silent audio backend");
        return false;
    }
    setBackend(std::move(sdl));
    return true;
}

}  // namespace engine
