// Software rendering of a table-like 1280 x 720 frame: a background, 200 tile sprites and 20
// labels. Target: a median under 8 ms (half a 60 Hz frame). The parts are measured alone too, to
// show what dominates.
#include <benchmark/benchmark.h>

#include "engine/media/Bitmap.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextBitmapCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

// A tile-like picture: opaque body, a translucent rim, transparent rounded corners.
Bitmap tilePicture(int w, int h, uint32_t body) {
    Bitmap b(w, h, body);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            if (edge == 0) b.set(x, y, 0x80402010u);
            if ((x < 3 || x > w - 4) && (y < 3 || y > h - 4)) b.set(x, y, 0);
        }
    }
    return b;
}

struct TableScene {
    RefPtr<Scene> scene;

    // sprites: how many tiles; labels: how many labels; background: whether to fill the frame.
    TableScene(int sprites, int labels, bool background) {
        installPresentation();
        auto* cache = TextureCache::getInstance();
        cache->addTexture("bench_background", Texture2D::createWithBitmap(Bitmap(1280, 720, 0xFF1F6B4Au)));
        cache->addTexture("bench_tile", Texture2D::createWithBitmap(tilePicture(84, 120, 0xFFF8F4E8u)));
        cache->addTexture("bench_small", Texture2D::createWithBitmap(tilePicture(44, 60, 0xFFF0ECE0u)));
        scene = Scene::create();
        if (background) {
            Sprite* bg = Sprite::create("bench_background");
            bg->setPosition(640, 360);
            scene->addChild(bg, -1);
        }
        for (int i = 0; i < sprites; ++i) {
            // Hand rows and discard rivers: mostly unscaled, some turned, as on the table.
            bool small = i % 3 != 0;
            Sprite* tile = Sprite::create(small ? "bench_small" : "bench_tile");
            tile->setPosition(60.0f + static_cast<float>((i * 53) % 1160), 60.0f + static_cast<float>((i * 97) % 600));
            if (i % 10 == 0) tile->setRotation(90);
            if (i % 7 == 0) tile->setColor(Color3B(200, 200, 200));
            scene->addChild(tile);
        }
        for (int i = 0; i < labels; ++i) {
            Label* label = Label::createWithSystemFont("玩家" + std::to_string(i) + " 分数 " + std::to_string(i * 37),
                                                       "Arial", 24);
            label->setTextColor(Color4B(223, 205, 53, 255));
            label->setPosition(100.0f + static_cast<float>(i % 5) * 240, 100.0f + static_cast<float>(i / 5) * 150);
            scene->addChild(label, 10);
        }
    }
};

void run(benchmark::State& state, int sprites, int labels, bool background) {
    TableScene table(sprites, labels, background);
    Renderer renderer(1280, 720);
    renderer.render(*table.scene);  // text rasterised once, as on a real screen
    for (auto _ : state) {
        renderer.render(*table.scene);
        benchmark::DoNotOptimize(renderer.frame().data());
    }
    state.counters["draws"] = renderer.lastDrawCalls();
}

void BM_RenderTableFrame(benchmark::State& state) { run(state, 200, 20, true); }
void BM_RenderBackgroundOnly(benchmark::State& state) { run(state, 0, 0, true); }
void BM_RenderSpritesOnly(benchmark::State& state) { run(state, 200, 0, false); }
void BM_RenderLabelsOnly(benchmark::State& state) { run(state, 0, 20, false); }

void BM_RasteriseNewLabel(benchmark::State& state) {
    TableScene table(0, 0, false);
    int n = 0;
    for (auto _ : state) {
        // A text never seen before: layout and FreeType rendering, no cache hit.
        TextStyle style;
        style.fontSize = 24;
        const Bitmap& b = TextBitmapCache::getInstance()->bitmapFor("房号 " + std::to_string(n++), style);
        benchmark::DoNotOptimize(b.data());
    }
}

}  // namespace

BENCHMARK(BM_RenderTableFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderBackgroundOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLabelsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasteriseNewLabel)->Unit(benchmark::kMicrosecond);
