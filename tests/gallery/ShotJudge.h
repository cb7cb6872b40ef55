#pragma once
// Whether a gallery picture shows a screen: it must exist and decode, must not be one colour
// nearly everywhere (nothing drawn), and must differ from the picture before it (a step that
// changed nothing would show the same screen twice under two names).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/media/Bitmap.h"

namespace gallery {

enum class ShotState { Shown, Missing, Unreadable, Blank, Unchanged };

struct ShotVerdict {
    ShotState state = ShotState::Missing;
    std::string detail;  // for people: why it is not Shown
};

const char* shotStateName(ShotState state);

// Judges pictures in gallery order; each is compared with the last one that decoded.
class ShotJudge {
public:
    // A colour covering this share of the pixels or more: nothing was drawn.
    static constexpr double kBlankShare = 0.98;
    // Fewer pixels than this share differing from the picture before: the same screen.
    static constexpr double kUnchangedShare = 0.002;

    ShotVerdict judge(const std::filesystem::path& picture, const std::string& name);

private:
    std::optional<engine::Bitmap> previous_;
    std::string previousName_;
};

}  // namespace gallery
