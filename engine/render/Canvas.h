#pragma once
// The software rasteriser: transformed, tinted, alpha-blended quads into a bitmap, cut by a
// clip rectangle and, inside clipping nodes, by a coverage mask. Sampling is nearest-pixel at
// pixel centres, which keeps the output exact for unscaled art and the loops cheap.
#include <cstdint>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/render/IntRect.h"
#include "engine/render/Transform2D.h"

namespace engine {

// Per-pixel coverage (0 hidden, 255 shown) over the whole canvas; outside `bounds` all hidden.
class CoverageMask {
public:
    CoverageMask() = default;
    CoverageMask(int width, int height);

    // Shown where the stencil's alpha is above `threshold` (0..1), or the opposite when inverted;
    // always hidden where `parent` hides, so nested clipping narrows.
    static CoverageMask fromStencil(const Bitmap& stencil, float threshold, bool inverted,
                                    const CoverageMask* parent, const IntRect& clip);

    int width() const { return width_; }
    int height() const { return height_; }
    const IntRect& bounds() const { return bounds_; }
    uint8_t at(int x, int y) const { return coverage_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }
    const uint8_t* row(int y) const { return coverage_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }

private:
    int width_ = 0, height_ = 0;
    IntRect bounds_;
    std::vector<uint8_t> coverage_;
};

// The longest run of fully opaque pixels in one image row, [start, end); empty when start == end.
// Unscaled draws copy such runs instead of blending them.
struct OpaqueRun {
    int start = 0, end = 0;
};
std::vector<OpaqueRun> opaqueRunsOf(const Bitmap& image);

struct Tint {
    uint8_t r = 255, g = 255, b = 255;
    bool isWhite() const { return r == 255 && g == 255 && b == 255; }
};

class Canvas {
public:
    explicit Canvas(Bitmap& target);

    Bitmap& target() { return target_; }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

    const IntRect& clipRect() const { return clip_; }
    void setClipRect(const IntRect& clip);
    const CoverageMask* mask() const { return mask_; }
    void setMask(const CoverageMask* mask) { mask_ = mask; }

    // Draws `source` (a sub-rectangle of `image`, in image pixels, y down) through `toCanvas`,
    // which maps the sub-rectangle's own pixel coordinates ((0,0) its top-left) to canvas pixels.
    // `opaqueRuns`, when given, holds one OpaqueRun per row of `image` (a speed hint for copies).
    void drawImage(const Bitmap& image, const IntRect& source, const Transform2D& toCanvas, Tint tint,
                   uint8_t opacity, const OpaqueRun* opaqueRuns = nullptr);
    // A solid quad of width x height local units through `toCanvas`.
    void fillQuad(float width, float height, const Transform2D& toCanvas, Rgba colour, uint8_t opacity);
    void clear(uint32_t pixel);
    // Clears before the next draw, unless that draw paints every pixel opaquely (a full-frame
    // background), which saves a pass over the frame. finishClear() does a clear still pending.
    void clearLater(uint32_t pixel);
    void finishClear();

    // Pixels whose centre the quad covers, inside the clip: the area a draw can touch.
    IntRect coveredRect(float width, float height, const Transform2D& toCanvas) const;

    // Per-channel products for the tint last used, so tinted spans look up instead of multiply.
    struct TintTable {
        uint32_t key = 0;
        bool valid = false;
        uint32_t a[256], r[256], g[256], b[256];
    };

private:
    // A quad's map inverted once per draw, and the pixels it may touch.
    struct QuadMap {
        Transform2D inv;
        IntRect area;
        float width = 0, height = 0;
        // The pixel centres [xs, xe) of row y inside the quad and the local coordinates at x = 0.
        bool span(int y, int& xs, int& xe, double& u0, double& v0) const;
    };

    bool prepareMap(float width, float height, const Transform2D& toCanvas, QuadMap& map) const;
    bool coversWholeCanvas(const QuadMap& map) const;
    bool unscaledWalkFits(const QuadMap& map, int sourceWidth) const;
    const TintTable& tintTable(uint32_t fa, uint32_t fr, uint32_t fg, uint32_t fb);
    template <typename Shader>
    void rasterise(const QuadMap& map, Shader&& shade);

    Bitmap& target_;
    IntRect clip_;
    const CoverageMask* mask_ = nullptr;
    bool pendingClear_ = false;
    uint32_t clearPixel_ = 0;
    TintTable tintTable_;
};

}  // namespace engine
