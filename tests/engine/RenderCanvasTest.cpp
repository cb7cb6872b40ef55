// The software rasteriser: placement, blending, tint, opacity, transforms, clip and mask.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Bitmap;
using engine::Canvas;
using engine::CoverageMask;
using engine::IntRect;
using engine::Rgba;
using engine::Tint;
using engine::Transform2D;

// Packed pixels are 0xAARRGGBB, with alpha in the top byte.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// A w x h image whose pixel (x, y) is opaque with red = 10 * x + 1 and green = 10 * y + 1.
Bitmap gradient(int w, int h) {
    // Neighbouring pixels differ in colour, so a shift by one shows up, and the + 1 keeps pixel
    // (0, 0) distinct from a black target. The formula fits a byte up to a coordinate of 25.
    Bitmap image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.set(x, y, 0xFF000000u | uint32_t(10 * x + 1) << 16 | uint32_t(10 * y + 1) << 8);
    }
    return image;
}

// Has to stay in step with the formula in gradient(), since the tests use it as the expected
// value.
uint32_t gradientAt(int x, int y) { return 0xFF000000u | uint32_t(10 * x + 1) << 16 | uint32_t(10 * y + 1) << 8; }

TEST(RenderCanvas, UntransformedImageLandsPixelForPixel) {
    Bitmap target(32, 32, kBlack);
    Canvas canvas(target);
    // A whole-pixel translation must copy without smoothing: the 4 x 3 image covers columns 10 to
    // 13 and rows 20 to 22, and the rest stays black.
    canvas.drawImage(gradient(4, 3), {0, 0, 4, 3}, Transform2D::translation(10, 20), {}, 255);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 10 && x < 14 && y >= 20 && y < 23;
            ASSERT_EQ(target.at(x, y), inside ? gradientAt(x - 10, y - 20) : kBlack) << x << "," << y;
        }
    }
}

TEST(RenderCanvas, SubRectangleNeverReadsItsNeighbours) {
    // An atlas of two 2x2 cells; drawing the right cell scaled up must show only its colour.
    Bitmap atlas(4, 2, kRed);
    // The right cell becomes green while the left stays red, so a sample that strays over the
    // cell's left edge brings in red.
    for (int y = 0; y < 2; ++y) { atlas.set(2, y, kGreen); atlas.set(3, y, kGreen); }
    Bitmap target(16, 16, kBlack);
    Canvas canvas(target);
    canvas.drawImage(atlas, {2, 0, 2, 2}, Transform2D::scaling(7.3f, 7.3f), {}, 255);
    // The cell scales to 2 * 7.3 = 14.6 pixels, so columns and rows 0 to 13 are fully covered.
    // Pixel 14 is covered in part and is left out.
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) ASSERT_EQ(target.at(x, y), kGreen) << x << "," << y;
    }
}

struct BlendCase {
    const char* what;
    // Straight colour, premultiplied by the test before it goes into the bitmap.
    Rgba source;
    Tint tint;
    uint8_t opacity;
    uint32_t under;
    Rgba expected;  // straight colour of the result (opaque target)
};

class RenderCanvasBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(RenderCanvasBlend, OnePixel) {
    const auto& c = GetParam();
    // Bitmaps hold premultiplied pixels, so the colour is converted on the way in and back again
    // for the comparison.
    Bitmap image(1, 1, engine::premultiply(c.source));
    Bitmap target(1, 1, c.under);
    Canvas canvas(target);
    canvas.drawImage(image, {0, 0, 1, 1}, {}, c.tint, c.opacity);
    Rgba got = engine::unpremultiply(target.at(0, 0));
    // One step of tolerance allows for rounding in the 8-bit conversions and the blend; alpha must
    // be exact because the target is opaque.
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.what;
    EXPECT_EQ(got.a, 255) << c.what;
}

// In the half alpha case red is 255 * 128 / 255 = 128 and the blue below keeps 127 / 255 of its
// value, 127. With tint and opacity, white becomes green first; at opacity 64 it adds 64 green,
// and the red below keeps 255 - 64 = 191.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderCanvasBlend,
    ::testing::Values(BlendCase{"opaque replaces", {200, 100, 50, 255}, {}, 255, kBlue, {200, 100, 50, 255}},
                      BlendCase{"half alpha mixes", {255, 0, 0, 128}, {}, 255, kBlue, {128, 0, 127, 255}},
                      BlendCase{"transparent keeps", {255, 0, 0, 0}, {}, 255, kBlue, {0, 0, 255, 255}},
                      BlendCase{"tint multiplies", {255, 255, 255, 255}, {255, 128, 0}, 255, kBlack, {255, 128, 0, 255}},
                      BlendCase{"opacity fades", {255, 0, 0, 255}, {}, 128, kBlack, {128, 0, 0, 255}},
                      BlendCase{"tint and opacity", {255, 255, 255, 255}, {0, 255, 0}, 64, kRed, {191, 64, 0, 255}},
                      BlendCase{"zero opacity draws nothing", {255, 255, 255, 255}, {}, 0, kBlue, {0, 0, 255, 255}}));

TEST(RenderCanvas, QuarterTurnMovesColumnsToRows) {
    // A 3x1 strip turned a quarter clockwise on the y-down canvas becomes a 1x3 column, first
    // pixel on top.
    Bitmap strip(3, 1);
    strip.set(0, 0, kRed);
    strip.set(1, 0, kGreen);
    strip.set(2, 0, kBlue);
    Bitmap target(8, 8, kBlack);
    Canvas canvas(target);
    // (u, v) -> (5 - v, 2 + u): the strip's length runs down the canvas.
    Transform2D turn{0, 1, -1, 0, 5, 2};
    canvas.drawImage(strip, {0, 0, 3, 1}, turn, {}, 255);
    // Pixel centres explain the column: the first pixel's centre (0.5, 0.5) maps to (5 - 0.5, 2 +
    // 0.5) = (4.5, 2.5), which lies in target pixel (4, 2), not in column 5.
    EXPECT_EQ(target.at(4, 2), kRed);
    EXPECT_EQ(target.at(4, 3), kGreen);
    EXPECT_EQ(target.at(4, 4), kBlue);
    EXPECT_EQ(target.at(5, 2), kBlack);
    EXPECT_EQ(target.at(4, 5), kBlack);
}

TEST(RenderCanvas, DoubleScaleCoversTwoByTwo) {
    Bitmap target(8, 8, kBlack);
    Canvas canvas(target);
    // The product scales first and then translates, so u goes to 1 + 2u and the image covers
    // pixels 1 to 4. In the opposite order it would start at 2.
    canvas.drawImage(gradient(2, 2), {0, 0, 2, 2}, Transform2D::translation(1, 1) * Transform2D::scaling(2, 2), {}, 255);
    for (int y = 1; y < 5; ++y) {
        // The integer division maps target columns 1 and 2 to source column 0, and 3 and 4 to
        // column 1: blocks of one colour with no smoothing between them.
        for (int x = 1; x < 5; ++x) ASSERT_EQ(target.at(x, y), gradientAt((x - 1) / 2, (y - 1) / 2)) << x << "," << y;
    }
    EXPECT_EQ(target.at(5, 5), kBlack);
    EXPECT_EQ(target.at(0, 0), kBlack);
}

TEST(RenderCanvas, ClipRectCutsTheDraw) {
    Bitmap target(10, 10, kBlack);
    Canvas canvas(target);
    // The rectangle is x, y, width, height: columns 2 to 5 and rows 3 to 4, which makes 8 pixels.
    // The quad itself covers the whole target.
    canvas.setClipRect({2, 3, 4, 2});
    canvas.fillQuad(10, 10, {}, {255, 0, 0, 255}, 255);
    int drawn = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(target.at(x, y), inside ? kRed : kBlack);
            drawn += inside;
        }
    }
    EXPECT_EQ(drawn, 8);
}

TEST(RenderCanvas, MaskFromStencilShowsOnlyWhereTheStencilDrew) {
    Bitmap stencil(6, 6, 0);
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 4; ++x) stencil.set(x, y, 0xFFFFFFFF);
    }
    // Its alpha is 32 of 255, about 0.13, so it counts as not drawn: black in the normal mask and
    // green in the inverted one.
    stencil.set(5, 5, 0x20202020);  // faint: below a 0.5 threshold
    for (bool inverted : {false, true}) {
        CoverageMask mask = CoverageMask::fromStencil(stencil, 0.5f, inverted, nullptr, {0, 0, 6, 6});
        Bitmap target(6, 6, kBlack);
        Canvas canvas(target);
        canvas.setMask(&mask);
        canvas.fillQuad(6, 6, {}, {0, 255, 0, 255}, 255);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                bool stencilled = x >= 1 && x < 4 && y >= 1 && y < 3;
                // The comparison acts as an exclusive or: a pixel is painted inside the stencil
                // when the mask is normal and outside it when inverted.
                EXPECT_EQ(target.at(x, y), stencilled != inverted ? kGreen : kBlack) << x << "," << y << " inverted " << inverted;
            }
        }
    }
}

TEST(RenderCanvas, NestedMaskIsTheIntersection) {
    Bitmap outer(4, 1, 0), inner(4, 1, 0);
    outer.set(0, 0, kRed);
    outer.set(1, 0, kRed);
    inner.set(1, 0, kRed);
    inner.set(2, 0, kRed);
    // At a threshold of 0 a pixel with alpha 0 must still count as uncovered, or the empty parts
    // of both stencils would pass.
    CoverageMask parent = CoverageMask::fromStencil(outer, 0, false, nullptr, {0, 0, 4, 1});
    // The parent covers pixels 0 and 1 and this stencil covers 1 and 2, so pixel 1 alone remains.
    CoverageMask child = CoverageMask::fromStencil(inner, 0, false, &parent, {0, 0, 4, 1});
    EXPECT_EQ(child.at(0, 0), 0);
    EXPECT_EQ(child.at(1, 0), 255);
    EXPECT_EQ(child.at(2, 0), 0);
    // The bounds shrink to the covered pixels and do not repeat the rectangle passed in.
    EXPECT_EQ(child.bounds(), (IntRect{1, 0, 1, 1}));
}

TEST(RenderCanvas, DegenerateAndHugeTransformsAreSafe) {
    Bitmap target(8, 8, kBlack);
    Canvas canvas(target);
    // A zero scale on one axis gives a transform with no inverse, so target pixels cannot be
    // mapped back to the source; nothing may be drawn.
    canvas.drawImage(gradient(2, 2), {0, 0, 2, 2}, Transform2D::scaling(0, 3), {}, 255);
    canvas.drawImage(gradient(2, 2), {0, 0, 2, 2}, Transform2D::translation(1e9f, -1e9f), {}, 255);
    canvas.drawImage(gradient(2, 2), {5, 5, 2, 2}, {}, {}, 255);  // source outside the image
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(target.at(x, y), kBlack);
    }
    // Comes last because it does paint. At this scale source pixel (0, 0) alone spans ten million
    // target pixels, so the whole 8 x 8 target shows its colour.
    canvas.drawImage(gradient(2, 2), {0, 0, 2, 2}, Transform2D::scaling(1e7f, 1e7f), {}, 255);
    EXPECT_EQ(target.at(7, 7), gradientAt(0, 0));
}

}  // namespace

namespace {

TEST(RenderCanvas, CopyingOpaqueRunsMatchesBlending) {
    // An image with transparent and translucent holes, drawn unscaled at several offsets over a
    // busy backdrop: the copy shortcut must give exactly what blending gives.
    engine::Bitmap image(23, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 23; ++x) {
            // The largest products are 22 * 11 = 242 and 8 * 27 = 216, so neither channel spills
            // into the next.
            uint32_t p = 0xFF000000u | uint32_t(x * 11) << 16 | uint32_t(y * 27) << 8 | 0x40;
            if ((x + 2 * y) % 7 == 0) p = 0;
            // Comes after the transparent case and wins where both hold: at (1, 3) the sum is 7
            // and the product 3, so the pixel is translucent. The holes break the rows into short
            // opaque runs.
            if ((x * y) % 5 == 3) p = engine::premultiply(engine::Rgba{200, 100, 50, 90});
            image.set(x, y, p);
        }
    }
    // Supplies the list of opaque runs; both draws below take their pixels from the same image.
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithBitmap(image);
    // At 0 and 3 the 23 columns fit the 40-wide target. At -5 the left five are cut off, and at 20
    // the image would end at 43, so three are cut on the right; the runs must be clipped in the
    // same way.
    for (float dx : {0.0f, 3.0f, -5.0f, 20.0f}) {
        engine::Bitmap blended(40, 20), copied(40, 20);
        // Both targets get the same opaque backdrop, so a difference can come only from the way
        // the image was drawn.
        for (auto* b : {&blended, &copied}) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 40; ++x) b->set(x, y, 0xFF000000u | uint32_t(x * 6) << 8 | uint32_t(y * 12));
            }
        }
        engine::Canvas(blended).drawImage(image, {0, 0, 23, 9}, engine::Transform2D::translation(dx, 4), {}, 255);
        engine::Canvas(copied).drawImage(image, {0, 0, 23, 9}, engine::Transform2D::translation(dx, 4), {}, 255,
                                         texture->opaqueRuns());
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) ASSERT_EQ(blended.at(x, y), copied.at(x, y)) << dx << ": " << x << "," << y;
        }
    }
}

}  // namespace
