// Image decoding by content, the texture cache, and images that do not decode.
#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Bitmap;
using engine::ImageFormat;
using testsupport::TempDir;

// Neighbouring pixels differ in colour and alpha, so a shifted row or column is noticed. Odd x + y
// gives the opaque colour, which makes (1, 0) equal to 0xFFFF8000. Bitmaps hold premultiplied
// colour, so the half-transparent red of 0x40 must not exceed its alpha of 0x80.
Bitmap checker(int w, int h) {
    Bitmap image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.set(x, y, (x + y) % 2 ? 0xFFFF8000u : 0x80400000u);  // second: half alpha
    }
    return image;
}

// The texture cache and the file utilities are shared by the whole process, so they are cleared on
// both sides of each test and pointed at a folder of its own.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.str());
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->reset();
    }
    TempDir dir;
};

// PNG stores straight alpha, so the half-transparent pixels are converted on the way out and back,
// and must still come back bit for bit. The file route and the memory route go through the same
// checks.
TEST_F(TextureTest, PngRoundTripIsExactIncludingAlpha) {
    Bitmap image = checker(5, 4);
    ASSERT_TRUE(engine::saveImage(image, (dir / "a.png").string()));
    std::optional<std::string> inMemory = engine::encodePng(image);
    ASSERT_TRUE(inMemory);
    const std::optional<Bitmap> decodings[] = {
        engine::decodeImageFile((dir / "a.png").string()),
        engine::decodeImage(reinterpret_cast<const uint8_t*>(inMemory->data()), inMemory->size()),
    };
    for (const std::optional<Bitmap>& decoded : decodings) {
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), 5);
        ASSERT_EQ(decoded->height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded->at(x, y), image.at(x, y)) << x << "," << y;
        }
    }
    // A bitmap without pixels has no valid PNG form, so the encoder returns nothing.
    EXPECT_FALSE(engine::encodePng(Bitmap()));
}

TEST_F(TextureTest, FormatComesFromTheBytesNotTheName) {
    // A PNG saved under a JPEG name and a JPEG under a PNG name both decode.
    Bitmap image(8, 8, 0xFF2060A0u);
    ASSERT_TRUE(engine::saveImage(image, (dir / "real.png").string()));
    ASSERT_TRUE(engine::saveImage(image, (dir / "real.jpg").string()));
    // saveImage picks the format from the extension, so the files are written under their true
    // names first and swapped afterwards.
    std::filesystem::rename(dir / "real.png", dir / "misnamed.jpg");
    std::filesystem::rename(dir / "real.jpg", dir / "misnamed.png");
    std::string png = testsupport::readFile(dir / "misnamed.jpg");
    std::string jpg = testsupport::readFile(dir / "misnamed.png");
    EXPECT_EQ(engine::readImageHeader(reinterpret_cast<const uint8_t*>(png.data()), png.size()).format, ImageFormat::Png);
    EXPECT_EQ(engine::readImageHeader(reinterpret_cast<const uint8_t*>(jpg.data()), jpg.size()).format, ImageFormat::Jpeg);
    EXPECT_TRUE(engine::loadsAsImage((dir / "misnamed.jpg").string()));
    auto fromJpeg = engine::decodeImageFile((dir / "misnamed.png").string());
    ASSERT_TRUE(fromJpeg);
    // JPEG is lossy, so each channel may be off by up to 6. The colour is opaque, so undoing the
    // premultiplication leaves it as stored.
    engine::Rgba c = engine::unpremultiply(fromJpeg->at(4, 4));
    EXPECT_NEAR(c.r, 0x20, 6);
    EXPECT_NEAR(c.g, 0x60, 6);
    EXPECT_NEAR(c.b, 0xA0, 6);
}

// Width and height differ in each file, so swapping them would show. The JPEG sides are not
// multiples of 8 either, so a size rounded up to whole blocks, 40 by 24 instead of 33 by 17, would
// fail.
TEST_F(TextureTest, HeaderReportsSize) {
    ASSERT_TRUE(engine::saveImage(Bitmap(37, 52, 0xFF000000u), (dir / "s.png").string()));
    ASSERT_TRUE(engine::saveImage(Bitmap(33, 17, 0xFF000000u), (dir / "s.jpg").string()));
    for (const auto& [file, w, h] : {std::tuple{"s.png", 37, 52}, std::tuple{"s.jpg", 33, 17}}) {
        std::string bytes = testsupport::readFile(dir / file);
        auto header = engine::readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(header.width, w) << file;
        EXPECT_EQ(header.height, h) << file;
    }
}

// Both entry points must refuse each input: decodeImage on the bytes and loadsAsImage on a file.
// The truncated PNG still has a whole header, so loadsAsImage has to look further than that.
TEST_F(TextureTest, UndecodableInputsGiveNothing) {
    ASSERT_TRUE(engine::saveImage(checker(16, 16), (dir / "good.png").string()));
    std::string good = testsupport::readFile(dir / "good.png");
    // The first 24 bytes of a PNG are the 8 byte signature, the 8 byte length and type of the
    // header chunk, then width and height at 4 bytes each.
    std::string hugePng = good.substr(0, 24);
    // The width is big-endian, so the bytes 00 01 00 00 mean 1 * 65536. The height keeps its 16.
    hugePng[16] = 0x00; hugePng[17] = 0x01; hugePng[18] = 0x00; hugePng[19] = 0x00;  // width 65536
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<html>not found</html>"},
        {"png signature only", good.substr(0, 8)},
        {"truncated png", good.substr(0, good.size() / 2)},
        {"oversized header", hugePng + std::string(64, '\0')},
        {"jpeg start only", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
        {"gif", "GIF89a\x01\x00\x01\x00"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(engine::decodeImage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size())) << c.what;
        // Written under a valid image name each time, so the refusal comes from the content.
        testsupport::writeFile(dir / "bad.png", c.bytes);
        EXPECT_FALSE(engine::loadsAsImage((dir / "bad.png").string())) << c.what;
    }
    EXPECT_FALSE(engine::loadsAsImage((dir / "absent.png").string()));
    EXPECT_FALSE(engine::decodeImage(nullptr, 0));
}

// Saving does not create a missing folder, and the extension is matched without regard to case,
// with .JPEG accepted as well as .jpg.
TEST_F(TextureTest, SaveRefusesUnknownExtensionsAndEmptyBitmaps) {
    EXPECT_FALSE(engine::saveImage(checker(2, 2), (dir / "a.bmp").string()));
    EXPECT_FALSE(engine::saveImage(Bitmap(), (dir / "a.png").string()));
    EXPECT_FALSE(engine::saveImage(checker(2, 2), (dir / "no-such-folder" / "a.png").string()));
    EXPECT_TRUE(engine::saveImage(checker(2, 2), (dir / "UPPER.JPEG").string()));
}

TEST_F(TextureTest, CacheSharesOneTexturePerFileAndReportsFailuresOnce) {
    ASSERT_TRUE(engine::saveImage(checker(3, 3), (dir / "tile.png").string()));
    testsupport::writeFile(dir / "broken.png", "not an image");
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* first = cache->addImage("tile.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 3);
    // The relative name and the full path lead to the same file, so they must share one entry;
    // otherwise the image would be held twice.
    EXPECT_EQ(cache->addImage((dir / "tile.png").string()), first);
    EXPECT_EQ(cache->getTextureForKey("tile.png"), first);

    testsupport::LogCapture log(engine::LogLevel::Warning);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    // The second try fails again but adds no warning, so an image asked for over and over does not
    // flood the log.
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(log.count("broken.png"), 1u);
    EXPECT_EQ(log.count("missing.png"), 1u);
    // Only tile.png counts; failed loads do not add to the size.
    EXPECT_EQ(cache->size(), 1u);

    // From here only the lookup is checked, because first is a plain pointer and does not keep the
    // texture alive.
    cache->removeTextureForKey("tile.png");
    EXPECT_EQ(cache->getTextureForKey("tile.png"), nullptr);
}

}  // namespace

namespace {

// addImage reads only enough to know the size, and the first call to bitmap() does the decoding. A
// damaged body therefore comes to light at drawing time, when the caller still needs a bitmap of
// the promised size.
TEST_F(TextureTest, AFilesPixelsAreDecodedWhenFirstDrawnAndABodyThatFailsThenDrawsTransparent) {
    ASSERT_TRUE(engine::saveImage(checker(6, 4), (dir / "later.png").string()));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage("later.png");
    ASSERT_NE(texture, nullptr);
    // The size is known from the header; the pixels are not in memory yet.
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_FALSE(texture->isDecoded());
    // This call triggers the decoding, so isDecoded() has to be checked once before it and once
    // after.
    EXPECT_EQ(texture->bitmap().at(1, 0), 0xFFFF8000u);
    EXPECT_TRUE(texture->isDecoded());

    // A header that is whole in front of a body that is not: known by its size, drawn as nothing.
    std::string good = testsupport::readFile(dir / "later.png");
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep the whole header and
    // only 7 bytes of what follows.
    testsupport::writeFile(dir / "cut.png", good.substr(0, 40));
    engine::Texture2D* cut = cache->addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    // Capturing starts after addImage, so the warning found below comes from the failed decoding
    // in bitmap().
    testsupport::LogCapture log(engine::LogLevel::Warning);
    const Bitmap& pixels = cut->bitmap();
    // The fallback keeps the size from the header, so code that indexes by the texture's size
    // stays within the bitmap.
    EXPECT_EQ(pixels.width(), 6);
    EXPECT_EQ(pixels.height(), 4);
    EXPECT_EQ(pixels.at(1, 0), 0u);
    EXPECT_TRUE(log.contains("cut.png"));
}

}  // namespace
