// tavuan-layout-view: renders a UI layout document to an image, for people building layouts.
//   tavuan-layout-view [--res DIR] [--frame N] [--size WxH] <layout.json> <out.png|out.jpg>
// Pictures are looked up in the packaged resources (DIR, else $TAVUAN_RES_DIR, else the build
// tree's res/ beside this program) along the client's search paths. With --frame the timeline is
// shown at that frame (dialogs often start small at frame 0).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/ui/CSLoader.h"

namespace fs = std::filesystem;

namespace {

// The folders the client searches, in its order, below the resource root.
const char* const kSearchPaths[] = {"res", "res/dismiss", "res/AwardRoom", "res/Lobby/RedPacket", "common",
                                    "background", "entry", "lobby", "game", "number", "cards", "animations",
                                    "SoundEffect", "fresh"};

std::string defaultResourceRoot() {
    if (const char* fromEnvironment = std::getenv("TAVUAN_RES_DIR"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "res";
    // <build>/apps/tavuan-layout-view -> <build>/res
    return (fs::path(std::string(self, static_cast<size_t>(n))).parent_path().parent_path() / "res").string();
}

int usage() {
    std::fprintf(stderr, "usage: tavuan-layout-view [--res DIR] [--frame N] [--size WxH] <layout.json> <out.png|out.jpg>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resourceRoot = defaultResourceRoot();
    int frame = -1;
    int width = 1280, height = 720;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--res" && i + 1 < argc) {
            resourceRoot = argv[++i];
        } else if (arg == "--frame" && i + 1 < argc) {
            frame = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width > 8192 ||
                height > 8192) {
                return usage();
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage();
    const std::string& layoutPath = positional[0];
    const std::string& outputPath = positional[1];

    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(resourceRoot);
    for (const char* path : kSearchPaths) files->addSearchPath(path);
    // Pictures named relative to the document's own folder are found too.
    files->addSearchPath(fs::absolute(layoutPath).parent_path().string());
    engine::installPresentation();

    std::string text;
    if (!files->readFile(fs::absolute(layoutPath).string(), text)) {
        std::fprintf(stderr, "tavuan-layout-view: cannot read %s\n", layoutPath.c_str());
        return 1;
    }
    std::string error;
    auto document = engine::ui::parseLayoutDocument(text, &error);
    if (!document) {
        std::fprintf(stderr, "tavuan-layout-view: %s: %s\n", layoutPath.c_str(), error.c_str());
        return 1;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::Node* root = engine::CSLoader::createNodeFromDocument(*document);
    scene->addChild(root);
    if (frame >= 0) {
        auto* timeline = engine::CSLoader::createTimelineFromDocument(*document);
        root->runAction(timeline);
        timeline->gotoFrameAndPause(frame);
    }
    engine::Renderer renderer(width, height, document->designSize);
    renderer.render(*scene);
    if (!renderer.saveFrame(outputPath)) {
        std::fprintf(stderr, "tavuan-layout-view: cannot write %s (PNG or JPEG by its extension)\n", outputPath.c_str());
        return 1;
    }
    std::printf("%s: %u draws -> %s\n", layoutPath.c_str(), renderer.lastDrawCalls(), outputPath.c_str());
    return 0;
}
