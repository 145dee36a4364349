// Photo CD image packs built here: the base resolutions load upright with
// their colours; damaged packs answer an error.

#include "KitTestSupport.h"

#include <cstring>

namespace kit_pcd_test {

using namespace kittest;

// A pack whose base (768 × 512) picture has luma 100 everywhere and a red
// chroma on its left half, grey on its right.
Bytes PhotoCdPack(BYTE attributes)
{
    const size_t baseAt = 96 * 2048, w = 768, h = 512;
    Bytes pack(baseAt + w * h * 3 / 2, 0);
    std::memcpy(&pack[2048], "PCD_IPI", 7);
    pack[0x0E02] = attributes;
    for (size_t pair = 0; pair < h / 2; ++pair) {
        BYTE* rows = &pack[baseAt + pair * w * 3];
        std::memset(rows, 100, 2 * w);
        std::memset(rows + 2 * w, 156, w / 2);
        for (size_t x = 0; x < w / 2; ++x) rows[2 * w + w / 2 + x] = x < w / 4 ? 180 : 137;
    }
    return pack;
}

Decoded ReadPcd(const Bytes& bytes, UINT resolution = 3)
{
    return ReadFromMemory(bytes, [resolution](HISSRC s, UINT* w, UINT* h, RGBQUAD*) {
        return _is6_ReadPCD(s, w, h, resolution, 0);
    }, 24);
}

std::vector<BYTE> Pixel(const Decoded& d, UINT x, UINT y)
{
    const BYTE* p = &d.pixels[(size_t(y) * d.width + x) * 3];
    return {p[0], p[1], p[2]};
}

TEST(KitPcdTest, TheBasePictureLoadsWithItsColoursAndUpright)
{
    const std::vector<BYTE> red = {214, 96, 136}, grey = {136, 136, 136};
    Decoded d = ReadPcd(PhotoCdPack(0));
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.width, 768u);
    EXPECT_EQ(d.height, 512u);
    EXPECT_EQ(Pixel(d, 0, 0), red);
    EXPECT_EQ(Pixel(d, 383, 511), red);
    EXPECT_EQ(Pixel(d, 384, 0), grey);

    // A quarter turn anticlockwise: the stored left half ends at the bottom.
    d = ReadPcd(PhotoCdPack(1));
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.width, 512u);
    EXPECT_EQ(d.height, 768u);
    EXPECT_EQ(Pixel(d, 0, 767), red);
    EXPECT_EQ(Pixel(d, 0, 0), grey);

    const Bytes pack = PhotoCdPack(0);
    HISSRC source = _is6_OpenMemorySource(pack.data(), 4096);
    EXPECT_EQ(_is6_GuessFileType(source, nullptr), UINT(IS6_FILETYPE_PCD));
    _is6_CloseSource(source);
}

TEST(KitPcdTest, DamagedPacksAndHigherResolutionsAnswerErrors)
{
    Bytes pack = PhotoCdPack(0);
    const Bytes cut(pack.begin(), pack.end() - 1000);
    EXPECT_EQ(ReadPcd(cut).error, UINT(IS_ERR_FILEREAD));
    pack[2048] = 'X';
    EXPECT_EQ(ReadPcd(pack).error, UINT(IS_ERR_FILEREAD));
    EXPECT_EQ(ReadPcd(PhotoCdPack(0), 4).error, UINT(IS_ERR_UNSUPPORTED));
    EXPECT_EQ(ReadPcd(PhotoCdPack(0), 0).error, UINT(IS_ERR_BADPARAM));
}

}  // namespace kit_pcd_test
