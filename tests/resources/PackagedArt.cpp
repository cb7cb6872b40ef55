/*
 * Cuts the frames of a packed sheet out of their atlas and rebuilds each as an upright picture of
 * its original size, and blends such pictures onto one another. Loading goes from descriptor to
 * atlas to frames: copy the stored rectangle, undo the quarter turn, then place it inside the
 * untrimmed size. Both halves work on 32-bit pixels whose colours are already multiplied by alpha,
 * so a frame that was loaded can go straight into the blending.
 */
#include "tests/resources/PackagedArt.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/media/ImageCodec.h"
#include "engine/render/SheetDescriptor.h"
#include "tests/support/TestSupport.h"

namespace resourcetest {

std::optional<std::map<std::string, engine::Bitmap>> loadSheetFrames(const std::string& sheet) {
    auto descriptorPath = testsupport::packagedResourceDir() / (sheet + ".json");
    // A descriptor that cannot be opened leaves the text empty, so the parser's result covers that
    // case too.
    std::ifstream in(descriptorPath);
    std::stringstream text;
    text << in.rdbuf();
    auto descriptor = engine::parseSheetDescriptor(text.str());
    if (!descriptor) return std::nullopt;
    // The texture name is relative to the descriptor's own folder.
    auto atlas = engine::decodeImageFile((descriptorPath.parent_path() / descriptor->texture).string());
    if (!atlas) return std::nullopt;
    std::map<std::string, engine::Bitmap> frames;
    for (const auto& f : descriptor->frames) {
        // width and height describe the upright frame. A rotated 72x90 frame therefore takes up
        // 90x72 in the atlas.
        int storedW = f.rotated ? f.height : f.width, storedH = f.rotated ? f.width : f.height;
        engine::Bitmap stored(storedW, storedH, 0);
        for (int y = 0; y < storedH; ++y) {
            for (int x = 0; x < storedW; ++x) stored.set(x, y, atlas->at(f.x + x, f.y + y));
        }
        // A rotated frame is kept turned a quarter clockwise: three more quarters bring it back.
        if (f.rotated) stored = stored.rotatedClockwise().rotatedClockwise().rotatedClockwise();
        // A source size of 0 means none was given, and the frame's own size stands in.
        int sourceW = f.sourceWidth > 0 ? f.sourceWidth : f.width, sourceH = f.sourceHeight > 0 ? f.sourceHeight : f.height;
        engine::Bitmap picture(sourceW, sourceH, 0);
        // The offset runs from the centre of the source to the centre of the trimmed part, with y
        // up. For a 100x80 source, a 60x40 frame and offset (5, 5): left = 20 + 5 = 25, top = 20 -
        // 5 = 15.
        int left = static_cast<int>(std::lround((sourceW - f.width) / 2.0 + f.offsetX));
        int top = static_cast<int>(std::lround((sourceH - f.height) / 2.0 - f.offsetY));
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                int tx = left + x, ty = top + y;
                if (tx >= 0 && ty >= 0 && tx < sourceW && ty < sourceH) picture.set(tx, ty, stored.at(x, y));
            }
        }
        // If a name occurs twice, emplace keeps the first picture.
        frames.emplace(f.name, std::move(picture));
    }
    return frames;
}

void drawOver(engine::Bitmap& target, const engine::Bitmap& picture, int x, int y) {
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            int tx = x + px, ty = y + py;
            // Parts that hang over an edge are clipped, so negative positions are allowed.
            if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
            uint32_t src = picture.at(px, py), dst = target.at(tx, ty);
            uint32_t inverse = 255 - (src >> 24);
            uint32_t out = 0;
            // Alpha is blended by the same formula as the colours. Adding 127 rounds the division:
            // 200 under a source of alpha 127 keeps (200 * 128 + 127) / 255 = 100. The cap at 255
            // stops one channel from spilling into the next.
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                out |= std::min<uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
            }
            target.set(tx, ty, out);
        }
    }
}

}  // namespace resourcetest
