/*
 * Decides whether a picture shows something new by measuring shares of its pixels. A picture is
 * looked for on disk, decoded, measured for its commonest colour and then compared with the one
 * remembered from an earlier call; the first check that fails gives the verdict and its detail.
 * Whatever decodes to some pixels is remembered with its name, even when it is judged blank or
 * unchanged, so the order of calls affects the verdicts.
 */
#include "tests/gallery/ShotJudge.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/media/ImageCodec.h"

namespace gallery {
namespace {

// Takes a share from 0 to 1: 4 / 2304 becomes "0.17%".
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", share * 100.0);
    return text;
}

// The share of the pixels that the commonest colour covers.
double dominantShare(const engine::Bitmap& bitmap) {
    std::unordered_map<uint32_t, size_t> counts;
    const size_t total = static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height());
    size_t most = 0;
    // A new colour starts at 0 and is counted up at once, so the maximum is known after one pass.
    // The caller has turned empty pictures away, which keeps the division below from being 0 / 0.
    for (size_t i = 0; i < total; ++i) most = std::max(most, ++counts[bitmap.data()[i]]);
    return static_cast<double>(most) / static_cast<double>(total);
}

// The share of the pixels that differ; 1 when the sizes differ.
double differingShare(const engine::Bitmap& a, const engine::Bitmap& b) {
    // Equal sizes are needed for one index to mean the same pixel in both.
    if (a.width() != b.width() || a.height() != b.height()) return 1.0;
    const size_t total = static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
    size_t differing = 0;
    for (size_t i = 0; i < total; ++i) differing += a.data()[i] != b.data()[i] ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(total);
}

}  // namespace

const char* shotStateName(ShotState state) {
    switch (state) {
        case ShotState::Shown: return "shown";
        case ShotState::Missing: return "missing";
        case ShotState::Unreadable: return "unreadable";
        case ShotState::Blank: return "blank";
        case ShotState::Unchanged: return "unchanged";
    }
    return "?";
}

ShotVerdict ShotJudge::judge(const std::filesystem::path& picture, const std::string& name) {
    std::error_code ignored;
    // With the error code a failing check does not throw but reads as Missing. This return and the
    // next leave the remembered picture as it was.
    if (!std::filesystem::exists(picture, ignored)) return {ShotState::Missing, "no picture was taken"};
    std::optional<engine::Bitmap> bitmap = engine::decodeImageFile(picture.string());
    if (!bitmap || bitmap->empty()) return {ShotState::Unreadable, "the picture does not decode"};

    ShotVerdict verdict{ShotState::Shown, ""};
    const double dominant = dominantShare(*bitmap);
    // Comes before the comparison, so a second blank picture in a row is Blank and not Unchanged.
    if (dominant >= kBlankShare) {
        verdict = {ShotState::Blank, "one colour covers " + percent(dominant) + " of it"};
    } else if (previous_) {
        const double differing = differingShare(*bitmap, *previous_);
        if (differing < kUnchangedShare) {
            verdict = {ShotState::Unchanged, "only " + percent(differing) + " of it differs from \"" + previousName_ + "\""};
        }
    }
    // Moves the bitmap away, so this must stay after its last use.
    previous_ = std::move(bitmap);
    previousName_ = name;
    return verdict;
}

}  // namespace gallery
