// A small file claiming a huge picture is refused before its pixels are
// allocated: the format's error, and almost nothing committed on the way.

#include "KitTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace kit_claimed_size_test {

using namespace kittest;

constexpr UINT kClaimed = 20000;

// Peak resident memory of this process in KiB, after the peak was reset to
// what is resident now.
long ResidentKiB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, n) == 0) value = std::atol(line + n);
    }
    std::fclose(status);
    return value;
}

// How much the resident memory rose at its highest while `work` ran, in MiB.
long PeakGrowthMiB(const std::function<void()>& work)
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "5", 1), 1);  // resets the high-water mark
    ::close(fd);
    const long before = ResidentKiB("VmRSS:");
    work();
    return (ResidentKiB("VmHWM:") - before) / 1024;
}

size_t Find(const Bytes& b, std::initializer_list<BYTE> pattern)
{
    const auto at = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, b.end());
    return size_t(at - b.begin());
}

// Sets a SHORT or LONG tag of the first directory of a little-endian TIFF.
void PutTiffTag(Bytes& b, WORD tag, uint32_t value)
{
    const size_t ifd = size_t(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
    const UINT count = b[ifd] | b[ifd + 1] << 8;
    for (UINT i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if ((b[entry] | b[entry + 1] << 8) != tag) continue;
        PutLE(b, entry + 8, value, (b[entry + 2] | b[entry + 3] << 8) == 3 ? 2 : 4);
        return;
    }
    ADD_FAILURE() << "no tag " << tag;
}

Bytes ClaimingHugeSize(const SampleFile& s)
{
    Bytes b = s.Make();
    switch (s.guess) {
    case IS6_FILETYPE_BMP:
        PutLE(b, 18, kClaimed, 4);
        PutLE(b, 22, kClaimed, 4);
        break;
    case IS6_FILETYPE_GIF:
        PutLE(b, 6, kClaimed, 2);
        PutLE(b, 8, kClaimed, 2);
        PutLE(b, 13 + 768 + 5, kClaimed, 2);
        PutLE(b, 13 + 768 + 7, kClaimed, 2);
        break;
    case IS6_FILETYPE_JPG: {
        const size_t frame = Find(b, {0xFF, 0xC0});
        PutBE(b, frame + 5, kClaimed, 2);
        PutBE(b, frame + 7, kClaimed, 2);
        break;
    }
    case IS6_FILETYPE_PNG:
        PutBE(b, 16, kClaimed, 4);
        PutBE(b, 20, kClaimed, 4);
        PutBE(b, 29, Crc32(b.data() + 12, 17), 4);
        break;
    case IS6_FILETYPE_PCX:
        PutLE(b, 8, kClaimed - 1, 2);
        PutLE(b, 10, kClaimed - 1, 2);
        PutLE(b, 66, kClaimed, 2);
        break;
    case IS6_FILETYPE_TIFF:
        PutTiffTag(b, 256, kClaimed);
        PutTiffTag(b, 257, kClaimed);
        PutTiffTag(b, 278, kClaimed);
        break;
    case IS6_FILETYPE_PSD:
        PutBE(b, 14, kClaimed, 4);
        PutBE(b, 18, kClaimed, 4);
        break;
    case IS6_FILETYPE_WBMP:
        b = {0, 0, 0x81, 0x9C, 0x20, 0x81, 0x9C, 0x20};  // 20000 × 20000 and a few bytes of pixels
        b.resize(2000, 0xFF);
        break;
    case IS6_FILETYPE_TGA:
        PutLE(b, 12, kClaimed, 2);
        PutLE(b, 14, kClaimed, 2);
        break;
    }
    return b;
}

// Every format: the sample file with its size fields set to 20000 × 20000.
TEST(KitClaimedSizeTest, TinyFilesClaimingHugePicturesAnswerTheFormatsError)
{
    for (const SampleFile& s : SampleFiles()) {
        const Bytes hostile = ClaimingHugeSize(s);
        Decoded d;
        const long grown = PeakGrowthMiB([&] { d = ReadFromMemory(hostile, s.read, s.ReadBits()); });
        EXPECT_FALSE(d.ok()) << s.name;
        EXPECT_EQ(d.error, s.damageError) << s.name;
        EXPECT_LT(grown, 64) << s.name;
    }
}

// Run-length pictures: two kilobytes of the longest runs cover far less
// than the 20000 × 20000 the headers claim.
TEST(KitClaimedSizeTest, RunLengthFilesClaimingHugePicturesAreRefused)
{
    ByteBuilder bmp;
    bmp.Text("BM").U32LE(0).U32LE(0).U32LE(14 + 40 + 1024);
    bmp.U32LE(40).U32LE(kClaimed).U32LE(kClaimed).U16LE(1).U16LE(8).U32LE(BI_RLE8).U32LE(0);
    bmp.U32LE(2835).U32LE(2835).U32LE(256).U32LE(0).Zeros(1024);
    for (int i = 0; i < 1024; ++i) bmp.Raw({255, 7});

    ByteBuilder tga;
    tga.Raw({0, 0, 10}).Zeros(9).U16LE(kClaimed).U16LE(kClaimed).Raw({24, 0x20});
    for (int i = 0; i < 512; ++i) tga.Raw({0xFF, 1, 2, 3});

    struct Case {
        const char* name;
        Bytes bytes;
        UINT error;
        HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT);
    };
    for (const Case& c : {Case{"Rle8", bmp.bytes, IS_ERR_INVALIDBMP, _is6_ReadBMP},
                          Case{"TgaRuns", tga.bytes, IS_ERR_BADTGA, _is6_ReadTGA}}) {
        Decoded d;
        const long grown = PeakGrowthMiB([&] {
            d = ReadFromMemory(c.bytes, [&](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return c.read(s, w, h, 24, p, 0); }, 24);
        });
        EXPECT_EQ(d.error, c.error) << c.name;
        EXPECT_LT(grown, 64) << c.name;
    }
}

// The bound is what the best compression can reach, not a guess: pictures
// that compress very well still load.
TEST(KitClaimedSizeTest, WellCompressedLargePicturesStillLoad)
{
    const UINT w = 2000, h = 1500;
    const Bytes blank(size_t(w) * h * 3, 200);
    const Bytes indices(size_t(w) * h, 1);
    struct Case {
        const char* name;
        Bytes file;
        Reader read;
        UINT bits;
    };
    const std::vector<Case> cases = {
        {"Png", WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, blank.data(), w, h, w * 3, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0); }),
         [](HISSRC s, UINT* cw, UINT* ch, RGBQUAD* p) { return _is6_ReadPNG(s, cw, ch, 24, p, 0); }, 24},
        {"Jpeg", WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, blank.data(), w, h, 24, w * 3, 75, nullptr, FALSE); }),
         [](HISSRC s, UINT* cw, UINT* ch, RGBQUAD*) { return _is6_ReadJPG(s, cw, ch, 24, 0); }, 24},
        {"Gif", WriteToMemory([&](HISDEST d) { return _is6_WriteGIF(d, indices.data(), w, h, w, 0, -1, 8, SamplePalette().data(), 0); }),
         [](HISSRC s, UINT* cw, UINT* ch, RGBQUAD* p) { UINT bits; return _is6_ReadGIF(s, cw, ch, &bits, p, 0); }, 8},
    };
    for (const Case& c : cases) {
        const Decoded d = ReadFromMemory(c.file, c.read, c.bits);
        EXPECT_TRUE(d.ok()) << c.name << " " << d.error;
        EXPECT_EQ(d.width, w) << c.name;
        EXPECT_LT(c.file.size() * 50, size_t(w) * h) << c.name << ": the case must compress well to mean anything";
    }
}

}  // namespace kit_claimed_size_test
