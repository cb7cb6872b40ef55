/*
 * Reads and writes PNG and JPEG images as premultiplied bitmaps. Decoding first parses format and
 * size straight from the leading bytes, refuses oversized images, and then lets libpng or libjpeg
 * decode, checking that the library sees the same size. Saving picks the format from the file
 * name, converts the pixels to plain byte channels and hands them to the same libraries. Failures
 * come back as an empty optional or false, and some of them are also logged.
 */
#include "engine/media/ImageCodec.h"

#include <png.h>
// jpeglib.h needs the size types declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Each byte is widened to unsigned before the shift, so a first byte of 0x80 or more does not run
// into the sign bit of an int.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
int bigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

ImageHeader readPngHeader(const uint8_t* data, size_t size) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ImageHeader header;
    // 24 bytes cover the signature, the chunk's length and type, and both size fields, the last of
    // which ends at offset 23.
    if (size < 24 || !std::equal(signature, signature + 8, data)) return header;
    if (!std::equal(data + 12, data + 16, reinterpret_cast<const uint8_t*>("IHDR"))) return header;
    uint32_t w = bigEndian32(data + 16);
    uint32_t h = bigEndian32(data + 20);
    // The upper bound is PNG's own limit and also keeps the casts to int below from changing the
    // value.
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
            // Moves one byte only, because the next 0xFF may be the one directly in front of the
            // marker code.
            ++pos;
            continue;
        }
        // These markers stand alone without a length field; reading one would take the bytes of
        // the next marker for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        int length = bigEndian16(data + pos + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return header;
        // The three exceptions in this range are not frames: 0xC4 holds Huffman tables, 0xC8 is
        // reserved and 0xCC holds arithmetic coding settings.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                            marker != 0xCC;
        if (startOfFrame) {
            // Marker, length and one precision byte come before the height and width, which end at
            // pos + 8. A length of 7 is the least that includes them.
            if (pos + 9 > size || length < 7) return header;
            int h = bigEndian16(data + pos + 5);
            int w = bigEndian16(data + pos + 7);
            // JPEG allows a height of 0 when a later marker supplies it; such an image is reported
            // as unknown here.
            if (w == 0 || h == 0) return header;
            header.format = ImageFormat::Jpeg;
            header.width = w;
            header.height = h;
            return header;
        }
        if (marker == 0xD9 || marker == 0xDA) return header;  // end or scan data before any frame
        // A segment at pos 2 with length 16 leads to pos 20. A length pointing past the data ends
        // the loop, and the header stays unknown.
        pos += 2 + static_cast<size_t>(length);
    }
    return header;
}

// Straight RGBA bytes, four per pixel, to premultiplied pixels.
void storeStraightRgba(const uint8_t* rgba, Bitmap& bitmap) {
    uint32_t* out = bitmap.data();
    const size_t count = static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height());
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        Rgba c{rgba[0], rgba[1], rgba[2], rgba[3]};
        out[i] = premultiply(c);
    }
}

std::optional<Bitmap> decodePng(const uint8_t* data, size_t size, const ImageHeader& header) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
    // The bitmap is sized from the parsed header but the byte buffer from libpng's size, so a
    // mismatch could make the conversion read past the buffer.
    if (static_cast<int>(image.width) != header.width || static_cast<int>(image.height) != header.height) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it. It also makes
    // libpng convert palette, grey and 16-bit images to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Bitmap bitmap(header.width, header.height);
    storeStraightRgba(rgba.data(), bitmap);
    return bitmap;
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// call that started the work. Its messages stay quiet; a bad image is an ordinary outcome.
struct JpegErrors {
    // Must stay the first member: jumpOnJpegError casts the jpeg_error_mgr pointer in info->err
    // back to JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void ignoreJpegMessage(j_common_ptr) {}

void installJpegErrors(JpegErrors& errors) {
    // Comes first because it fills in every handler and would overwrite the two set below.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnJpegError;
    errors.manager.output_message = ignoreJpegMessage;
}

// The bitmap and the row buffer are made before the jump point, so that a jump back leaves no
// object half built; the caller checks the decoded size against the header it allocated for.
bool decodeJpegInto(const uint8_t* data, size_t size, Bitmap& bitmap, std::vector<uint8_t>& row) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    installJpegErrors(errors);
    info.err = &errors.manager;
    // setjmp returns 0 on the direct call and 1 when a libjpeg error jumps back. A jump skips
    // destructors, so nothing that needs one may be created between here and the end of the
    // function.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // The caller sized both the bitmap and the row buffer from its own header parse, so a
    // different size here would write outside them.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        static_cast<int>(info.image_width) != bitmap.width() ||
        static_cast<int>(info.image_height) != bitmap.height()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg can turn YCCK into CMYK but not CMYK into RGB, so four-channel images are read as
    // CMYK and the loop below does the last step.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int channels = cmyk ? 4 : 3;
    if (info.output_components != channels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        // Leaving early makes jpeg_finish_decompress raise an error over the missing rows, so the
        // function then returns false through the jump.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint32_t* out = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint8_t* p = row.data() + static_cast<size_t>(x) * static_cast<size_t>(channels);
            uint32_t r = p[0], g = p[1], b = p[2];
            if (cmyk) {  // Adobe writes CMYK inverted: each channel times the key is the colour
                // A stored 200 with key 128 gives 200 * 128 / 255 = 100.
                r = r * p[3] / 255;
                g = g * p[3] / 255;
                b = b * p[3] / 255;
            }
            // Alpha is always full, so the straight colour is also the premultiplied one.
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Bitmap> decodeJpeg(const uint8_t* data, size_t size, const ImageHeader& header) {
    Bitmap bitmap(header.width, header.height, 0xFF000000u);
    // Four bytes per pixel fit the wider CMYK rows; RGB rows use three quarters of the buffer.
    std::vector<uint8_t> row(static_cast<size_t>(header.width) * 4);
    if (!decodeJpegInto(data, size, bitmap, row)) return std::nullopt;
    return bitmap;
}

// Premultiplied pixels to straight RGBA bytes (PNG) or RGB over black (JPEG has no alpha).
std::vector<uint8_t> straightBytes(const Bitmap& bitmap, bool withAlpha) {
    const size_t count = static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height());
    std::vector<uint8_t> bytes(count * (withAlpha ? 4 : 3));
    const uint32_t* in = bitmap.data();
    uint8_t* out = bytes.data();
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = in[i];
        if (withAlpha) {
            // An opaque pixel has the same channels in both forms, so the divisions are needed
            // only for the others.
            Rgba c = alphaOf(p) == 255 ? Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                              static_cast<uint8_t>(p), 255}
                                       : unpremultiply(p);
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            *out++ = c.a;
        } else {
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p);
        }
    }
    return bytes;
}

bool writePng(const Bitmap& bitmap, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba = straightBytes(bitmap, true);
    // A row stride of 0 means tightly packed rows, which is how straightBytes lays them out.
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!ok) ENGINE_LOG_WARN("could not write image %s: %s", path.c_str(), image.message);
    png_image_free(&image);
    return ok;
}

// Compresses into memory; the bytes buffer is libjpeg's, freed by the caller.
bool compressJpeg(const Bitmap& bitmap, const std::vector<uint8_t>& rgb, unsigned char** bytes, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrors errors;
    installJpegErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // writeJpeg passes a null buffer and size 0, so libjpeg allocates the memory itself. Both
    // values are complete only after jpeg_finish_compress.
    jpeg_mem_dest(&info, bytes, size);
    info.image_width = static_cast<JDIMENSION>(bitmap.width());
    info.image_height = static_cast<JDIMENSION>(bitmap.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call; the quality
    // comes after it because the defaults set their own quantization tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(bitmap.width()) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compression only reads the rows. With width 10 the
        // stride is 30, so row 2 starts at byte 60.
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(rgb.data() + info.next_scanline * stride)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool writeJpeg(const Bitmap& bitmap, const std::string& path) {
    std::vector<uint8_t> rgb = straightBytes(bitmap, false);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    bool ok = compressJpeg(bitmap, rgb, &bytes, &size);
    if (ok) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        // Flushing before the test brings out errors from buffered data; a failed open also ends
        // up as false here.
        ok = static_cast<bool>(out.flush());
    }
    // Runs on success and failure alike; free accepts the null left when nothing was allocated.
    std::free(bytes);
    if (!ok) ENGINE_LOG_WARN("could not write image %s", path.c_str());
    return ok;
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which non-ASCII bytes become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first so that the unsigned subtraction cannot wrap around.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ImageHeader readImageHeader(const uint8_t* data, size_t size) {
    if (!data) return {};
    ImageHeader png = readPngHeader(data, size);
    // Both parsers set the format only after the size has passed its checks, so a known format
    // comes with a nonzero width and height.
    if (png.format != ImageFormat::Unknown) return png;
    return readJpegHeader(data, size);
}

std::optional<Bitmap> decodeImage(const uint8_t* data, size_t size) {
    ImageHeader header = readImageHeader(data, size);
    if (header.format == ImageFormat::Unknown) return std::nullopt;
    // Tested before any pixel buffer is allocated, so a tiny file that declares huge sides costs
    // no memory. A side of exactly kMaxImageSide is accepted.
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        ENGINE_LOG_WARN("image of %d x %d refused (larger than %d)", header.width, header.height, kMaxImageSide);
        return std::nullopt;
    }
    return header.format == ImageFormat::Png ? decodePng(data, size, header) : decodeJpeg(data, size, header);
}

std::optional<Bitmap> decodeImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives size 0, which both header parsers reject.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes.data(), bytes.size());
}

// Decodes all the pixels, so it costs as much as a full load but also notices decoding errors
// after the header.
bool loadsAsImage(const std::string& path) { return decodeImageFile(path).has_value(); }

ImageFormat formatForFileName(const std::string& path) {
    // Lowercasing lets "A.PNG" match. Only the name counts here, whereas decoding goes by the
    // content.
    std::string name = lower(path);
    if (endsWith(name, ".png")) return ImageFormat::Png;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<std::string> encodePng(const Bitmap& bitmap) {
    if (bitmap.empty()) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_RGBA;
    const std::vector<uint8_t> rgba = straightBytes(bitmap, true);
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    std::optional<std::string> bytes;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) != 0 && size > 0) {
        std::string out(size, '\0');
        if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) != 0) {
            // The second call stores the number of bytes written in size, so the string is cut to
            // that length.
            out.resize(size);
            bytes = std::move(out);
        }
    }
    if (!bytes) ENGINE_LOG_WARN("could not encode a PNG image: %s", image.message);
    png_image_free(&image);
    return bytes;
}

bool saveImage(const Bitmap& bitmap, const std::string& path) {
    ImageFormat format = formatForFileName(path);
    // An unsupported extension or an empty bitmap returns false without a log line, before any
    // file is opened.
    if (format == ImageFormat::Unknown || bitmap.empty()) return false;
    return format == ImageFormat::Png ? writePng(bitmap, path) : writeJpeg(bitmap, path);
}

}  // namespace engine
