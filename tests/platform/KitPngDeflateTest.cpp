// The PNG writer of whole 8-bit pictures: libpng reads back the very pixels
// for every sample layout and size, through the kit's writer too, with the
// resolution kept.

#include "KitTestSupport.h"

#include "platform/imaging/KitPngDeflate.h"

#include <png.h>

#include <string>

namespace kit_png_deflate_test {

using namespace kittest;

// libpng's own reading, in the file's layout.
Bytes PngDeflateReadWithLibpng(const Bytes& file, UINT channels, UINT* w, UINT* h)
{
    png_image image{};
    // The simplified libpng API refuses an image whose version is not set, and it needs the rest
    // of the structure zeroed before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    static const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    // Set after the header is read, because beginning the read fills in the format found in the
    // file. The channel count picks the entry, so 2 gives grey with alpha, and the count must be 1
    // to 4.
    image.format = formats[channels - 1];
    Bytes pixels(PNG_IMAGE_SIZE(image));
    // An empty result leaves the caller's width and height at 0, so its size checks fail before
    // pixels are compared.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return pixels;
}

// Takes over the destination: the bytes are copied out first, since the data pointer belongs to
// the destination, which is then closed and must not be used again.
Bytes PngDeflateMemoryFile(HISDEST dest)
{
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    Bytes file(data, data + length);
    _is6_CloseDest(dest);
    return file;
}


TEST(KitPngDeflate, LibpngReadsThePixelsForEveryLayoutAndSize)
{
    const struct {
        UINT width, height, channels;
    } cases[] = {
        {1, 1, 3},     {1, 1, 4},     {2, 3, 1},       {7, 5, 3},     {333, 97, 4},
        {517, 300, 1}, {259, 211, 2}, {1920, 1080, 3}, {97, 2000, 4},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels);
        // A stride wider than the row: the writer takes only the row's bytes.
        const UINT stride = c.width * c.channels + 3;
        const Bytes tight = ScreenLikePixels(c.width, c.height, c.channels);
        // Filled with 0xEE so that padding taken for pixels shows up as a difference. A picture 7
        // wide with 3 channels has 21 bytes of pixels in a stride of 24.
        Bytes padded(size_t(stride) * c.height, 0xEE);
        for (UINT y = 0; y < c.height; ++y)
            std::copy_n(tight.begin() + size_t(y) * c.width * c.channels, c.width * c.channels,
                        padded.begin() + size_t(y) * stride);
        kit::PngWholeRequest request;
        request.pixels = padded.data();
        request.rowBytes = stride;
        request.width = c.width;
        request.height = c.height;
        request.channels = c.channels;
        HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
        UINT error = IS_ERR_OK;
        ASSERT_EQ(kit::WritePngWhole(dest, request, error), kit::PngWholeEnd::Written) << name;
        UINT w = 0, h = 0;
        const Bytes read = PngDeflateReadWithLibpng(PngDeflateMemoryFile(dest), c.channels, &w, &h);
        ASSERT_EQ(w, c.width) << name;
        ASSERT_EQ(h, c.height) << name;
        EXPECT_TRUE(read == tight) << name;
    }
}

TEST(KitPngDeflate, RowFilterIsTheOneWithTheLeastSignedSum)
{
    // One row per filter that it alone makes all zero (3 bytes a pixel).
    const Bytes above = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // Zeros stay zero under Sub as well as None, so the first case also settles that tie for None.
    const Bytes flat = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes ramp = {5, 6, 7, 5, 6, 7, 5, 6, 7};
    Bytes average(9);
    // Filled left to right, as each byte needs the finished one 3 before it: (0 + 10) / 2 = 5 for
    // the first, (5 + 40) / 2 = 22 for the fourth. Average predicts exactly these values.
    for (size_t k = 0; k < 9; ++k) average[k] = BYTE(((k >= 3 ? average[k - 3] : 0) + above[k]) / 2);
    // The first pixel has no left neighbour and stays; the sum is 5 + 6 + 7 = 18, against 54 for
    // the row unfiltered.
    const Bytes subbed = {5, 6, 7, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* what;
        const Bytes& row;
        int filter;
        const Bytes& filtered;
    } cases[] = {
        {"zeros: none", flat, 0, flat},
        {"a repeated pixel: sub", ramp, 1, subbed},
        {"the row above: up", above, 2, flat},
        {"the mean of left and above: average", average, 3, flat},
    };
    for (const auto& c : cases) {
        Bytes out(9, 0xAA);
        EXPECT_EQ(kit::FilterPngRow(c.row.data(), above.data(), 9, 3, out.data()), c.filter) << c.what;
        EXPECT_EQ(out, c.filtered) << c.what;
    }
    // The first row has nothing above.
    Bytes out(9);
    // Without a row above, Paeth predicts the left byte just as Sub does, so both sum to 18 and
    // Sub has to win.
    EXPECT_EQ(kit::FilterPngRow(ramp.data(), nullptr, 9, 3, out.data()), 1);
}

TEST(KitPngDeflate, TheKitsWriterKeepsTheResolution)
{
    const UINT w = 1500, h = 700;
    const Bytes rgb = ScreenLikePixels(w, h, 3);
    KitResolution resolution;
    resolution.x = 3780;
    resolution.y = 2835;
    resolution.unit = IS6_RES_PNG_PER_METRE;
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    ASSERT_GT(_is6_WritePNG(dest, rgb.data(), w, h, w * 3, 8, 0, nullptr, IS6_PNG_RGB, 0, &resolution, 0), 0u);
    const Bytes file = PngDeflateMemoryFile(dest);
    const Decoded d = ReadFromMemory(
        file, [](HISSRC s, UINT* pw, UINT* ph, RGBQUAD* p) { return _is6_ReadPNG(s, pw, ph, 24, p, 0); }, 24);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d.pixels == rgb);
    // pHYs: 3780 and 2835 pixels a metre.
    const std::string bytes(file.begin(), file.end());
    const size_t at = bytes.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    // Four bytes each, high byte first: 3780 is 0x0EC4 and 2835 is 0x0B13, then unit 1 for metres.
    // The length 9 is given because the literal holds zero bytes.
    EXPECT_EQ(bytes.substr(at + 4, 9), std::string("\0\0\x0e\xc4\0\0\x0b\x13\x01", 9));
}

}  // namespace kit_png_deflate_test
