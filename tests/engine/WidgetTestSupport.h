#pragma once
// A running scene at the design size with the presentation installed, pictures made on the fly,
// and touches sent the way the runner sends them.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/ui/CSLoader.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/support/TestSupport.h"

namespace widgettest {

class SceneTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        engine::installPresentation();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.str());
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::CSLoader::getInstance()->clearCache();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->stepFrames(1);
    }
    void TearDown() override {
        scene = nullptr;
        engine::CSLoader::getInstance()->clearCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->reset();
        DirectorTest::TearDown();
    }

    // A flat picture of the given size and colour under the temporary resource root.
    void picture(const std::string& name, int w, int h, uint32_t colour = 0xFF808080u) {
        ASSERT_TRUE(engine::saveImage(engine::Bitmap(w, h, colour), (dir / name).string()));
    }

    using Phase = engine::EventTouch::EventCode;
    void touch(Phase phase, float x, float y, int id = 1) {
        director()->getEventDispatcher()->dispatchTouch(phase, id, engine::Vec2(x, y));
    }
    void tap(float x, float y) {
        touch(Phase::BEGAN, x, y);
        touch(Phase::ENDED, x, y);
    }

    testsupport::TempDir dir;
    engine::Scene* scene = nullptr;
};

}  // namespace widgettest
