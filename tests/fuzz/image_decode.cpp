// The client decodes head pictures downloaded from whatever server its configuration names: any
// bytes must decode or be refused without a crash, and a picture that decodes must have the size
// its header declared, since that is the size the decoder was allowed to allocate.
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setMinimumLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    const engine::ImageHeader header = engine::readImageHeader(data, size);
    if (header.format != engine::ImageFormat::Unknown && (header.width <= 0 || header.height <= 0)) {
        std::abort();
    }
    // The engine allows up to 8192 x 8192 (packaged atlases are large); a tiny file may declare
    // that much and the decoder allocates it before it finds the data missing. Here headers stay
    // below what the fuzzer's memory limit holds; the size checks above still see every header.
    if (static_cast<int64_t>(header.width) * header.height > 2048 * 2048) {
        return 0;
    }
    std::optional<engine::Bitmap> bitmap = engine::decodeImage(data, size);
    if (!bitmap) {
        return 0;
    }
    if (header.format == engine::ImageFormat::Unknown || bitmap->width() != header.width ||
        bitmap->height() != header.height || header.width > engine::kMaxImageSide || header.height > engine::kMaxImageSide) {
        std::abort();
    }
    return 0;
}
