// JPEG rows read straight into memory the caller holds: byte for byte the
// colours of the 24-bit read, at full size, and nothing kept on failure.

#include "KitRowsTarget.h"

#include "platform/imaging/KitJpegRows.h"

#include <jpeglib.h>

#include <cstdlib>

namespace kit_jpeg_rows_test {

using namespace kittest;

// Binds the shared row target to _is6_ReadJPGRows, so the tests below only call Read with a file's
// bytes and then look at width, height, bgra and rowsAsked.
struct Target : RowsTarget {
    Target() : RowsTarget(_is6_ReadJPGRows) {}
};

// A CMYK file as libjpeg writes it; with the Adobe marker the inks are stored inverted.
Bytes CmykJpeg(UINT w, UINT h, bool adobe)
{
    jpeg_compress_struct codec;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which reports its own
    // failures through it.
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* out = nullptr;
    unsigned long length = 0;
    // A null pointer and zero length make libjpeg allocate the buffer itself. The final address
    // and size are valid only after jpeg_finish_compress, and the buffer is the caller's to free.
    jpeg_mem_dest(&codec, &out, &length);
    codec.image_width = w;
    codec.image_height = h;
    codec.input_components = 4;
    codec.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&codec);
    // jpeg_set_defaults makes its own choice of marker for CMYK, so this has to come after it and
    // before jpeg_start_compress.
    codec.write_Adobe_marker = adobe;
    jpeg_set_quality(&codec, 90, TRUE);
    jpeg_start_compress(&codec, TRUE);
    Bytes row(size_t(w) * 4);
    while (codec.next_scanline < h) {
        const UINT y = codec.next_scanline;
        for (UINT x = 0; x < w; ++x)
            for (UINT c = 0; c < 4; ++c) row[x * 4 + c] = BYTE((x * 9 + y * 5 + c * 60) & 255);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&codec, rows, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    Bytes bytes(out, out + length);
    std::free(out);
    return bytes;
}

// The chroma factors are state kept between calls, not an argument of the writer. They are set
// just before the write and cleared after it, so that a full-chroma file does not change the ones
// made later.
Bytes KitJpeg(UINT w, UINT h, UINT bits, bool fullChroma, bool progressive)
{
    static const UINT kFull[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const Bytes pixels = TestPixels(w, h, bits);
    EXPECT_TRUE(_is6_SetJPGDownsampleFactors(fullChroma ? kFull : nullptr, fullChroma ? kFull : nullptr));
    const Bytes file = WriteToMemory([&](HISDEST d) {
        return _is6_WriteJPG(d, pixels.data(), w, h, bits, RowBytesOf(w, bits), 85, nullptr, progressive);
    });
    _is6_SetJPGDownsampleFactors(nullptr, nullptr);
    return file;
}

TEST(KitJpegRowsTest, RowsMatchTheTwentyFourBitReadByteForByte)
{
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"full chroma", KitJpeg(48, 32, 24, true, false)},
        {"subsampled, odd size", KitJpeg(37, 29, 24, false, false)},
        {"progressive", KitJpeg(41, 18, 24, false, true)},
        {"grey", KitJpeg(35, 22, 8, true, false)},
        {"CMYK, Adobe", CmykJpeg(27, 19, true)},
        {"CMYK, plain", CmykJpeg(27, 19, false)},
    };
    for (const auto& c : cases) {
        const Decoded rgb = ReadFromMemory(c.file, [](HISSRC s, UINT* w, UINT* h, RGBQUAD*) { return _is6_ReadJPG(s, w, h, 24, 0); }, 24);
        ASSERT_TRUE(rgb.ok()) << c.name;
        Target target;
        ASSERT_EQ(target.Read(c.file), UINT(IS_ERR_OK)) << c.name;
        ASSERT_EQ(target.width, rgb.width) << c.name;
        ASSERT_EQ(target.height, rgb.height) << c.name;
        size_t differing = 0;
        for (size_t i = 0; i < size_t(rgb.width) * rgb.height; ++i) {
            const BYTE* s = &rgb.pixels[i * 3];
            const BYTE* d = &target.bgra[i * 4];
            // The reference holds R, G, B and the target B, G, R, A, hence the crossed indices. A
            // wrong pixel adds 1, so a failure gives one count for the file instead of a message
            // per pixel.
            differing += d[0] != s[2] || d[1] != s[1] || d[2] != s[0] || d[3] != 255;
        }
        EXPECT_EQ(differing, 0u) << c.name;
    }
}

TEST(KitJpegRowsTest, ReadsAtFullSizeWhateverTheScaleSetForPreviews)
{
    const Bytes file = KitJpeg(64, 40, 24, false, false);
    ASSERT_TRUE(_is6_SetJPGDCTScaleFactors(1, 4));
    Target target;
    const UINT error = target.Read(file);
    // The scale outlives the read, so it goes back to 1/1 before the results are checked.
    _is6_SetJPGDCTScaleFactors(1, 1);
    EXPECT_EQ(error, UINT(IS_ERR_OK));
    EXPECT_EQ(target.width, 64u);
    EXPECT_EQ(target.height, 40u);
}

TEST(KitJpegRowsTest, FailuresAreReportedAndTouchNoRow)
{
    const Bytes file = KitJpeg(40, 40, 24, false, false);
    Target refusing;
    refusing.refuse = true;
    // A holder that refuses the picture is answered with the memory error, before a row is asked
    // for.
    EXPECT_EQ(refusing.Read(file), UINT(IS_ERR_MEM));
    EXPECT_EQ(refusing.rowsAsked, 0);

    // Cut inside the entropy-coded data: the picture is incomplete.
    Target truncated;
    EXPECT_EQ(truncated.Read(Bytes(file.begin(), file.begin() + file.size() * 2 / 3)), UINT(IS_ERR_BADJPG));
    Target garbage;
    // Bytes of 0x5A hold no JPEG start marker (FF D8), so no row may be requested. Which error
    // comes back is left open.
    EXPECT_NE(garbage.Read(Bytes(300, 0x5A)), UINT(IS_ERR_OK));
    EXPECT_EQ(garbage.rowsAsked, 0);

    KitRowTarget incomplete;  // no callbacks
    HISSRC source = _is6_OpenMemorySource(file.data(), UINT(file.size()));
    // The source holds a valid file here, so the parameter error can only come from the empty
    // target.
    EXPECT_FALSE(_is6_ReadJPGRows(source, &incomplete, nullptr, nullptr));
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
    _is6_CloseSource(source);
}

}  // namespace kit_jpeg_rows_test
