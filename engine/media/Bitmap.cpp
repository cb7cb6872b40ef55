/*
 * Copies, clips, rotates and fills pixel blocks, and converts single colours between straight and
 * premultiplied form. Code that may change pixels resets the version to 0, and the next version()
 * call draws a number from one process-wide counter. Copies and moves do not carry the source's
 * version over.
 */
#include "engine/media/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

uint64_t Bitmap::nextVersion() {
    static std::atomic<uint64_t> counter{0};
    // Adding 1 keeps 0 free as the mark for "no version drawn yet".
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

Bitmap::Bitmap() = default;

// The buffer is sized from the clamped members, so a negative side gives no pixels; this needs
// width_ and height_ declared before pixels_.
Bitmap::Bitmap(int width, int height, uint32_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {
    // Resets the size along with the buffer, so the moved-from bitmap is a consistent empty one.
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.touch();
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        touch();
    }
    return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        other.width_ = other.height_ = 0;
        other.pixels_.clear();
        other.touch();
        touch();
    }
    return *this;
}

void Bitmap::fill(uint32_t pixel) {
    touch();
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

void Bitmap::copyFrom(const Bitmap& source, int sourceX, int sourceY, int width, int height, int x, int y) {
    // Clip against the source, then against this bitmap, shifting both origins together.
    if (sourceX < 0) { width += sourceX; x -= sourceX; sourceX = 0; }
    if (sourceY < 0) { height += sourceY; y -= sourceY; sourceY = 0; }
    // With x = -3 and width 10, 7 columns remain, read from sourceX + 3 and written at 0.
    if (x < 0) { width += x; sourceX -= x; x = 0; }
    if (y < 0) { height += y; sourceY -= y; y = 0; }
    width = std::min({width, source.width_ - sourceX, width_ - x});
    height = std::min({height, source.height_ - sourceY, height_ - y});
    if (width <= 0 || height <= 0) return;
    for (int j = 0; j < height; ++j) {
        std::memcpy(row(y + j) + x, source.row(sourceY + j) + sourceX, static_cast<size_t>(width) * 4);
    }
}

Bitmap Bitmap::rotatedClockwise() const {
    Bitmap result(height_, width_);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* in = row(y);
        for (int x = 0; x < width_; ++x) {
            // The top row becomes the right column: in a 3 x 2 bitmap, (0, 0) goes to (1, 0) and
            // (2, 1) to (0, 2).
            result.set(height_ - 1 - y, x, in[x]);
        }
    }
    return result;
}

uint32_t premultiply(Rgba c) {
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    auto mul = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
    return (static_cast<uint32_t>(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

Rgba unpremultiply(uint32_t pixel) {
    Rgba c;
    c.a = alphaOf(pixel);
    if (c.a == 0) {
        c.r = c.g = c.b = 0;
        return c;
    }
    // The clamp handles channels larger than their alpha. 100 at alpha 128 gives 25564 / 128 =
    // 199, so a round trip from 200 loses a step.
    auto div = [&](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + c.a / 2) / c.a)); };
    c.r = div((pixel >> 16) & 0xFF);
    c.g = div((pixel >> 8) & 0xFF);
    c.b = div(pixel & 0xFF);
    return c;
}

}  // namespace engine
