#pragma once
// PNG and JPEG decoding and encoding. The format is taken from the bytes, never from the file
// name, because packaged art and downloaded head pictures are often misnamed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/media/Bitmap.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Images larger than this on either side are refused before decoding, so that a hostile header
// cannot make us allocate gigabytes.
constexpr int kMaxImageSide = 8192;

// Reads the format and the size from the first bytes; format Unknown when the bytes are neither
// a PNG nor a baseline/progressive JPEG, or the header is cut short.
ImageHeader readImageHeader(const uint8_t* data, size_t size);

// Decodes PNG or JPEG bytes into premultiplied pixels; nothing when the bytes do not decode.
std::optional<Bitmap> decodeImage(const uint8_t* data, size_t size);
std::optional<Bitmap> decodeImageFile(const std::string& path);

// True when the file exists and decodes as a PNG or JPEG image.
bool loadsAsImage(const std::string& path);

// Writes PNG when the name ends in ".png", JPEG for ".jpg"/".jpeg" (any case); false for other
// names and on write failure.
bool saveImage(const Bitmap& bitmap, const std::string& path);
// The PNG file's bytes, for answers that are made in memory; none for an empty bitmap.
std::optional<std::string> encodePng(const Bitmap& bitmap);
ImageFormat formatForFileName(const std::string& path);

}  // namespace engine
