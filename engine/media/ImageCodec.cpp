#include "engine/media/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
int bigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

ImageHeader readPngHeader(const uint8_t* data, size_t size) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ImageHeader header;
    if (size < 24 || !std::equal(signature, signature + 8, data)) return header;
    if (!std::equal(data + 12, data + 16, reinterpret_cast<const uint8_t*>("IHDR"))) return header;
    uint32_t w = bigEndian32(data + 16);
    uint32_t h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return header;
    header.format = ImageFormat::Png;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    return header;
}

ImageHeader readJpegHeader(const uint8_t* data, size_t size) {
    ImageHeader header;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return header;
    size_t pos = 2;
    // Walk the marker segments up to the first start-of-frame, which carries the size.
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) return header;
        uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        int length = bigEndian16(data + pos + 2);
        if (length < 2) return header;
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                            marker != 0xCC;
        if (startOfFrame) {
            if (pos + 9 > size || length < 7) return header;
            int h = bigEndian16(data + pos + 5);
            int w = bigEndian16(data + pos + 7);
            if (w == 0 || h == 0) return header;
            header.format = ImageFormat::Jpeg;
            header.width = w;
            header.height = h;
            return header;
        }
        if (marker == 0xD9 || marker == 0xDA) return header;  // end or scan data before any frame
        pos += 2 + static_cast<size_t>(length);
    }
    return header;
}

Bitmap bitmapFromSurface(SDL_Surface* surface) {
    Bitmap bitmap(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                           static_cast<ptrdiff_t>(y) * surface->pitch);
        uint32_t* out = bitmap.row(y);
        for (int x = 0; x < surface->w; ++x) {
            uint32_t p = in[x];  // straight ARGB8888
            Rgba c{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                   static_cast<uint8_t>(p >> 24)};
            out[x] = c.a == 255 ? p : premultiply(c);
        }
    }
    return bitmap;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ImageHeader readImageHeader(const uint8_t* data, size_t size) {
    if (!data) return {};
    ImageHeader png = readPngHeader(data, size);
    if (png.format != ImageFormat::Unknown) return png;
    return readJpegHeader(data, size);
}

std::optional<Bitmap> decodeImage(const uint8_t* data, size_t size) {
    ImageHeader header = readImageHeader(data, size);
    if (header.format == ImageFormat::Unknown) return std::nullopt;
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        ENGINE_LOG_WARN("image of %d x %d refused (larger than %d)", header.width, header.height, kMaxImageSide);
        return std::nullopt;
    }
    if (size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return std::nullopt;
    SurfacePtr decoded(header.format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) return std::nullopt;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return std::nullopt;
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    Bitmap bitmap = bitmapFromSurface(argb.get());
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    return bitmap;
}

std::optional<Bitmap> decodeImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes.data(), bytes.size());
}

bool loadsAsImage(const std::string& path) { return decodeImageFile(path).has_value(); }

ImageFormat formatForFileName(const std::string& path) {
    std::string name = lower(path);
    if (endsWith(name, ".png")) return ImageFormat::Png;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool saveImage(const Bitmap& bitmap, const std::string& path) {
    ImageFormat format = formatForFileName(path);
    if (format == ImageFormat::Unknown || bitmap.empty()) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, bitmap.width(), bitmap.height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch);
        const uint32_t* in = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            uint32_t p = in[x];
            if (format == ImageFormat::Jpeg) {
                p |= 0xFF000000u;  // no alpha in JPEG: premultiplied colour is the image over black
            } else if (alphaOf(p) != 255) {
                Rgba c = unpremultiply(p);
                p = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            }
            out[x] = p;
        }
    }
    int rc = format == ImageFormat::Png ? IMG_SavePNG(surface.get(), path.c_str())
                                        : IMG_SaveJPG(surface.get(), path.c_str(), 90);
    if (rc != 0) {
        ENGINE_LOG_WARN("could not write image %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
