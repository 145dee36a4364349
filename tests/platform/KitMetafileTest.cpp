// Metafiles: what our writer makes reads back as the picture; records built
// here render to the expected pixels; damaged files answer the metafile error.

#include "KitTestSupport.h"

namespace kit_metafile_test {

using namespace kittest;

struct Rendered {
    Bytes rgb;
    UINT width = 0;
    UINT height = 0;
    UINT error = 0;

    std::vector<BYTE> At(UINT x, UINT y) const
    {
        const BYTE* p = &rgb[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

class KitMetafileTest : public ::testing::Test {
protected:
    ScratchFolder folder;

    Rendered Render(const Bytes& file, COLORREF background = RGB(255, 255, 255), UINT dpi = 100)
    {
        kittest::WriteFile(folder.Child("picture.mf"), file);
        Rendered r;
        HGLOBAL block = _is6_ReadMetafile(folder.ChildC("picture.mf"), &r.width, &r.height, dpi, dpi, background, 0);
        r.error = _is6_GetLastError();
        if (block) {
            const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
            r.rgb.assign(p, p + size_t(r.width) * r.height * 3);
            GlobalFree(block);
        }
        return r;
    }
};

const std::vector<BYTE> kWhite = {255, 255, 255}, kRed = {255, 0, 0}, kBlue = {0, 0, 255};

// An EMF at 100 pixels an inch of w × h pixels with a red filled rectangle
// from (10, 5) to (30, 15) without outline (which leaves the right and
// bottom edges out) and a blue triangle.
Bytes DrawingEmf(UINT w, UINT h)
{
    ByteBuilder b;
    b.U32LE(1).U32LE(108).U32LE(0).U32LE(0).U32LE(w - 1).U32LE(h - 1);
    b.U32LE(0).U32LE(0).U32LE(w * 254 / 10).U32LE(h * 254 / 10);
    b.U32LE(0x464D4520).U32LE(0x10000).U32LE(0).U32LE(0).U16LE(4).U16LE(0).U32LE(0).U32LE(0).U32LE(0);
    b.U32LE(1000).U32LE(1000).U32LE(254).U32LE(254).U32LE(0).U32LE(0).U32LE(0).U32LE(254000).U32LE(254000);
    b.U32LE(39).U32LE(24).U32LE(1).U32LE(0).U32LE(RGB(255, 0, 0)).U32LE(0);  // brush 1: solid red
    b.U32LE(37).U32LE(12).U32LE(1);                                         // select it
    b.U32LE(37).U32LE(12).U32LE(0x80000008u);                                // the stock null pen
    b.U32LE(43).U32LE(24).U32LE(10).U32LE(5).U32LE(30).U32LE(15);           // rectangle
    b.U32LE(39).U32LE(24).U32LE(2).U32LE(0).U32LE(RGB(0, 0, 255)).U32LE(0);
    b.U32LE(37).U32LE(12).U32LE(2);
    b.U32LE(86).U32LE(40).U32LE(0).U32LE(0).U32LE(0).U32LE(0).U32LE(3);     // polygon16
    b.U16LE(2).U16LE(2).U16LE(9).U16LE(2).U16LE(2).U16LE(18);
    b.U32LE(14).U32LE(20).U32LE(0).U32LE(16).U32LE(20);
    return b.bytes;
}

// The same red rectangle in a placeable WMF of 100 units an inch.
Bytes DrawingWmf(UINT w, UINT h)
{
    ByteBuilder b;
    const WORD placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, WORD(w), WORD(h), 100, 0, 0};
    WORD sum = 0;
    for (WORD v : placeable) b.U16LE(v), sum ^= v;
    b.U16LE(sum);
    b.U16LE(1).U16LE(9).U16LE(0x300).U32LE(0).U16LE(2).U32LE(0).U16LE(0);
    b.U32LE(7).U16LE(0x02FC).U16LE(0).U32LE(RGB(255, 0, 0)).U16LE(0);  // brush: slot 0
    b.U32LE(4).U16LE(0x012D).U16LE(0);
    b.U32LE(8).U16LE(0x02FA).U16LE(5).U16LE(0).U16LE(0).U32LE(0);      // null pen: slot 1
    b.U32LE(4).U16LE(0x012D).U16LE(1);
    b.U32LE(7).U16LE(0x041B).U16LE(15).U16LE(30).U16LE(5).U16LE(10);   // bottom, right, top, left
    b.U32LE(3).U16LE(0);
    return b.bytes;
}

TEST_F(KitMetafileTest, RecordsRenderToTheirPixels)
{
    for (const bool emf : {true, false}) {
        SCOPED_TRACE(emf ? "emf" : "wmf");
        const Rendered r = Render(emf ? DrawingEmf(40, 20) : DrawingWmf(40, 20));
        ASSERT_EQ(r.error, 0u);
        ASSERT_EQ(r.width, 40u);
        ASSERT_EQ(r.height, 20u);
        EXPECT_EQ(r.At(10, 5), kRed);
        EXPECT_EQ(r.At(28, 13), kRed);
        EXPECT_EQ(r.At(9, 5), kWhite);
        EXPECT_EQ(r.At(30, 10), kWhite);
        EXPECT_EQ(r.At(10, 15), kWhite);
        EXPECT_EQ(r.At(0, 0), kWhite);
        if (emf) {
            EXPECT_EQ(r.At(3, 4), kBlue);  // inside the triangle's corner
            EXPECT_EQ(r.At(38, 1), kWhite);
        }
    }
    // At 200 dots an inch everything doubles.
    const Rendered big = Render(DrawingEmf(40, 20), RGB(0, 0, 0), 200);
    ASSERT_EQ(big.width, 80u);
    EXPECT_EQ(big.At(20, 10), kRed);
    EXPECT_EQ(big.At(0, 0), (std::vector<BYTE>{0, 0, 0}));
}

// An EMF of 60 × 30 pixels with "HH" in black at (5, 5), 20 pixels high.
Bytes TextEmf()
{
    ByteBuilder b;
    b.U32LE(1).U32LE(108).U32LE(0).U32LE(0).U32LE(59).U32LE(29);
    b.U32LE(0).U32LE(0).U32LE(60 * 254 / 10).U32LE(30 * 254 / 10);
    b.U32LE(0x464D4520).U32LE(0x10000).U32LE(0).U32LE(0).U16LE(2).U16LE(0).U32LE(0).U32LE(0).U32LE(0);
    b.U32LE(1000).U32LE(1000).U32LE(254).U32LE(254).U32LE(0).U32LE(0).U32LE(0).U32LE(254000).U32LE(254000);
    b.U32LE(82).U32LE(104).U32LE(1).U32LE(uint32_t(-20)).U32LE(0).U32LE(0).U32LE(0).U32LE(700).U32LE(0).U32LE(0);
    const char16_t face[32] = u"Liberation Sans";
    for (char16_t c : face) b.U16LE(c);
    b.U32LE(37).U32LE(12).U32LE(1);
    b.U32LE(18).U32LE(12).U32LE(1);                      // transparent background
    b.U32LE(24).U32LE(12).U32LE(RGB(0, 0, 0));          // text colour
    b.U32LE(84).U32LE(88).U32LE(0).U32LE(0).U32LE(0).U32LE(0).U32LE(1).U32LE(0x3F800000).U32LE(0x3F800000);
    b.U32LE(5).U32LE(5).U32LE(2).U32LE(76).U32LE(0).U32LE(0).U32LE(0).U32LE(0).U32LE(0).U32LE(80);
    b.U16LE('H').U16LE('H').U32LE(14).U32LE(14);
    b.U32LE(14).U32LE(20).U32LE(0).U32LE(16).U32LE(20);
    return b.bytes;
}

TEST_F(KitMetafileTest, TextRecordsDrawTheirText)
{
    const Rendered r = Render(TextEmf());
    ASSERT_EQ(r.error, 0u);
    ASSERT_EQ(r.width, 60u);
    size_t inked = 0, stray = 0;
    for (UINT y = 0; y < r.height; ++y)
        for (UINT x = 0; x < r.width; ++x) {
            if (r.At(x, y) == kWhite) continue;
            (x >= 5 && x < 40 && y >= 5 && y < 26 ? inked : stray)++;
        }
    EXPECT_GT(inked, 40u);
    EXPECT_EQ(stray, 0u);
}

TEST_F(KitMetafileTest, AWrittenPictureReadsBackAsItWas)
{
    const UINT w = 37, h = 21;
    const Bytes pixels = TestPixels(w, h, 24);
    for (const UINT kind : {0u, 1u}) {
        SCOPED_TRACE(kind);
        const Bytes file = WriteToMemory([&](HISDEST d) { return _is6_WriteRGBToMetafile(d, pixels.data(), w, h, w * 3, kind, 0); });
        ASSERT_FALSE(file.empty());
        HISSRC source = _is6_OpenMemorySource(file.data(), UINT(file.size()));
        EXPECT_EQ(_is6_GuessFileType(source, nullptr), kind ? UINT(IS6_FILETYPE_EMF) : UINT(IS6_FILETYPE_WMF));
        _is6_CloseSource(source);
        const Rendered r = Render(file);
        ASSERT_EQ(r.error, 0u);
        ASSERT_EQ(r.width, w);
        ASSERT_EQ(r.height, h);
        EXPECT_EQ(r.rgb, pixels);
    }
}

TEST_F(KitMetafileTest, DamagedFilesAnswerTheMetafileError)
{
    const Bytes wmf = WriteToMemory([](HISDEST d) {
        static const Bytes pixels = TestPixels(8, 8, 24);
        return _is6_WriteRGBToMetafile(d, pixels.data(), 8, 8, 24, 0, 0);
    });
    std::vector<Bytes> damaged;
    for (const Bytes& whole : {DrawingEmf(40, 20), DrawingWmf(40, 20), wmf}) {
        for (const size_t keep : {size_t(30), whole.size() / 2, whole.size() - 4}) damaged.emplace_back(whole.begin(), whole.begin() + keep);
    }
    // A plain file that ends inside its header, after the fields read first.
    damaged.push_back(Bytes{0x02, 0x00, 0x09, 0x00, 0x00, 0x00, 0x0B, 0x6A, 0xD0, 0xC4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Bytes hugeRecord = DrawingEmf(40, 20);
    hugeRecord[108 + 4] = 0xF0;  // the brush record claims far more bytes than follow
    damaged.push_back(hugeRecord);
    Bytes badSlot = DrawingWmf(40, 20);
    badSlot[40 + 14 + 6] = 9;  // selects an object slot the header does not have
    damaged.push_back(badSlot);
    Bytes manyPoints = DrawingEmf(40, 20);
    manyPoints[108 + 24 + 12 + 12 + 24 + 24 + 12 + 24] = 0xFF;  // the polygon's point count
    damaged.push_back(manyPoints);
    for (size_t i = 0; i < damaged.size(); ++i) {
        const Rendered r = Render(damaged[i]);
        EXPECT_EQ(r.error, UINT(IS_ERR_BADWMF)) << i;
        EXPECT_TRUE(r.rgb.empty()) << i;
    }
    UINT w = 0, h = 0;
    EXPECT_EQ(_is6_ReadMetafile(folder.ChildC("missing.wmf"), &w, &h, 100, 100, 0, 0), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN));
}

}  // namespace kit_metafile_test
