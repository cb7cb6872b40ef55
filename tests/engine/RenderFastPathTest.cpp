// The rasteriser's shortcuts (skipped clear, copied opaque runs, tint tables, axis-aligned walks)
// must draw exactly what the plain per-pixel path draws: a busy table-like frame is compared
// with its golden without any tolerance, and the clear is checked wherever a background could
// fail to cover it.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadedImageCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/RenderGoldenSupport.h"

namespace {

using namespace engine;

constexpr uint32_t kClear = 0xFF102030u;
constexpr uint32_t kBackground = 0xFF1F6B4Au;

// Opaque body with a gradient, a translucent rim and transparent corners, like a tile.
Bitmap tile(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t body = 0xFF000000u | uint32_t(100 + x * 3 % 150) << 16 | uint32_t(60 + y * 5 % 190) << 8 | 0x40u;
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            b.set(x, y, edge == 0 ? 0x80402010u : body);
            if ((x < 2 || x > w - 3) && (y < 2 || y > h - 3)) b.set(x, y, 0);
        }
    }
    return b;
}

class RenderFastPath : public ::testing::Test {
protected:
    void SetUp() override {
        installPresentation();
        TextureCache::getInstance()->removeAllTextures();
        auto* cache = TextureCache::getInstance();
        cache->addTexture("fast_tile", Texture2D::createWithBitmap(tile(18, 26)));
        cache->addTexture("fast_background", Texture2D::createWithBitmap(Bitmap(kWidth, kHeight, kBackground)));
    }
    void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }

    static Sprite* background(float x, float y) {
        Sprite* bg = Sprite::create("fast_background");
        bg->setPosition(x, y);
        return bg;
    }

    // A frame of `bg` (may be null) under nothing else, cleared to kClear.
    Bitmap renderAlone(Node* bg) {
        Scene* scene = Scene::create();
        if (bg) scene->addChild(bg);
        Renderer renderer(kWidth, kHeight, Size(kWidth, kHeight));
        renderer.setClearColor(Color4B(0x10, 0x20, 0x30, 255));
        renderer.render(*scene);
        return renderer.frame();
    }

    static constexpr int kWidth = 160, kHeight = 90;
};

TEST_F(RenderFastPath, BusyFrameMatchesItsGoldenExactly) {
    Scene* scene = Scene::create();
    scene->addChild(background(kWidth / 2.0f, kHeight / 2.0f), -1);
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::create("fast_tile");
        s->setPosition(10.0f + static_cast<float>((i * 23) % 140) + (i % 4) * 0.25f, 12.0f + static_cast<float>((i * 17) % 70));
        if (i % 5 == 1) s->setRotation(90);
        if (i % 5 == 2) s->setRotation(-90);
        if (i % 7 == 3) s->setRotation(33);
        if (i % 6 == 4) s->setScale(2.0f, 1.5f);
        if (i % 9 == 5) s->setScale(0.5f);
        if (i % 4 == 0) s->setColor(Color3B(200, 150, 90));
        if (i % 3 == 0) s->setOpacity(static_cast<uint8_t>(60 + i * 4));
        if (i % 8 == 6) s->setFlippedX(true);
        if (i % 11 == 7) s->setFlippedY(true);
        scene->addChild(s);
    }
    scene->addChild(LayerColor::create(Color4B(200, 40, 40, 120), 50, 20), 5);
    Renderer renderer(kWidth, kHeight, Size(kWidth, kHeight));
    // Tinted and faded pictures are first shaded per pixel, then kept shaded: all frames match.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        renderer.render(*scene);
        EXPECT_TRUE(rendertest::matchesGolden(renderer.frame(), "fast_paths", {0, 0.0}));
    }
}

TEST_F(RenderFastPath, KeptShadedPixelsFollowAChangedPicture) {
    Bitmap picture(4, 2, 0xFF808080u);
    Bitmap target(4, 2);
    Canvas canvas(target);
    auto drawTinted = [&] {
        target.fill(0xFF000000u);
        canvas.drawImage(picture, {0, 0, 4, 2}, Transform2D::identity(), Tint{255, 0, 0}, 255);
    };
    for (int i = 0; i < 3; ++i) drawTinted();
    EXPECT_EQ(target.at(1, 1), 0xFF800000u);
    picture.set(1, 1, 0xFFFFFFFFu);
    drawTinted();
    EXPECT_EQ(target.at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.at(2, 1), 0xFF800000u);
    // A new picture at the address of an old one is not taken for it.
    picture = Bitmap(4, 2, 0xFF404040u);
    drawTinted();
    EXPECT_EQ(target.at(1, 1), 0xFF400000u);
}

TEST_F(RenderFastPath, ClearShowsWhereverTheBackgroundDoesNotCoverOpaquely) {
    struct Case {
        const char* what;
        float x, y;               // background centre
        int holeX, holeY;         // a background pixel made transparent, or -1
        int clearX, clearY;       // a frame pixel that must show the clear colour, or -1
    };
    const Case cases[] = {
        {"covers the frame", kWidth / 2.0f, kHeight / 2.0f, -1, -1, -1, -1},
        {"one transparent pixel", kWidth / 2.0f, kHeight / 2.0f, 7, 5, 7, 5},
        {"shifted one pixel right", kWidth / 2.0f + 1, kHeight / 2.0f, -1, -1, 0, 40},
        {"shifted one pixel up", kWidth / 2.0f, kHeight / 2.0f + 1, -1, -1, 30, kHeight - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap picture(kWidth, kHeight, kBackground);
        if (c.holeX >= 0) picture.set(c.holeX, c.holeY, 0);
        TextureCache::getInstance()->addTexture("fast_background", Texture2D::createWithBitmap(picture));
        Bitmap frame = renderAlone(background(c.x, c.y));
        if (c.clearX < 0) {
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) ASSERT_EQ(frame.at(x, y), kBackground) << x << "," << y;
            }
        } else {
            EXPECT_EQ(frame.at(c.clearX, c.clearY), kClear);
            EXPECT_EQ(frame.at(c.clearX + 1, c.clearY - 1), kBackground);
        }
    }
}

TEST_F(RenderFastPath, FrameWithoutDrawsIsCleared) {
    Bitmap frame = renderAlone(nullptr);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(frame.at(x, y), kClear) << x << "," << y;
    }
}

TEST_F(RenderFastPath, TranslucentFirstDrawBlendsOverTheClear) {
    Sprite* bg = background(kWidth / 2.0f, kHeight / 2.0f);
    bg->setOpacity(128);
    Bitmap frame = renderAlone(bg);
    // Half the background over the clear colour, not over whatever the frame held before.
    Rgba c = unpremultiply(frame.at(50, 50));
    EXPECT_NEAR(c.g, (0x6B + 0x20) / 2, 2);
    EXPECT_NEAR(c.b, (0x4A + 0x30) / 2, 2);
}

}  // namespace

namespace {

TEST(ShadedImageCacheTest, KeepsFromTheSecondRequestWithinItsByteLimit) {
    engine::ShadedImageCache& cache = engine::ShadedImageCache::instance();
    cache.clear();
    cache.setByteLimit(3 * 16 * 16 * 4);
    auto keyOf = [](uint64_t version) { return engine::ShadedImageCache::Key{version, {0, 0, 16, 16}, 7}; };
    bool shouldKeep = true;
    EXPECT_EQ(cache.find(keyOf(1), shouldKeep), nullptr);
    EXPECT_FALSE(shouldKeep) << "a key asked for once is only noted";
    EXPECT_EQ(cache.find(keyOf(1), shouldKeep), nullptr);
    EXPECT_TRUE(shouldKeep);
    for (uint64_t v = 1; v <= 5; ++v) cache.keep(keyOf(v), engine::Bitmap(16, 16, 0xFF000000u | static_cast<uint32_t>(v)));
    EXPECT_EQ(cache.bytes(), 3u * 16 * 16 * 4) << "the oldest two went out";
    EXPECT_EQ(cache.find(keyOf(1), shouldKeep), nullptr);
    const auto* newest = cache.find(keyOf(5), shouldKeep);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->pixels.at(3, 3), 0xFF000005u);
    EXPECT_EQ(newest->runs[3].end, 16) << "opaque runs of the shaded pixels";
    // One region larger than the whole limit is still kept while it is the newest.
    EXPECT_EQ(cache.keep(keyOf(9), engine::Bitmap(64, 64)).pixels.width(), 64);
    EXPECT_EQ(cache.bytes(), 64u * 64 * 4);
    cache.clear();
    cache.setByteLimit(16u << 20);
}

}  // namespace
