// Screen capture to files, and the frame loop drawing only while a renderer is attached.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Layer.h"
#include "tests/engine/WidgetTestSupport.h"

namespace {

class RenderCapture : public widgettest::SceneTest {
protected:
    // The base set-up runs first because the lines after it use the scene and the folder.
    void SetUp() override {
        SceneTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath((dir / "writable").string());
        // The layer fills the left half of the 1280 x 720 frame and leaves the right half to the
        // clear colour, so the samples at x = 100 and x = 1000 tell the sides apart.
        scene->addChild(engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 640, 720));
    }
};

TEST_F(RenderCapture, CapturesTheRunningSceneToPngAndJpeg) {
    for (const char* name : {"shot.png", "WeChatTAVUResult.jpg"}) {
        bool called = false, succeeded = false;
        std::string path;
        // The request is only queued here. The callback holds references to this iteration's
        // locals, so the frame that runs it must be stepped before they go out of scope.
        engine::utils::captureScreen(
            [&](bool ok, const std::string& file) {
                called = true;
                succeeded = ok;
                path = file;
            },
            name);
        EXPECT_FALSE(called) << "reported on the next frame";
        director()->stepFrames(1);
        ASSERT_TRUE(called) << name;
        EXPECT_TRUE(succeeded) << name;
        EXPECT_EQ(path, (dir / "writable" / name).string());
        auto image = engine::decodeImageFile(path);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width(), 1280);
        EXPECT_EQ(image->height(), 720);
        engine::Rgba left = engine::unpremultiply(image->at(100, 360));
        engine::Rgba right = engine::unpremultiply(image->at(1000, 360));
        // The margin of 8 leaves room for JPEG's lossy compression.
        EXPECT_NEAR(left.r, 200, 8) << name;
        EXPECT_NEAR(left.g, 40, 8) << name;
        EXPECT_LT(right.r, 10) << name;
    }
}

TEST_F(RenderCapture, FailureIsReported) {
    // Starts as true so that a callback that never runs fails the test as well.
    bool succeeded = true;
    engine::utils::captureScreen([&](bool ok, const std::string&) { succeeded = ok; }, "shot.gif");
    director()->stepFrames(1);
    EXPECT_FALSE(succeeded);
}

TEST_F(RenderCapture, FrameLoopRendersOnlyWithARendererAttached) {
    engine::Renderer renderer;
    director()->stepFrames(3);
    // Creating a renderer does not attach it; frames stepped until then must not reach it.
    EXPECT_EQ(renderer.renderCount(), 0u);
    director()->setFrameRenderer(&renderer);
    director()->stepFrames(3);
    EXPECT_EQ(renderer.renderCount(), 3u);
    EXPECT_EQ(engine::unpremultiply(renderer.frame().at(100, 100)).r, 200);
    // Detaching also matters for lifetime: the director outlives this local renderer and was given
    // a plain pointer to it.
    director()->setFrameRenderer(nullptr);
    director()->stepFrames(3);
    EXPECT_EQ(renderer.renderCount(), 3u);
}

TEST_F(RenderCapture, WindowOpensOnTheDummyDriver) {
    // Headless machines have no display; SDL's dummy driver stands in.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Renderer renderer(320, 180, engine::Size(1280, 720));
    ASSERT_TRUE(renderer.openWindow("test"));
    director()->setFrameRenderer(&renderer);
    director()->stepFrames(2);
    EXPECT_EQ(renderer.renderCount(), 2u);
    // The renderer is detached before its window closes, so no later frame is drawn to it.
    director()->setFrameRenderer(nullptr);
    renderer.closeWindow();
    EXPECT_EQ(renderer.window(), nullptr);
}

}  // namespace
