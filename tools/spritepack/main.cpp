// spritepack: packs PNG images into one atlas with its sheet descriptor.
//   spritepack [--max-size N] [--padding N] [--no-trim] [--rotate] <out.json> <folder or image>...
// Frame names are the images' paths relative to the folder given (or their file names); the
// atlas is written beside the descriptor with the same stem and ".png".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/ImageCodec.h"
#include "engine/render/AtlasPacker.h"

namespace fs = std::filesystem;

namespace {

// The match covers exactly these two spellings, so a file in a folder named "a.Png" is passed
// over.
bool isPng(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".png" || ext == ".PNG";
}

// Gathers the paths first, then decodes them in that order and appends to inputs. The first image
// that does not decode ends the run: main returns 1, and what was appended before is not used.
bool collect(const fs::path& root, std::vector<engine::PackInput>& inputs) {
    std::vector<std::pair<std::string, fs::path>> files;
    if (fs::is_directory(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && isPng(entry.path())) {
                // generic_string writes forward slashes on every platform, so frame names do not
                // depend on where the tool runs. With root "art", the file "art/ui/ok.png" is
                // named "ui/ok.png".
                files.emplace_back(fs::relative(entry.path(), root).generic_string(), entry.path());
            }
        }
    } else {
        // A path that is not a folder skips the isPng test; whether it is usable is left to the
        // decoder.
        files.emplace_back(root.filename().string(), root);
    }
    for (const auto& [name, path] : files) {
        auto image = engine::decodeImageFile(path.string());
        if (!image) {
            std::fprintf(stderr, "spritepack: %s does not decode\n", path.string().c_str());
            return false;
        }
        inputs.push_back({name, std::move(*image)});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::PackOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The test on i + 1 keeps ++i from stepping past the last argument when an option has no
        // value after it.
        if (arg == "--max-size" && i + 1 < argc) {
            // atoi gives 0 for text that does not start with a number, which the maxSize check
            // below turns into the usage message.
            options.maxSize = std::atoi(argv[++i]);
        } else if (arg == "--padding" && i + 1 < argc) {
            options.padding = std::atoi(argv[++i]);
        } else if (arg == "--no-trim") {
            options.trim = false;
        } else if (arg == "--rotate") {
            options.allowRotation = true;
        } else {
            positional.push_back(arg);
        }
    }
    // Two positionals are the minimum: the descriptor path and one input. Exit code 2 means wrong
    // usage, 1 a failure while working.
    if (positional.size() < 2 || options.maxSize <= 0 || options.padding < 0) {
        std::fprintf(stderr, "usage: spritepack [--max-size N] [--padding N] [--no-trim] [--rotate] <out.json> <folder or image>...\n");
        return 2;
    }
    fs::path out = positional[0];
    std::vector<engine::PackInput> inputs;
    for (size_t i = 1; i < positional.size(); ++i) {
        if (!collect(positional[i], inputs)) return 1;
    }
    std::string textureName = out.stem().string() + ".png";
    std::string error;
    // inputs is moved from here and must not be read afterwards. error supplies the message when
    // no sheet comes back.
    auto sheet = engine::packSheet(std::move(inputs), textureName, options, error);
    if (!sheet) {
        std::fprintf(stderr, "spritepack: %s\n", error.c_str());
        return 1;
    }
    // A folder that cannot be created is not reported here, because saving the atlas into it then
    // fails and gives the message.
    std::error_code ignored;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ignored);
    // The atlas goes first, so a failed save leaves an existing descriptor untouched.
    if (!engine::saveImage(sheet->atlas, (out.parent_path() / textureName).string())) {
        std::fprintf(stderr, "spritepack: cannot write the atlas\n");
        return 1;
    }
    std::ofstream json(out, std::ios::trunc);
    json << engine::serializeSheetDescriptor(sheet->descriptor);
    // A failed open also sets the stream's fail state, so it is caught here without a test of its
    // own.
    if (!json) {
        std::fprintf(stderr, "spritepack: cannot write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
