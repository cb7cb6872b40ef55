// tavuan-layout-view: renders a UI layout document to an image, for people building layouts.
//   tavuan-layout-view [--res DIR] [--frame N] [--size WxH] <layout.json> <out.png|out.jpg>
// Pictures are looked up in the packaged resources (DIR, else $TAVUAN_RES_DIR, else the build
// tree's res/ beside this program) along the client's search paths. With --frame the timeline is
// shown at that frame (dialogs often start small at frame 0). An image whose shape differs from
// the design area's shows it whole, letter-boxed in black, as the engine shows it on a screen.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/Bitmap.h"
#include "engine/media/ImageCodec.h"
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

const char* const kUsage =
    "usage: tavuan-layout-view [--res DIR] [--frame N] [--size WxH] <layout.json> <out.png|out.jpg>\n"
    "  --res DIR    packaged resources (default: $TAVUAN_RES_DIR, else the build tree's res/)\n"
    "  --frame N    show the layout's timeline at frame N (0 up to its last frame)\n"
    "  --size WxH   image size in pixels (default 1280x720); the design area is letter-boxed into it\n";

int usage(const char* problem = nullptr, const std::string& value = "") {
    if (problem) std::fprintf(stderr, "tavuan-layout-view: %s%s\n", problem, value.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// A whole decimal number in [0, limit]; false for anything else ("", "x", "-1", "3.5").
bool parseCount(const std::string& text, long limit, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > limit) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseCount(text.substr(0, x), 8192, width) &&
           parseCount(text.substr(x + 1), 8192, height) && width > 0 && height > 0;
}

// The design area drawn at the largest size that fits the image, centred on black bars.
engine::Bitmap letterBoxed(const engine::ui::LayoutDocument& document, engine::Scene& scene, int width, int height) {
    const float designWidth = document.designSize.width > 0 ? document.designSize.width : 1280.0f;
    const float designHeight = document.designSize.height > 0 ? document.designSize.height : 720.0f;
    const float scale = std::min(width / designWidth, height / designHeight);
    const int innerWidth = std::max(1, std::min(width, static_cast<int>(designWidth * scale + 0.5f)));
    const int innerHeight = std::max(1, std::min(height, static_cast<int>(designHeight * scale + 0.5f)));
    engine::Renderer renderer(innerWidth, innerHeight, document.designSize);
    renderer.render(scene);
    std::printf("%u draws\n", renderer.lastDrawCalls());
    if (innerWidth == width && innerHeight == height) return renderer.frame();
    engine::Bitmap image(width, height, engine::premultiply(engine::Rgba{0, 0, 0, 255}));
    image.copyFrom(renderer.frame(), 0, 0, innerWidth, innerHeight, (width - innerWidth) / 2,
                   (height - innerHeight) / 2);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resourceRoot = defaultResourceRoot();
    int frame = -1;
    int width = 1280, height = 720;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--res" && hasValue) {
            resourceRoot = argv[++i];
        } else if (arg == "--frame" && hasValue) {
            if (!parseCount(argv[++i], engine::ui::kMaxTimelineFrame, frame)) {
                return usage("--frame takes a frame number from 0, not ", argv[i]);
            }
        } else if (arg == "--size" && hasValue) {
            if (!parseSize(argv[++i], width, height)) {
                return usage("--size takes WIDTHxHEIGHT, each 1 to 8192, not ", argv[i]);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(hasValue || arg.rfind("--", 0) != 0 ? "unknown option " : "missing value of ", arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage("give one layout document and one output image");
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
        if (frame > document->duration) {
            std::fprintf(stderr, "tavuan-layout-view: --frame %d is past the timeline of %s (frames 0 to %d)\n", frame,
                         layoutPath.c_str(), document->duration);
            return 2;
        }
        auto* timeline = engine::CSLoader::createTimelineFromDocument(*document);
        root->runAction(timeline);
        timeline->gotoFrameAndPause(frame);
    }
    std::printf("%s: ", layoutPath.c_str());
    const engine::Bitmap image = letterBoxed(*document, *scene, width, height);
    if (!engine::saveImage(image, outputPath)) {
        std::fprintf(stderr, "tavuan-layout-view: cannot write %s (PNG or JPEG by its extension)\n", outputPath.c_str());
        return 1;
    }
    std::printf("written to %s\n", outputPath.c_str());
    return 0;
}
