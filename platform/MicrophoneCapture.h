#pragma once
// Sound from the machine's capture device through SDL2: 16 kHz mono 16-bit, gathered by SDL's
// audio thread into a locked buffer that the main thread takes when the recording ends. The
// device is open only from start to stop.
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class MicrophoneCapture {
public:
    MicrophoneCapture() = default;
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    // Whether the machine has a capture device (looked at once).
    bool available();
    bool start();
    // Stops and returns what was captured since start.
    std::vector<int16_t> stop();
    // The loudness of the last captured piece, 0 to 100.
    int level();

private:
    static void onAudio(void* self, uint8_t* stream, int length);
    bool open();

    uint32_t device_ = 0;
    bool tried_ = false;
    bool hasDevice_ = false;
    std::mutex lock_;
    std::vector<int16_t> captured_;  // under lock_
    int level_ = 0;                  // under lock_
};

}  // namespace platform
