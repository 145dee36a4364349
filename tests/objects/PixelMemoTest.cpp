// The render memo: frames of an animation reuse a mask or a fitted picture
// only while everything that made it is the same, and the memo stays within
// its bytes.

#include "objects/DrawObject.h"
#include "objects/PixelMemo.h"
#include "tests/objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace pixel_memo_test {

std::vector<BYTE> ImageBytes(const CDIBSection& image)
{
    const BYTE* bits = image.GetBits();
    return std::vector<BYTE>(bits, bits + size_t(image.GetWidth()) * image.GetHeight() * 4);
}

std::vector<BYTE> AnimatedRender(CDrawObject& o)
{
    CRenderMemoScope memo;
    o.Render();
    return ImageBytes(o.RenderedImage);
}

std::vector<BYTE> PlainRender(CDrawObject& o)
{
    o.Render();
    return ImageBytes(o.RenderedImage);
}

std::unique_ptr<CDrawObject> Picture(int w, int h, BYTE seed)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BITMAPC;
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = BYTE(i * 13 + seed);
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(0, 0, w, h, 0);
    o->SetSize(57, 41);
    return o;
}

TEST(PixelMemo, AShapeChangedInPlaceRendersItsNewOutline)
{
    auto shape = PlacedObject(OBJ_BEZIER, 0, 0, 70, 50, 2);
    shape->EdgeMode = 3;
    shape->FillColor = RGB(10, 200, 30);
    const std::vector<BYTE> before = AnimatedRender(*shape);
    shape->FillColor = RGB(200, 10, 30);
    const std::vector<BYTE> recoloured = AnimatedRender(*shape);
    EXPECT_EQ(recoloured, PlainRender(*shape));
    // A corner dragged inwards, the point itself changed.
    shape->Bezier.Points[0]->X += 0.2;
    const std::vector<BYTE> moved = AnimatedRender(*shape);
    EXPECT_NE(moved, recoloured);
    EXPECT_EQ(moved, PlainRender(*shape));
    EXPECT_NE(before, recoloured);
}

TEST(PixelMemo, APicturePaintedOverInPlaceRendersItsNewPixels)
{
    auto picture = Picture(40, 30, 0);
    const std::vector<BYTE> first = AnimatedRender(*picture);
    EXPECT_EQ(AnimatedRender(*picture), first);
    // One pixel of the bitmap painted over, at the same size.
    picture->Bitmap.GetBits()[4 * (12 * 40 + 17)] ^= 0x55;
    const std::vector<BYTE> painted = AnimatedRender(*picture);
    EXPECT_NE(painted, first);
    EXPECT_EQ(painted, PlainRender(*picture));
    // Another picture of the same size is no copy of the first.
    auto other = Picture(40, 30, 99);
    EXPECT_EQ(AnimatedRender(*other), PlainRender(*other));
}

TEST(PixelMemo, KeepsWithinItsBytesAndDropsTheLeastRecentlyUsed)
{
    CPixelMemo memo(1000);
    const std::vector<BYTE> pixels(200, 7);
    for (int k = 0; k < 5; ++k)
        memo.Store(CMemoKey("test").Add(k), pixels.data(), pixels.size());
    std::vector<BYTE> out(200);
    EXPECT_TRUE(memo.Find(CMemoKey("test").Add(0), out.data(), out.size()));
    memo.Store(CMemoKey("test").Add(5), pixels.data(), pixels.size());
    EXPECT_LE(memo.KeptBytes(), 1000u);
    EXPECT_TRUE(memo.Find(CMemoKey("test").Add(0), out.data(), out.size())) << "used last";
    EXPECT_FALSE(memo.Find(CMemoKey("test").Add(1), out.data(), out.size())) << "the least recently used";
    EXPECT_FALSE(memo.Find(CMemoKey("test").Add(5), out.data(), 100)) << "another size is another thing";
    // More than a quarter of the memo is never kept.
    const std::vector<BYTE> large(300, 1);
    memo.Store(CMemoKey("large"), large.data(), large.size());
    EXPECT_FALSE(memo.Find(CMemoKey("large"), out.data(), large.size()));
}

// Entries a little smaller than those they displace, as a scrub stores
// pictures a few pixels apart: each is found with its own bytes and size, and
// the memo still keeps within its bytes.
TEST(PixelMemo, EntriesThatTakeOverDroppedMemoryKeepTheirOwnBytes)
{
    CPixelMemo memo(1000);
    for (int k = 0; k < 5; ++k) {
        const std::vector<BYTE> pixels(200, BYTE(k));
        memo.Store(CMemoKey("wide").Add(k), pixels.data(), pixels.size());
    }
    for (int k = 0; k < 8; ++k) {
        std::vector<BYTE> pixels(190 - k);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = BYTE(i * 7 + k);
        memo.Store(CMemoKey("narrow").Add(k), pixels.data(), pixels.size());
        EXPECT_LE(memo.KeptBytes(), 1000u) << k;
        std::vector<BYTE> out(pixels.size());
        ASSERT_TRUE(memo.Find(CMemoKey("narrow").Add(k), out.data(), out.size())) << k;
        EXPECT_EQ(out, pixels) << k;
        std::vector<BYTE> wider(200);
        EXPECT_FALSE(memo.Find(CMemoKey("narrow").Add(k), wider.data(), wider.size())) << k;
    }
}

}  // namespace pixel_memo_test
