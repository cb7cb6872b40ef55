// Fuzzes the animation descriptor parser (frame sequences over sprite sheets) with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/armature/ArmatureDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = engine::armature::parseArmatureFile(text, "Fallback");
    if (!file) return 0;
    // What the player relies on: every movement has images, a positive length and frame rate.
    for (const auto& armature : file->armatures) {
        if (armature.name.empty()) __builtin_trap();
        for (const auto& m : armature.movements) {
            if (m.frames.empty() || m.duration < 1 || !(m.fps > 0)) __builtin_trap();
            if (armature.movement(m.name) != &m) __builtin_trap();
        }
    }
    return 0;
}
