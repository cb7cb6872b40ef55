#pragma once
// Our animation descriptors, shipped under the names the client registers
// ("GameAnimations/TypeName2.ExportJson"). We do not animate bones: a movement is a short sequence
// of sprite frames (or one still) shown at a frame rate.
//
//   {
//     "format": "tavuan-armature", "version": 1,
//     "sheets": ["TypeName2.plist"],          sprite sheets, relative to this file's folder
//     "armatures": [
//       {"name": "TypeName2",                 defaults to the file name up to its first "."
//        "movements": [
//          {"name": "hu", "frames": ["hu_1.png", "hu_2.png", ""],   "" shows nothing
//           "fps": 12,                        images per second (default 12)
//           "duration": 24,                   length in frames at fps (default: one per image; the
//                                             last image holds to the end)
//           "loop": false}                    played again and again unless asked otherwise
//        ]}
//     ]
//   }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::armature {

struct MovementData {
    std::string name;
    std::vector<std::string> frames;
    float fps = 12;
    int duration = 0;  // frames at fps, at least 1
    bool loop = false;
};

struct ArmatureData {
    std::string name;
    std::vector<MovementData> movements;
    const MovementData* movement(const std::string& name) const;
};

struct ArmatureFile {
    std::vector<std::string> sheets;
    std::vector<ArmatureData> armatures;
};

constexpr size_t kMaxMovementFrames = 1000;
constexpr int kMaxMovementDuration = 100000;

// Nothing, with the reason in `error`, when the text is not a valid descriptor. `defaultName`
// names an armature that has none.
std::optional<ArmatureFile> parseArmatureFile(std::string_view json, const std::string& defaultName,
                                              std::string* error = nullptr);

}  // namespace engine::armature
