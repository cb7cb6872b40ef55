#pragma once
// Golden-image comparison for rendering tests. Goldens live in tests/<folder>/golden/ (the
// engine's by default); running a test with TAVUAN_UPDATE_GOLDEN=1 rewrites its golden from the
// current output (for a person to look at and commit), otherwise a missing golden fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/media/Bitmap.h"
#include "engine/media/ImageCodec.h"
#include "tests/support/TestSupport.h"

namespace rendertest {

struct GoldenTolerance {
    int channel = 8;             // largest per-channel difference that still counts as equal
    double mismatchShare = 0.002;  // share of pixels allowed to differ by more than that
};

inline ::testing::AssertionResult matchesGolden(const engine::Bitmap& frame, const std::string& name,
                                                GoldenTolerance tolerance = {}, const std::string& folder = "engine") {
    auto path = testsupport::sourceDir() / "tests" / folder / "golden" / (name + ".png");
    if (const char* update = std::getenv("TAVUAN_UPDATE_GOLDEN"); update && *update == '1') {
        if (!engine::saveImage(frame, path.string())) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    auto golden = engine::decodeImageFile(path.string());
    if (!golden) return ::testing::AssertionFailure() << "no golden image " << path << " (TAVUAN_UPDATE_GOLDEN=1 makes one)";
    if (golden->width() != frame.width() || golden->height() != frame.height()) {
        return ::testing::AssertionFailure() << "size " << frame.width() << "x" << frame.height() << " differs from golden "
                                             << golden->width() << "x" << golden->height();
    }
    long mismatched = 0;
    int worst = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            uint32_t a = frame.at(x, y), b = golden->at(x, y);
            int diff = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                diff = std::max(diff, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            }
            worst = std::max(worst, diff);
            if (diff > tolerance.channel) ++mismatched;
        }
    }
    double share = static_cast<double>(mismatched) / (static_cast<double>(frame.width()) * frame.height());
    if (share > tolerance.mismatchShare) {
        auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
        engine::saveImage(frame, actual.string());
        return ::testing::AssertionFailure() << mismatched << " pixels differ from " << path << " (worst channel " << worst
                                             << "); output written to " << actual;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
