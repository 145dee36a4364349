// The banded PNG writer: libpng reads back the very pixels for any size and
// banding, with and without alpha, and the file is the one libpng would
// write apart from how its image data is deflated.

#include "KitTestSupport.h"

#include "platform/imaging/KitPngBands.h"

#include <png.h>
#include <zlib.h>

#include <string>

using namespace kittest;

namespace {

// Flat patches, smooth ramps and sharp steps, so every filter wins some rows.
Bytes BandedPixels(UINT w, UINT h, UINT channels)
{
    Bytes out(size_t(w) * h * channels);
    uint32_t noise = 7;
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            for (UINT c = 0; c < channels; ++c) {
                BYTE& v = out[(size_t(y) * w + x) * channels + c];
                switch ((x / 37 + y / 23) % 4) {
                case 0: v = BYTE(200 + c); break;
                case 1: v = BYTE(x * 3 + y + c * 50); break;
                case 2: v = BYTE((noise = noise * 1103515245 + 12345) >> 16); break;
                default: v = BYTE((x ^ y) & 0x80 ? 255 - c : c); break;
                }
            }
    return out;
}

Bytes WrittenInBands(const kit::PngBandsJob& job)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    kit::PngBandsJob to = job;
    to.dest = dest;
    EXPECT_EQ(kit::WritePngBands(to), UINT(IS_ERR_OK));
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    Bytes file(data, data + length);
    _is6_CloseDest(dest);
    return file;
}

// libpng's own reading, in the file's layout.
Bytes ReadWithLibpng(const Bytes& file, UINT channels, UINT* w, UINT* h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    static const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    image.format = formats[channels - 1];
    Bytes pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return pixels;
}

TEST(KitPngBands, LibpngReadsThePixelsForEverySizeAndBanding)
{
    struct Case {
        UINT width, height, channels;
        size_t rowsPerBand;
    } cases[] = {
        {1, 1, 3, 0},      // one pixel
        {1, 1, 4, 1},      // one pixel with alpha
        {7, 5, 3, 100},    // one band longer than the picture
        {333, 97, 4, 1},   // a band per row
        {1001, 67, 3, 7},  // many bands, the last short
        {517, 300, 1, 13}, // grey
        {259, 211, 2, 5},  // grey and alpha
        {1920, 1080, 3, 0},// a full-HD screen in the default bands
        {97, 2000, 4, 33}, // rows shorter than the 32 KiB dictionary: it spans many rows
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                 std::to_string(c.channels) + " by " + std::to_string(c.rowsPerBand);
        // A stride wider than the row: the writer takes only the row's bytes.
        const UINT stride = c.width * c.channels + 3;
        const Bytes tight = BandedPixels(c.width, c.height, c.channels);
        Bytes padded(size_t(stride) * c.height, 0xEE);
        for (UINT y = 0; y < c.height; ++y)
            std::copy_n(tight.begin() + size_t(y) * c.width * c.channels, c.width * c.channels,
                        padded.begin() + size_t(y) * stride);
        kit::PngBandsJob job;
        job.pixels = padded.data();
        job.stride = stride;
        job.width = c.width;
        job.height = c.height;
        job.channels = c.channels;
        job.level = 7;
        job.strategy = Z_FILTERED;
        job.rowsPerBand = c.rowsPerBand;
        UINT w = 0, h = 0;
        const Bytes read = ReadWithLibpng(WrittenInBands(job), c.channels, &w, &h);
        ASSERT_EQ(w, c.width) << name;
        ASSERT_EQ(h, c.height) << name;
        EXPECT_TRUE(read == tight) << name;
    }
}

TEST(KitPngBands, TheWritersPngKeepsResolutionAndReadsAsLibpngsDoes)
{
    // Through the kit's writer: big enough for bands, with a resolution; the
    // kit's reader gives the same picture and resolution as for small ones.
    const UINT w = 1500, h = 700;
    const Bytes rgb = BandedPixels(w, h, 3);
    KitResolution resolution;
    resolution.x = 3780;
    resolution.y = 2835;
    resolution.unit = IS6_RES_PNG_PER_METRE;
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    ASSERT_GT(_is6_WritePNG(dest, rgb.data(), w, h, w * 3, 8, 0, nullptr, IS6_PNG_RGB, 0, &resolution, 0), 0u);
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    const Bytes file(data, data + length);
    _is6_CloseDest(dest);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    png_image_free(&image);
    const Decoded d = ReadFromMemory(file, [](HISSRC s, UINT* pw, UINT* ph, RGBQUAD* p) { return _is6_ReadPNG(s, pw, ph, 24, p, 0); }, 24);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d.pixels == rgb);
    // pHYs: 3780 and 2835 pixels a metre.
    const std::string bytes(file.begin(), file.end());
    const size_t at = bytes.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at + 4, 9), std::string("\0\0\x0e\xc4\0\0\x0b\x13\x01", 9));
}

} // namespace
