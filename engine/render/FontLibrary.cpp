/*
 * Opens TrueType fonts on demand through SDL_ttf and keeps them open, keyed by resolved file and
 * pixel size, so a repeated request gets the same handle. The library owns the handles: clear()
 * closes them, and so does changing the default file, after which pointers returned earlier must
 * not be used.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

namespace engine {
namespace {

bool looksLikeFontFile(const std::string& name) {
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can give for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

}  // namespace

FontLibrary* FontLibrary::getInstance() {
    static FontLibrary library;
    return &library;
}

FontLibrary::FontLibrary() {
    const char* fromEnvironment = std::getenv("TAVUAN_FONT_FILE");
    // A variable that is set but empty counts as unset.
    defaultFontFile_ = fromEnvironment && *fromEnvironment ? fromEnvironment : TAVUAN_FONT_FILE;
}

FontLibrary::~FontLibrary() { clear(); }

void FontLibrary::setDefaultFontFile(const std::string& path) {
    if (path == defaultFontFile_) return;
    clear();
    defaultFontFile_ = path;
    reportedFailure_ = false;
}

void FontLibrary::clear() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

std::string FontLibrary::fileFor(const std::string& fontName) const {
    if (looksLikeFontFile(fontName)) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!full.empty()) return full;
    }
    return defaultFontFile_;
}

TTF_Font* FontLibrary::font(const std::string& fontName, float size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!reportedFailure_) ENGINE_LOG_ERROR("font engine failed to start: %s", TTF_GetError());
        reportedFailure_ = true;
        return nullptr;
    }
    // Rounding NaN or infinity gives no usable integer, so those become 1. A size of 12.5 opens at
    // 13 pixels; 0.3 rounds to 0 and is raised to 1.
    int pixels = std::isfinite(size) ? static_cast<int>(std::lround(size)) : 1;
    pixels = std::max(1, std::min(512, pixels));
    std::string file = fileFor(fontName);
    // Keyed by file rather than name, so names that fall back to the default file share one font
    // per size.
    auto key = std::make_pair(file, pixels);
    auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFontIndex(file.c_str(), pixels, 0);
    if (!opened) {
        // Failures are not cached: the next request tries again, but silently until a new default
        // file resets the flag.
        if (!reportedFailure_) ENGINE_LOG_ERROR("font %s cannot be opened: %s", file.c_str(), TTF_GetError());
        reportedFailure_ = true;
        return nullptr;
    }
    open_[key] = opened;
    return opened;
}

}  // namespace engine
