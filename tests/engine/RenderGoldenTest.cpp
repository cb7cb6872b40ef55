// Small scenes rendered and compared with golden images, plus direct checks of the geometry
// that the goldens depend on.
#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "engine/render/AtlasCellSprite.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/FileUtils.h"
#include "tests/engine/RenderGoldenSupport.h"

namespace {

using namespace engine;
using testsupport::TempDir;

constexpr uint32_t kBackdrop = 0xFF203040;

// Quadrants in four colours with a white border: orientation and flips show at a glance.
Bitmap quadrants(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = y < h / 2 ? (x < w / 2 ? 0xFFE04040u : 0xFF40C040u) : (x < w / 2 ? 0xFF4060E0u : 0xFFE0C040u);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = 0xFFFFFFFFu;
            b.set(x, y, c);
        }
    }
    return b;
}

// A framed panel picture for nine-slicing: 4-pixel dark border, 2-pixel light bevel, flat middle.
Bitmap panel(int size) {
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            b.set(x, y, edge < 4 ? 0xFF402010u : edge < 6 ? 0xFFF0D8A0u : 0xFFC89858u);
        }
    }
    return b;
}

class RenderGolden : public ::testing::Test {
protected:
    void SetUp() override {
        installPresentation();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.str());
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        ASSERT_TRUE(saveImage(quadrants(40, 24), (dir / "quad.png").string()));
        ASSERT_TRUE(saveImage(panel(30), (dir / "panel.png").string()));
        // A sheet whose tall frame is trimmed and stored turned, to exercise both paths.
        Bitmap tall(20, 40, 0);
        tall.copyFrom(quadrants(12, 30), 0, 0, 12, 30, 4, 6);
        std::vector<PackInput> inputs{{"tall.png", tall}, {"quad_frame.png", quadrants(40, 24)}};
        PackOptions options;
        options.allowRotation = true;
        std::string error;
        auto sheet = packSheet(inputs, "sheet.png", options, error);
        ASSERT_TRUE(sheet) << error;
        ASSERT_TRUE(saveImage(sheet->atlas, (dir / "sheet.png").string()));
        testsupport::writeFile(dir / "sheet.json", serializeSheetDescriptor(sheet->descriptor));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->reset();
    }

    static Scene* sceneWithBackdrop(float w, float h) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0x20, 0x30, 0x40, 255), w, h), -10);
        return scene;
    }

    TempDir dir;
};

TEST_F(RenderGolden, RotatedAnchoredTintedSprites) {
    Renderer renderer(200, 150, Size(200, 150));
    Scene* scene = sceneWithBackdrop(200, 150);
    Sprite* plain = Sprite::create("quad.png");
    plain->setPosition(40, 110);
    scene->addChild(plain);
    Sprite* turned = Sprite::create("quad.png");
    turned->setAnchorPoint(Vec2(0.2f, 0.8f));
    turned->setPosition(120, 100);
    turned->setRotation(30);
    turned->setScale(1.5f);
    turned->setColor(Color3B(255, 160, 160));
    scene->addChild(turned);
    Sprite* fromSheet = Sprite::createWithSpriteFrameName("tall.png");  // trimmed and stored turned
    fromSheet->setPosition(40, 40);
    fromSheet->setFlippedX(true);
    fromSheet->setOpacity(200);
    scene->addChild(fromSheet);
    renderer.render(*scene);

    // The plain sprite is centred on its position: its top-left pixel is white border, the
    // pixel inside it red (top-left quadrant), on a y-down canvas.
    EXPECT_EQ(renderer.frame().at(20, 28), 0xFFFFFFFFu);
    EXPECT_EQ(renderer.frame().at(25, 33), 0xFFE04040u);
    EXPECT_EQ(renderer.frame().at(19, 28), kBackdrop);
    // The sheet frame keeps its untrimmed size; its trimmed area is centred on the sprite.
    EXPECT_FLOAT_EQ(fromSheet->getContentSize().width, 20);
    EXPECT_FLOAT_EQ(fromSheet->getContentSize().height, 40);
    // Flipped in x: the picture's red top-left quadrant shows on the right (canvas x 40..46),
    // green on the left (34..40), faded by the opacity over the backdrop.
    Rgba right = unpremultiply(renderer.frame().at(44, 100));
    Rgba left = unpremultiply(renderer.frame().at(37, 100));
    EXPECT_GT(right.r, 150);
    EXPECT_LT(right.g, 100);
    EXPECT_GT(left.g, 150);
    EXPECT_LT(left.r, 100);
    EXPECT_TRUE(rendertest::matchesGolden(renderer.frame(), "sprites"));
}

TEST_F(RenderGolden, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Renderer renderer(200, 100, Size(200, 100));
    Scene* scene = sceneWithBackdrop(200, 100);
    Scale9Sprite* box = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    box->setPreferredSize(Size(160, 60));
    box->setPosition(100, 50);
    scene->addChild(box);
    renderer.render(*scene);
    const Bitmap& f = renderer.frame();
    // Box spans x 20..180, y 20..80 on the canvas; borders stay 4 pixels wide on every side.
    for (int x : {20, 23, 176, 179}) EXPECT_EQ(f.at(x, 50), 0xFF402010u) << x;
    for (int y : {20, 23, 76, 79}) EXPECT_EQ(f.at(100, y), 0xFF402010u) << y;
    EXPECT_EQ(f.at(24, 50), 0xFFF0D8A0u);
    EXPECT_EQ(f.at(100, 50), 0xFFC89858u);
    EXPECT_EQ(f.at(19, 50), kBackdrop);
    EXPECT_EQ(f.at(180, 50), kBackdrop);
    // A box smaller than its two corners shrinks them instead of overlapping.
    auto slices = Scale9Sprite::slices(Size(30, 30), Rect(10, 10, 10, 10), Size(10, 40));
    for (const auto& s : slices) EXPECT_LE(s.dest.getMaxX(), 10.0f + 1e-4f);
    EXPECT_TRUE(rendertest::matchesGolden(f, "nine_slice"));
}

TEST_F(RenderGolden, ClippedNodes) {
    Renderer renderer(200, 100, Size(200, 100));
    Scene* scene = sceneWithBackdrop(200, 100);
    // A diamond stencil (a turned square) over a large sprite.
    LayerColor* diamond = LayerColor::create(Color4B(255, 255, 255, 255), 40, 40);
    diamond->setIgnoreAnchorPointForPosition(false);
    diamond->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    diamond->setRotation(45);
    ClippingNode* clip = ClippingNode::create(diamond);
    clip->setPosition(50, 50);
    Sprite* inside = Sprite::create("quad.png");
    inside->setScale(3);
    clip->addChild(inside);
    scene->addChild(clip);
    // A rectangle clip: only the middle strip of a sprite shows.
    ClippingRectangleNode* strip = ClippingRectangleNode::create(Rect(-30, -5, 60, 10));
    strip->setPosition(150, 50);
    Sprite* cut = Sprite::create("quad.png");
    cut->setScale(2);
    strip->addChild(cut);
    scene->addChild(strip);
    renderer.render(*scene);
    const Bitmap& f = renderer.frame();
    EXPECT_NE(f.at(50, 50), kBackdrop);           // centre of the diamond
    EXPECT_EQ(f.at(25, 25), kBackdrop);           // the sprite's corner lies outside the diamond
    EXPECT_NE(f.at(50, 25), kBackdrop);           // top tip region inside
    EXPECT_NE(f.at(150, 50), kBackdrop);
    EXPECT_EQ(f.at(150, 40), kBackdrop);          // above the strip
    EXPECT_EQ(f.at(150, 60), kBackdrop);          // below it
    EXPECT_TRUE(rendertest::matchesGolden(f, "clipping"));
}

TEST_F(RenderGolden, ChineseLabelAndDigitAtlas) {
    Renderer renderer(240, 100, Size(240, 100));
    Scene* scene = sceneWithBackdrop(240, 100);
    Label* label = Label::createWithSystemFont("房号 局数", "Arial", 28);
    label->setTextColor(Color4B(223, 205, 53, 255));
    label->setPosition(120, 70);
    scene->addChild(label);
    // A digit strip of 10 cells of 8 x 12, each a different grey level.
    Bitmap strip(80, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 80; ++x) {
            uint8_t v = static_cast<uint8_t>(40 + 20 * (x / 8));
            strip.set(x, y, (x % 8 == 0 || y == 0) ? 0 : premultiply(Rgba{v, v, v, 255}));
        }
    }
    ASSERT_TRUE(saveImage(strip, (dir / "digits.png").string()));
    LabelAtlas* digits = LabelAtlas::create("3097", "digits.png", 8, 12, '0');
    digits->setPosition(100, 10);
    scene->addChild(digits);
    renderer.render(*scene);
    const Bitmap& f = renderer.frame();
    EXPECT_FLOAT_EQ(digits->getContentSize().width, 32);
    // Cell of '3' then '0': grey 100 then 40 (canvas y = 100 - 10 - 6).
    EXPECT_EQ(unpremultiply(f.at(104, 84)).r, 100);
    EXPECT_EQ(unpremultiply(f.at(112, 84)).r, 40);
    EXPECT_EQ(unpremultiply(f.at(120, 84)).r, 220);
    EXPECT_EQ(unpremultiply(f.at(128, 84)).r, 180);
    // The label's ink is its colour.
    bool sawInk = false;
    for (int x = 0; x < 240 && !sawInk; ++x) {
        Rgba c = unpremultiply(f.at(x, 30));
        sawInk = c.r == 223 && c.g == 205 && c.b == 53;
    }
    EXPECT_TRUE(sawInk);
    rendertest::GoldenTolerance text;
    text.mismatchShare = 0.02;  // glyph edges may move slightly between FreeType builds
    EXPECT_TRUE(rendertest::matchesGolden(f, "label_cjk", text));
}

TEST_F(RenderGolden, AtlasCellShowsOneCell) {
    Bitmap faces(128, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) faces.set(x, y, x < 64 ? 0xFF0000FFu : 0xFF00FF00u);
    }
    ASSERT_TRUE(saveImage(faces, (dir / "face_normal-hd.png").string()));
    Renderer renderer(100, 100, Size(100, 100));
    Scene* scene = sceneWithBackdrop(100, 100);
    AtlasCellSprite* cell = AtlasCellSprite::create("face_normal-hd.png", Rect(64, 0, 64, 64));
    cell->setPosition(50, 50);
    scene->addChild(cell);
    renderer.render(*scene);
    EXPECT_FLOAT_EQ(cell->getContentSize().width, 64);
    EXPECT_EQ(renderer.frame().at(19, 19), 0xFF00FF00u);
    EXPECT_EQ(renderer.frame().at(80, 80), 0xFF00FF00u);
    EXPECT_EQ(renderer.frame().at(17, 50), kBackdrop);
}

TEST_F(RenderGolden, MissingPicturesDrawNothingAndDoNotCrash) {
    Renderer renderer(50, 50, Size(50, 50));
    Scene* scene = sceneWithBackdrop(50, 50);
    scene->addChild(Sprite::create("absent.png"));
    scene->addChild(Sprite::createWithSpriteFrameName("absent_frame.png"));
    scene->addChild(Scale9Sprite::createWithSpriteFrameName("absent_frame.png"));
    scene->addChild(AtlasCellSprite::create("absent.png", Rect(0, 0, 4, 4)));
    scene->addChild(LabelAtlas::create("12", "absent.png", 4, 4, '0'));
    renderer.render(*scene);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) ASSERT_EQ(renderer.frame().at(x, y), kBackdrop);
    }
}

}  // namespace
