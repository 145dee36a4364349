// The bitmap placed through its placement transform: identity, a quarter
// turn, scale and pan, the depth tilt, the fading edge, both modes and
// settings no file should hold.

#include "objects/DrawObject.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace bitmap_layer_test {
// A picture of w × h whose pixel (x, storage row y) is B = 10·x, G = 10·y, R = 7, A = 255 − x − y.
void Pattern(CDIBSection& image, int w, int h)
{
    FillPattern(image, w, h, 10, [](int x, int y) { return 255 - x - y; });
}

const BYTE* At(const CDIBSection& image, int x, int y)
{
    return image.GetBits() + (size_t(y) * image.GetWidth() + x) * 4;
}

// A transformed bitmap object of w × h whose picture is the pattern, and
// whose rendered image is the destination.
struct Placed {
    Placed(int w, int h) : mask(size_t(w) * h, 77)
    {
        o.Type = OBJ_BITMAPC;
        o.BitmapTransformOn = 1;
        Pattern(o.Bitmap, w, h);
        o.RenderedImage.Create(w, h);
        o.RenderedImage.FillOpaque(RGB(1, 2, 3));
    }
    void Map(int replace = 1) { o.MapBitmapLayer(mask.data(), o.RenderedImage, replace, nullptr); }
    // Alpha of the destination's pixels, rows from the bottom.
    std::vector<int> AlphaRow(int y) const
    {
        std::vector<int> row;
        for (int x = 0; x < o.RenderedImage.GetWidth(); ++x) row.push_back(At(o.RenderedImage, x, y)[3]);
        return row;
    }
    std::vector<int> AlphaColumn(int x) const
    {
        std::vector<int> column;
        for (int y = 0; y < o.RenderedImage.GetHeight(); ++y) column.push_back(At(o.RenderedImage, x, y)[3]);
        return column;
    }

    CDrawObject o;
    std::vector<BYTE> mask;
};

TEST(BitmapLayer, TheIdentityPlacementCopiesThePictureAndItsAlpha)
{
    Placed p(6, 4);
    EXPECT_FALSE(p.o.HasPlacementTransform());
    p.Map();
    EXPECT_EQ(std::memcmp(p.o.RenderedImage.GetBits(), p.o.Bitmap.GetBits(), 6 * 4 * 4), 0);
    for (int y = 0; y < 4; ++y)  // the mask runs top first
        for (int x = 0; x < 6; ++x) EXPECT_EQ(p.mask[size_t(3 - y) * 6 + x], 255 - x - y) << x << "," << y;
}

TEST(BitmapLayer, AQuarterTurnOfASmallPicture)
{
    // First angle 90, second angle 270 (a2 = 90): pixel (x, y) shows the
    // picture's (y, 4 - x), a turn about the centre of a 5 × 5 picture.
    Placed p(5, 5);
    p.o.BitmapRotX = 90;
    p.o.BitmapRotY = 270;
    p.Map();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE* got = At(p.o.RenderedImage, x, y);
            const BYTE* want = At(p.o.Bitmap, y, 4 - x);
            EXPECT_EQ(std::vector<BYTE>(got, got + 4), std::vector<BYTE>(want, want + 4)) << x << "," << y;
            EXPECT_EQ(p.mask[size_t(4 - y) * 5 + x], want[3]);
        }
}

TEST(BitmapLayer, ScaleAndPanPlaceThePictureAboutTheCentre)
{
    // An opaque 8 × 8 picture: in replace mode the destination pixels that
    // fall on it keep alpha 255 and the others lose it. The bits below name
    // the columns and rows (from the bottom) that fall on it.
    struct Case {
        const char* name;
        double sx, sy, panX, panY;
        unsigned columns, rows;
    } const cases[] = {
        {"both enlarged: pre-enlarged and centred", 2, 2, 0, 0, 0xFF, 0xFF},
        {"both halved: positions divided about the centre", 0.5, 0.5, 0, 0, 0x3C, 0x3C},
        {"wider and flatter: positions divided", 2, 0.5, 0, 0, 0xFF, 0x3C},
        {"panned a quarter right and down", 1, 1, 0.25, 0.25, 0xFC, 0x3F},
        {"negative factors count by their size", -1, -1, 0, 0, 0xFF, 0xFF},
        {"zero factors act as 0.001", 0, 0, 0, 0, 0x08, 0x08},
    };
    for (const Case& c : cases) {
        Placed p(8, 8);
        p.o.Bitmap.FillAlpha(255);
        p.o.BitmapWidthScale = c.sx;
        p.o.BitmapHeightScale = c.sy;
        p.o.BitmapOffsetX = c.panX;
        p.o.BitmapOffsetY = c.panY;
        p.Map();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool on = (c.columns >> x & 1) && (c.rows >> y & 1);
                EXPECT_EQ(At(p.o.RenderedImage, x, y)[3], on ? 255 : 0) << c.name << " at " << x << "," << y;
            }
    }

    Placed panned(8, 8);
    panned.o.BitmapOffsetX = panned.o.BitmapOffsetY = 0.25;
    panned.Map();
    EXPECT_EQ(At(panned.o.RenderedImage, 2, 0)[0], 0);   // picture column 0 ...
    EXPECT_EQ(At(panned.o.RenderedImage, 2, 0)[1], 20);  // ... row 2

    Placed zero(8, 8);
    zero.o.BitmapWidthScale = 0;
    zero.Map();
    EXPECT_EQ(zero.o.BitmapWidthScale, 0.001) << "the factor used is stored";
    EXPECT_EQ(zero.o.BitmapHeightScale, 1.0);
}

TEST(BitmapLayer, ThePicturesEdgeFadesOverOnePixel)
{
    // Width factor 0.95 on ten columns: column 9 reads the picture at 9.47,
    // past its last column, so it shows that column's colour with the alpha
    // weighted by what is left of the pixel.
    Placed p(10, 1);
    p.o.Bitmap.FillAlpha(200);
    p.o.BitmapWidthScale = p.o.BitmapHeightScale = 0.95;
    p.Map();
    const double u = 9 / 0.95;
    const BYTE* edge = At(p.o.RenderedImage, 9, 0);
    EXPECT_EQ(edge[0], 90);
    EXPECT_EQ(edge[3], int(200 * (1 - (u - 9)) + 0.5));
    EXPECT_EQ(At(p.o.RenderedImage, 8, 0)[3], 200) << "inside, both taps count";
}

TEST(BitmapLayer, TheDepthTiltNarrowsOneEndOfThePicture)
{
    // Depth 0.5 on an opaque 20 × 20 picture: the rows of the far end fall
    // on fewer columns. Tilt direction 180 puts the far end at the bottom,
    // direction 0 at the top.
    auto widthOfRow = [](int direction, int y) {
        Placed p(20, 20);
        p.o.Bitmap.FillAlpha(255);
        p.o.BitmapDepth = 0.5;
        p.o.BitmapRotZ = direction;
        p.Map();
        int covered = 0;
        for (int a : p.AlphaRow(y)) covered += a > 0;
        return covered;
    };
    EXPECT_LT(widthOfRow(180, 5), widthOfRow(180, 15));
    EXPECT_GT(widthOfRow(0, 5), widthOfRow(0, 15));
    EXPECT_EQ(widthOfRow(180, 5), widthOfRow(0, 15)) << "the two directions mirror each other";
}

TEST(BitmapLayer, BlendModeMixesColoursAndKeepsAlphaAndMask)
{
    // Identity placement over a fill of (1, 2, 3): the colour moves toward
    // the picture by its alpha; alpha and mask stay, the alpha output gets
    // the picture's alpha.
    CDrawObject o;
    Pattern(o.Bitmap, 4, 2);
    o.RenderedImage.Create(4, 2);
    o.RenderedImage.FillColor(RGB(3, 2, 1));
    o.RenderedImage.FillAlpha(9);
    std::vector<BYTE> mask(8, 77), alpha(8, 0);
    o.MapBitmapLayer(mask.data(), o.RenderedImage, 0, alpha.data());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const double a = (255 - x - y) / 255.0;
            const BYTE* got = At(o.RenderedImage, x, y);
            EXPECT_EQ(got[0], int(10 * x * a + 1 * (1 - a) + 0.5)) << x << "," << y;
            EXPECT_EQ(got[1], int(10 * y * a + 2 * (1 - a) + 0.5)) << x << "," << y;
            EXPECT_EQ(got[3], 9);
            EXPECT_EQ(alpha[size_t(y) * 4 + x], 255 - x - y) << "the alpha output runs bottom first";
        }
    EXPECT_EQ(mask, std::vector<BYTE>(8, 77));
}

TEST(BitmapLayer, CasesThatDrawNothing)
{
    auto unchanged = [](CDrawObject& o, CDIBSection& destination, BYTE* mask) {
        std::vector<BYTE> before(destination.GetBits(), destination.GetBits() + destination.ByteCount());
        o.MapBitmapLayer(mask, destination, 1, nullptr);
        return std::vector<BYTE>(destination.GetBits(), destination.GetBits() + destination.ByteCount()) == before;
    };
    std::vector<BYTE> mask(16, 1);

    CDrawObject plainBitmap;  // a bitmap object without the placement switch
    plainBitmap.Type = OBJ_BITMAPC;
    Pattern(plainBitmap.Bitmap, 4, 4);
    plainBitmap.RenderedImage.Create(4, 4);
    EXPECT_TRUE(unchanged(plainBitmap, plainBitmap.RenderedImage, mask.data()));
    CDrawObject package;
    package.Type = OBJ_BITMAPC;
    Pattern(package.Bitmap, 4, 4);
    package.RenderedImage.Create(4, 4);
    package.SetPackageData(reinterpret_cast<const BYTE*>("pk"), 2);
    EXPECT_FALSE(unchanged(package, package.RenderedImage, nullptr)) << "a package object maps";

    CDrawObject empty;  // no picture
    empty.RenderedImage.Create(4, 4);
    EXPECT_TRUE(unchanged(empty, empty.RenderedImage, mask.data()));

    CDrawObject other;  // a mask with a destination of another size
    Pattern(other.Bitmap, 4, 4);
    other.RenderedImage.Create(4, 4);
    CDIBSection wider;
    wider.Create(5, 4);
    EXPECT_TRUE(unchanged(other, wider, mask.data()));
    EXPECT_FALSE(unchanged(other, wider, nullptr)) << "without a mask any size is drawn";
    EXPECT_EQ(mask, std::vector<BYTE>(16, 1));
}

TEST(BitmapLayer, SettingsNoFileShouldHoldDrawNoGarbage)
{
    // Factors, pans and angles at the ends of their types: every position is
    // either on the picture or left off it, without undefined arithmetic.
    const double huge = 1e300, inf = HUGE_VAL, nan = std::nan("");
    struct Case {
        double sx, sy, panX, panY, depth;
        int rotX, rotY, rotZ, angle;
    } const cases[] = {
        {huge, huge, 0, 0, 1, 0, 0, 0, 0},      {inf, inf, 0, 0, 1, 0, 0, 0, 0},
        {nan, nan, 0, 0, 1, 0, 0, 0, 0},        {-inf, 2, 0, 0, 1, 0, 0, 0, 0},
        {1e-300, 1e-300, 0, 0, 1, 0, 0, 0, 0},  {1, 1, huge, -huge, 1, 0, 0, 0, 0},
        {1, 1, nan, inf, 1, 0, 0, 0, 0},        {1, 1, 0, 0, 0, 0, 0, 180, 0},
        {1, 1, 0, 0, nan, 0, 0, 0, 0},          {1, 1, 0, 0, -huge, 0, 0, 90, 0},
        {1, 1, 0, 0, 1, INT_MIN, INT_MIN, INT_MIN, 0}, {1, 1, 0, 0, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {3000, 3000, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Placed p(6, 6);
        p.o.BitmapWidthScale = c.sx;
        p.o.BitmapHeightScale = c.sy;
        p.o.BitmapOffsetX = c.panX;
        p.o.BitmapOffsetY = c.panY;
        p.o.BitmapDepth = c.depth;
        p.o.BitmapRotX = c.rotX;
        p.o.BitmapRotY = c.rotY;
        p.o.BitmapRotZ = c.rotZ;
        p.o.BitmapAngle = c.angle;
        std::vector<BYTE> alpha(36, 1);
        p.o.MapBitmapLayer(p.mask.data(), p.o.RenderedImage, 1, alpha.data());
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(p.mask[size_t(i)], At(p.o.RenderedImage, i % 6, 5 - i / 6)[3]) << c.sx << " " << c.depth;
    }
}

TEST(BitmapLayer, AnObjectWithAPictureShowsItOverItsFill)
{
    // A Bézier rectangle with a blue fill and a half-transparent red picture:
    // the render mixes the two and takes its alpha from the outline's mask.
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 30, 20, 2);
    o->FillColor = RGB(0, 0, 255);
    o->Bitmap.Create(6, 4);
    o->Bitmap.FillColor(RGB(255, 0, 0));
    o->Bitmap.FillAlpha(128);
    StageSpy spy;
    o->Render();
    EXPECT_NE(spy.Joined().find("bitmap-layer"), std::string::npos);
    const int w = o->RenderedImage.GetWidth(), h = o->RenderedImage.GetHeight();
    const BYTE* centre = RenderedPixel(*o, w / 2, h / 2);
    const double a = 128 / 255.0;
    EXPECT_EQ(centre[2], int(255 * a + 0.5));
    EXPECT_EQ(centre[0], int(255 * (1 - a) + 0.5));
    EXPECT_EQ(centre[3], 255) << "the picture's alpha does not reach the object's";
}

}  // namespace bitmap_layer_test
