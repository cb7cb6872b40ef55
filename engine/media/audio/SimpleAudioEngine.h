#pragma once
// The process-wide sound player the client code talks to. It is the recording null backend until
// the runner asks for real sound (useSdlBackend), so tests and headless runs stay silent.
#include <memory>

#include "engine/media/audio/AudioBackend.h"

namespace engine {

class SimpleAudioEngine {
public:
    static AudioBackend* getInstance();

    // Installs a backend (nullptr puts a fresh null backend back) and returns the current one.
    static AudioBackend* setBackend(std::unique_ptr<AudioBackend> backend);
    // Switches to SDL2_mixer when a device (or SDL's dummy driver) opens; otherwise keeps the
    // current backend and returns false.
    static bool useSdlBackend();
};

}  // namespace engine
