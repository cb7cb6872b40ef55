#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/ShadedImageCache.h"

namespace engine {
namespace {

// Premultiplied "source over destination", two channels at a time.
inline uint32_t over(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t inv = 255 - sa;
    uint32_t rb = (dst & 0x00FF00FFu) * inv;
    uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * inv;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return src + rb + ag;
}

// `over` for n pixels: out[k] = over(out[k], in[k]). With SSE2, four pixels at a time in 16-bit
// lanes with the same rounding, so the result is the same to the bit; four pixels with nothing
// to draw are skipped.
inline void overSpan(uint32_t* out, const uint32_t* in, int n) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    for (; k + 4 <= n; k += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
        __m128i alpha = _mm_srli_epi32(src, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));  // each pixel's alpha in both halves
        __m128i inverse = _mm_sub_epi16(full, alpha);
        __m128i inverseLow = _mm_unpacklo_epi32(inverse, inverse);
        __m128i inverseHigh = _mm_unpackhi_epi32(inverse, inverse);
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inverseLow);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inverseHigh);
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, half), _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, half), _mm_srli_epi16(high, 8)), 8);
        __m128i blended = _mm_add_epi8(src, _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), blended);
    }
#endif
    for (; k < n; ++k) {
        if (in[k]) out[k] = over(out[k], in[k]);
    }
}

// All four channels times factor / 255.
inline uint32_t scaleAll(uint32_t p, uint32_t factor) {
    uint32_t rb = (p & 0x00FF00FFu) * factor;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * factor;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t mul255(uint32_t v, uint32_t f) {
    uint32_t t = v * f + 128;
    return (t + (t >> 8)) >> 8;
}

// The x range [x0, x1) of pixel centres on one row whose mapped coordinate u = u0 + du * x lies in
// [0, limit).
inline void narrowSpan(double u0, double du, double limit, double& x0, double& x1) {
    const double eps = 1e-9;
    if (std::fabs(du) < eps) {
        if (u0 < 0 || u0 >= limit) x1 = x0;  // empty
        return;
    }
    double a = (0 - u0) / du;
    double b = (limit - u0) / du;
    if (du < 0) std::swap(a, b);
    x0 = std::max(x0, a);
    x1 = std::min(x1, b);
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(width), height_(height), coverage_(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), 0) {}

CoverageMask CoverageMask::fromStencil(const Bitmap& stencil, float threshold, bool inverted,
                                       const CoverageMask* parent, const IntRect& clip) {
    CoverageMask mask(stencil.width(), stencil.height());
    IntRect area = clip.intersect({0, 0, stencil.width(), stencil.height()});
    if (parent) area = area.intersect(parent->bounds());
    // Alpha strictly above the threshold is shown; a threshold of 1 means "any drawn pixel" as a
    // stencil without an alpha test behaves.
    int limit = threshold >= 1.0f ? 0 : static_cast<int>(std::floor(threshold * 255.0f));
    int minX = area.right(), minY = area.bottom(), maxX = area.x - 1, maxY = area.y - 1;
    for (int y = area.y; y < area.bottom(); ++y) {
        const uint32_t* in = stencil.row(y);
        const uint8_t* up = parent ? parent->row(y) : nullptr;
        uint8_t* out = mask.coverage_.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.width_);
        for (int x = area.x; x < area.right(); ++x) {
            bool drawn = static_cast<int>(alphaOf(in[x])) > limit;
            bool shown = drawn != inverted && (!up || up[x]);
            if (shown) {
                out[x] = 255;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    mask.bounds_ = maxX >= minX ? IntRect{minX, minY, maxX - minX + 1, maxY - minY + 1} : IntRect{};
    return mask;
}

std::vector<OpaqueRun> opaqueRunsOf(const Bitmap& image) {
    std::vector<OpaqueRun> runs(static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = image.row(y);
        OpaqueRun best;
        for (int x = 0; x < image.width();) {
            if (alphaOf(row[x]) != 255) {
                ++x;
                continue;
            }
            int start = x;
            while (x < image.width() && alphaOf(row[x]) == 255) ++x;
            if (x - start > best.end - best.start) best = {start, x};
        }
        runs[static_cast<size_t>(y)] = best;
    }
    return runs;
}

Canvas::Canvas(Bitmap& target) : target_(target), clip_{0, 0, target.width(), target.height()} {}

void Canvas::setClipRect(const IntRect& clip) { clip_ = clip.intersect({0, 0, width(), height()}); }

void Canvas::clear(uint32_t pixel) {
    pendingClear_ = false;
    target_.fill(pixel);
}

IntRect Canvas::coveredRect(float width, float height, const Transform2D& m) const {
    Point2 corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({0, height}), m.apply({width, height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Keep the float range sane before converting (a huge scale must not overflow int).
    auto clampf = [](float v) { return std::max(-1e6f, std::min(1e6f, v)); };
    IntRect r{static_cast<int>(std::floor(clampf(minX))), static_cast<int>(std::floor(clampf(minY))), 0, 0};
    r.w = static_cast<int>(std::ceil(clampf(maxX))) - r.x + 1;
    r.h = static_cast<int>(std::ceil(clampf(maxY))) - r.y + 1;
    IntRect area = r.intersect(clip_);
    if (mask_) area = area.intersect(mask_->bounds());
    return area;
}

bool Canvas::prepareMap(float width, float height, const Transform2D& toCanvas, QuadMap& map) const {
    if (!(width > 0) || !(height > 0)) return false;
    if (!std::isfinite(toCanvas.determinant()) || std::fabs(toCanvas.determinant()) < 1e-9f) return false;
    map.area = coveredRect(width, height, toCanvas);
    if (map.area.empty()) return false;
    map.inv = toCanvas.inverse();
    map.width = width;
    map.height = height;
    return true;
}

inline bool Canvas::QuadMap::span(int y, int& xs, int& xe, double& u0, double& v0) const {
    double cy = y + 0.5;
    // Local coordinates of the centre of pixel x: u = u0 + inv.a * x, v = v0 + inv.b * x.
    u0 = inv.a * 0.5 + inv.c * cy + inv.tx;
    v0 = inv.b * 0.5 + inv.d * cy + inv.ty;
    double x0 = area.x, x1 = area.right();
    narrowSpan(u0, inv.a, width, x0, x1);
    narrowSpan(v0, inv.b, height, x0, x1);
    xs = std::max(static_cast<int>(std::ceil(x0 - 1e-7)), area.x);
    xe = std::min(static_cast<int>(std::ceil(x1 - 1e-7)), area.right());
    return xs < xe;
}

bool Canvas::coversWholeCanvas(const QuadMap& map) const {
    if (mask_ || map.area.x != 0 || map.area.y != 0 || map.area.w != width() || map.area.h != height()) return false;
    // Axis-aligned only: then every row spans the same columns and the source row moves
    // monotonically, so the first and last rows decide for all.
    if (map.inv.b != 0 || map.inv.c != 0) return false;
    int xs = 0, xe = 0;
    double u0 = 0, v0 = 0;
    for (int y : {0, height() - 1}) {
        if (!map.span(y, xs, xe, u0, v0) || xs != 0 || xe != width()) return false;
    }
    return true;
}

void Canvas::clearLater(uint32_t pixel) {
    pendingClear_ = true;
    clearPixel_ = pixel;
}

void Canvas::finishClear() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    target_.fill(clearPixel_);
}

template <typename Shader>
void Canvas::rasterise(const QuadMap& map, Shader&& shade) {
    const double dux = map.inv.a, dvx = map.inv.b;
    int xs = 0, xe = 0;
    double u0 = 0, v0 = 0;
    if (map.inv.b == 0 && map.inv.c == 0) {
        // Axis-aligned: every row spans the same columns (u does not depend on y), found once;
        // a row is drawn while its v lies inside the quad, exactly as span() decides.
        if (!map.span(map.area.y, xs, xe, u0, v0)) {
            double x0 = map.area.x, x1 = map.area.right();
            narrowSpan(u0, dux, map.width, x0, x1);
            xs = std::max(static_cast<int>(std::ceil(x0 - 1e-7)), map.area.x);
            xe = std::min(static_cast<int>(std::ceil(x1 - 1e-7)), map.area.right());
            if (xs >= xe) return;
        }
        const double u = u0 + dux * xs;
        for (int y = map.area.y; y < map.area.bottom(); ++y) {
            v0 = map.inv.d * (y + 0.5) + map.inv.ty;
            if (v0 < 0 || v0 >= map.height) continue;
            shade(target_.row(y), mask_ ? mask_->row(y) : nullptr, xs, xe, u, v0, dux, dvx);
        }
        return;
    }
    for (int y = map.area.y; y < map.area.bottom(); ++y) {
        if (!map.span(y, xs, xe, u0, v0)) continue;
        uint32_t* out = target_.row(y);
        const uint8_t* cover = mask_ ? mask_->row(y) : nullptr;
        shade(out, cover, xs, xe, u0 + dux * xs, v0 + dvx * xs, dux, dvx);
    }
}

namespace {

// How a source pixel is coloured before blending; chosen once per draw so that the span loops
// keep their constants in registers.
struct PlainShade {
    uint32_t operator()(uint32_t p) const { return p; }
};
struct FadeShade {
    uint32_t factor;
    uint32_t operator()(uint32_t p) const { return scaleAll(p, factor); }
};
// Four table look-ups instead of four rounded multiplies; the tables hold exactly mul255's results.
struct TintShade {
    const Canvas::TintTable* table;
    uint32_t operator()(uint32_t p) const {
        return table->a[p >> 24] | table->r[(p >> 16) & 0xFF] | table->g[(p >> 8) & 0xFF] | table->b[p & 0xFF];
    }
};

struct ImageSpan {
    const Bitmap* image;
    IntRect src;
    const OpaqueRun* runs;  // per image row, or null
};

// `copyRuns`: source pixels are drawn unchanged, so the opaque run of an unscaled row is copied.
template <typename Shade>
void shadeImageSpan(const ImageSpan& span, const Shade& shade, bool copyRuns, uint32_t* out, const uint8_t* cover,
                    int xs, int xe, double u, double v, double du, double dv) {
    const int maxU = span.src.w - 1, maxV = span.src.h - 1;
    // 16.16 fixed point steps; indices are clamped against rounding at the edges.
    auto fu = static_cast<int64_t>(u * 65536.0), fv = static_cast<int64_t>(v * 65536.0);
    auto su = static_cast<int64_t>(du * 65536.0), sv = static_cast<int64_t>(dv * 65536.0);
    if (sv == 0) {
        // No rotation or shear: one source row for the whole span.
        int iv = std::min(maxV, std::max(0, static_cast<int>(fv >> 16)));
        const uint32_t* in = span.image->row(span.src.y + iv) + span.src.x;
        // Float round-off leaves an unscaled map a hair away from exactly one pixel per pixel.
        if (std::fabs(du - 1.0) < 1e-5 && !cover) {
            // Unscaled: walk the source row one pixel per pixel.
            int iu = std::min(maxU, std::max(0, static_cast<int>(fu >> 16)));
            int n = std::min(xe - xs, span.src.w - iu);
            const uint32_t* from = in + iu;
            uint32_t* to = out + xs;
            auto blend = [&](int from0, int to0) {
                if constexpr (std::is_same_v<Shade, PlainShade>) {
                    overSpan(to + from0, from + from0, to0 - from0);
                } else {
                    for (int k = from0; k < to0; ++k) {
                        if (from[k]) to[k] = over(to[k], shade(from[k]));
                    }
                }
            };
            if (copyRuns && span.runs && n > 0) {
                // Source columns [iu, iu + n) of this row; copy the part inside the opaque run.
                const OpaqueRun& run = span.runs[span.src.y + iv];
                int a = std::clamp(run.start - span.src.x - iu, 0, n);
                int b = std::clamp(run.end - span.src.x - iu, a, n);
                blend(0, a);
                std::memcpy(to + a, from + a, static_cast<size_t>(b - a) * 4);
                blend(b, n);
            } else {
                blend(0, n);
            }
            return;
        }
        for (int x = xs; x < xe; ++x, fu += su) {
            if (cover && !cover[x]) continue;
            int iu = std::min(maxU, std::max(0, static_cast<int>(fu >> 16)));
            if (in[iu]) out[x] = over(out[x], shade(in[iu]));
        }
        return;
    }
    // Turned or sheared: both source coordinates move along the span.
    const uint32_t* base = span.image->row(span.src.y) + span.src.x;
    const auto stride = static_cast<ptrdiff_t>(span.image->width());
    if (su == 0) {
        // A quarter turn: the span walks down or up one source column.
        const uint32_t* column = base + std::min(maxU, std::max(0, static_cast<int>(fu >> 16)));
        for (int x = xs; x < xe; ++x, fv += sv) {
            if (cover && !cover[x]) continue;
            uint32_t p = column[std::min(maxV, std::max(0, static_cast<int>(fv >> 16))) * stride];
            if (p) out[x] = over(out[x], shade(p));
        }
        return;
    }
    for (int x = xs; x < xe; ++x, fu += su, fv += sv) {
        if (cover && !cover[x]) continue;
        int iu = std::min(maxU, std::max(0, static_cast<int>(fu >> 16)));
        int iv = std::min(maxV, std::max(0, static_cast<int>(fv >> 16)));
        uint32_t p = base[iv * stride + iu];
        if (p) out[x] = over(out[x], shade(p));
    }
}

// The source rectangle alone, every pixel shaded.
template <typename Shade>
Bitmap shadedRegion(const Bitmap& image, const IntRect& src, const Shade& shade) {
    Bitmap out(src.w, src.h);
    for (int y = 0; y < src.h; ++y) {
        const uint32_t* in = image.row(src.y + y) + src.x;
        uint32_t* to = out.row(y);
        for (int x = 0; x < src.w; ++x) to[x] = in[x] ? shade(in[x]) : 0;
    }
    return out;
}

// Every pixel of the source rectangle is fully opaque.
bool opaqueThroughout(const IntRect& src, const OpaqueRun* runs) {
    if (!runs) return false;
    for (int y = src.y; y < src.bottom(); ++y) {
        if (runs[y].start > src.x || runs[y].end < src.right()) return false;
    }
    return true;
}

}  // namespace

bool Canvas::unscaledWalkFits(const QuadMap& map, int sourceWidth) const {
    // The one-pixel-per-pixel walk stops at the source row's end; it must reach the last column.
    if (std::fabs(map.inv.a - 1.0) >= 1e-5) return true;
    int xs = 0, xe = 0;
    double u0 = 0, v0 = 0;
    map.span(0, xs, xe, u0, v0);
    int iu = std::min(sourceWidth - 1, std::max(0, static_cast<int>(static_cast<int64_t>(u0 * 65536.0) >> 16)));
    return iu + width() <= sourceWidth;
}

const Canvas::TintTable& Canvas::tintTable(uint32_t fa, uint32_t fr, uint32_t fg, uint32_t fb) {
    const uint32_t key = fa << 24 | fr << 16 | fg << 8 | fb;
    if (!tintTable_.valid || tintTable_.key != key) {
        for (uint32_t v = 0; v < 256; ++v) {
            tintTable_.a[v] = mul255(v, fa) << 24;
            tintTable_.r[v] = mul255(v, fr) << 16;
            tintTable_.g[v] = mul255(v, fg) << 8;
            tintTable_.b[v] = mul255(v, fb);
        }
        tintTable_.key = key;
        tintTable_.valid = true;
    }
    return tintTable_;
}

void Canvas::drawImage(const Bitmap& image, const IntRect& source, const Transform2D& toCanvas, Tint tint,
                       uint8_t opacity, const OpaqueRun* opaqueRuns) {
    IntRect src = source.intersect({0, 0, image.width(), image.height()});
    if (src.empty() || opacity == 0) return;
    // A sub-rectangle cut by the image edge keeps its placement: shift the map by the cut.
    Transform2D toCanvasOfSrc = toCanvas * Transform2D::translation(static_cast<float>(src.x - source.x),
                                                                    static_cast<float>(src.y - source.y));
    QuadMap map;
    // Nothing drawn leaves a pending clear pending.
    if (!prepareMap(static_cast<float>(src.w), static_cast<float>(src.h), toCanvasOfSrc, map)) return;
    const bool plain = tint.isWhite() && opacity == 255;
    if (pendingClear_) {
        // A first draw that paints every pixel opaquely leaves nothing of the clear to see.
        if (plain && opaqueThroughout(src, opaqueRuns) && coversWholeCanvas(map) && unscaledWalkFits(map, src.w)) {
            pendingClear_ = false;
        } else {
            finishClear();
        }
    }
    auto draw = [&](const ImageSpan& span, const auto& shade, bool copy) {
        rasterise(map, [&](uint32_t* out, const uint8_t* cover, int xs, int xe, double u, double v, double du, double dv) {
            shadeImageSpan(span, shade, copy, out, cover, xs, xe, u, v, du, dv);
        });
    };
    const ImageSpan span{&image, src, opaqueRuns};
    if (plain) {
        draw(span, PlainShade{}, true);
        return;
    }
    auto shadeAndDraw = [&](const auto& shade, uint64_t shadeKey) {
        // Small regions shaded the same way again are kept shaded and drawn like plain ones.
        constexpr long kMaxCachedPixels = 256L * 256L;
        if (static_cast<long>(src.w) * src.h <= kMaxCachedPixels) {
            auto& cache = ShadedImageCache::instance();
            const ShadedImageCache::Key key{image.version(), src, shadeKey};
            bool shouldKeep = false;
            const ShadedImageCache::Shaded* shaded = cache.find(key, shouldKeep);
            if (!shaded && shouldKeep) shaded = &cache.keep(key, shadedRegion(image, src, shade));
            if (shaded) {
                draw(ImageSpan{&shaded->pixels, {0, 0, src.w, src.h}, shaded->runs.data()}, PlainShade{}, true);
                return;
            }
        }
        draw(span, shade, false);
    };
    if (tint.isWhite()) {
        shadeAndDraw(FadeShade{opacity}, uint64_t{1} << 32 | opacity);
    } else {
        const uint32_t fr = mul255(tint.r, opacity), fg = mul255(tint.g, opacity), fb = mul255(tint.b, opacity);
        shadeAndDraw(TintShade{&tintTable(opacity, fr, fg, fb)},
                     uint64_t{2} << 32 | uint64_t{opacity} << 24 | fr << 16 | fg << 8 | fb);
    }
}

void Canvas::fillQuad(float width, float height, const Transform2D& toCanvas, Rgba colour, uint8_t opacity) {
    Rgba c = colour;
    c.a = static_cast<uint8_t>(mul255(colour.a, opacity));
    QuadMap map;
    if (c.a == 0 || !prepareMap(width, height, toCanvas, map)) return;
    if (pendingClear_) {
        if (c.a == 255 && coversWholeCanvas(map)) {
            pendingClear_ = false;
        } else {
            finishClear();
        }
    }
    const uint32_t p = premultiply(c);
    rasterise(map, [&](uint32_t* out, const uint8_t* cover, int xs, int xe, double, double, double, double) {
        if (!cover && c.a == 255) {
            std::fill(out + xs, out + xe, p);
            return;
        }
        for (int x = xs; x < xe; ++x) {
            if (cover && !cover[x]) continue;
            out[x] = over(out[x], p);
        }
    });
}

}  // namespace engine
