// Bevels: the kinds table, height shading, the ball, extrusions, backlight
// and line wash on small pictures.

#include "objects/BevelKinds.h"
#include "objects/BevelShading.h"
#include "objects/DrawObject.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Random.h"
#include "platform/framework/VectorClones.h"
#include "tests/objects/BevelFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace bevel_test {
std::vector<BYTE> GreyImage(int w, int h, BYTE grey)
{
    std::vector<BYTE> image(size_t(w) * h * 4, grey);
    for (size_t i = 3; i < image.size(); i += 4) image[i] = 255;
    return image;
}

// Blue of pixel (x, y from the top) of a bottom-up image.
int BlueAt(const std::vector<BYTE>& image, int w, int h, int x, int y) { return image[(size_t(h - 1 - y) * w + x) * 4]; }

uint64_t ImageAndMask(BevelPicture& p)
{
    return Digest(p.mask.data(), p.mask.size(), Digest(p.o.RenderedImage.GetBits(), p.o.RenderedImage.ByteCount()));
}

TEST(Bevel, KindsTableNamesEveryValueOnce)
{
    size_t count = 0;
    const CBevelKind* kinds = GetBevelKinds(&count);
    ASSERT_EQ(count, 24u);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(kinds[i].value, int(i));
    EXPECT_EQ(CString(kinds[SMOOTH_WARP].name).ToUtf8(), "SMOOTH+WARP");
    EXPECT_EQ(CString(kinds[BEVEL_BACKLIGHTBLURRR].name).ToUtf8(), "BEVEL_BACKLIGHTBLURRR");
    EXPECT_EQ(FindBevelKind(24), nullptr);
    EXPECT_EQ(FindBevelKind(-1), nullptr);
    EXPECT_EQ(FindBevelKind(BEVEL_OUTLINE)->profile, 6);
    EXPECT_EQ(FindBevelKind(FRAME)->profile, 5);
}

// Golden values: a flat area lit at 30 degrees comes out at 255 and stays;
// the slope rising to the right faces the light from 135 degrees.
TEST(Bevel, ShadeFromHeightRamps)
{
    const int w = 8, h = 6;
    struct Case {
        const char* name;
        int dx, dy;  // height = 10 × (dx·x + dy·y), rows from the top; negative: falling
        bool squared;
        int expected;
    } cases[] = {
        {"rising right", 1, 0, false, 100 + 33},  {"rising right squared", 1, 0, true, 100 + 81},
        {"falling right", -1, 0, false, 100 - 50}, {"falling right squared", -1, 0, true, 100 - 67},
        {"rising down", 0, 1, false, 100 + 33},   {"falling down", 0, -1, false, 100 - 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> plane(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[size_t(y) * w + x] = BYTE(10 * ((c.dx >= 0 ? x : w - 1 - x) * std::abs(c.dx) +
                                                      (c.dy >= 0 ? y : h - 1 - y) * std::abs(c.dy)));
        std::vector<BYTE> image = GreyImage(w, h, 100);
        ShadeFromHeight(image.data(), plane.data(), w, h, 135.0, 30.0, 255, 30, c.squared);
        // Every pixel, the outermost ones too: those wrap around the plane to
        // a steep opposite slope and only show the value by repeating their
        // inner neighbours.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(BlueAt(image, w, h, x, y), c.expected) << x << "," << y;
        EXPECT_EQ(image[3], 255);
    }
}

TEST(Bevel, ShadeFromHeightLeavesFlatPlaneAndClampsEdges)
{
    const int w = 8, h = 6;
    std::vector<BYTE> plane(size_t(w) * h, 77);
    std::vector<BYTE> image = GreyImage(w, h, 100);
    image[0] = 1;  // a colour the border repeat must not spread: nothing changes on a flat plane
    const std::vector<BYTE> before = image;
    ShadeFromHeight(image.data(), plane.data(), w, h, 135.0, 30.0, 255, 75, false);
    image[0] = 1;
    EXPECT_EQ(image, before);
    // A step: the bright side saturates at 255 and the dark side at 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plane[size_t(y) * w + x] = x >= w / 2 ? 255 : 0;
    image = GreyImage(w, h, 100);
    ShadeFromHeight(image.data(), plane.data(), w, h, 135.0, 30.0, 255, 1000, false);
    EXPECT_EQ(BlueAt(image, w, h, w / 2 - 1, 2), 255);
    EXPECT_EQ(BlueAt(image, w, h, w / 2, 2), 255);
    EXPECT_EQ(BlueAt(image, w, h, 1, 2), 100);
}

TEST(Bevel, KindsThatActElsewhereChangeNothing)
{
    for (int kind : {int(NOBEVEL), int(BEVEL_FEATHER), int(BEVEL_TWIRL), 24, -3, 99, 105}) {
        BevelPicture p(24, 16, true, RGB(40, 80, 120));
        p.o.BevelType = kind;
        const uint64_t before = ImageAndMask(p);
        p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
        EXPECT_EQ(ImageAndMask(p), before) << kind;
    }
}

// Every kind on a disc large enough for several bands: the same pixels at 1
// and 8 threads. On the 24 × 16 disc: the pixels this build was checked with
// (digests of image and mask), so that any change of a kind shows.
TEST(Bevel, EveryKindIsTheSameAtOneAndEightThreads)
{
    auto run = [](int kind, int w, int h) {
        VsSrand(1);  // RANDNOISE draws from the calling thread's numbers
        BevelPicture p(w, h, true, RGB(40, 80, 120));
        p.Pattern();
        p.o.BevelType = kind;
        p.o.BevelWidth = 6;
        p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
        return ImageAndMask(p);
    };
    // Index: the kind; 9 and 23 do nothing, 7 shapes with a profile that keeps the mean.
    const uint64_t golden[24] = {
        0,
        0xb7072d42b04013cull, 0x7c67492b1b09006ull, 0x941e18fb83837b02ull,
        0x9611976792c99abeull, 0x69fc543bbfd7bbd0ull, 0x122f0774a437afadull,
        0xb7072d42b04013cull, 0x29b056ef031a5092ull, 0x261e27d5235be615ull,
        0x5ba52ff0ace1ab72ull, 0x683e59b5438abc00ull, 0x2f369a3597a7b065ull,
        0xca9050ae53a40f31ull, 0xc35052f3ea3edf44ull, 0x90ed75ac3d86d81ull,
        0xb9066fbd3efbf1caull, 0x4c518b5385ea0560ull, 0xffe36044013d4aedull,
        0x623bdd4a22b5f5dfull, 0xce2cf03d2d4ab464ull, 0xd8a3fbb3cd6af75eull,
        0x61a1728c4443736ull, 0x261e27d5235be615ull,
    };
    for (int kind = 1; kind <= 23; ++kind) {
        uint64_t digests[2] = {};
        WithThreads(1, [&] { digests[0] = run(kind, 300, 200); });
        WithThreads(8, [&] { digests[1] = run(kind, 300, 200); });
        EXPECT_EQ(digests[0], digests[1]) << kind;
        EXPECT_EQ(run(kind, 24, 16), golden[kind]) << kind;
    }
}

// The extrusions and backlights at the widths users pick on a disc large
// enough for several bands, at one thread and at eight, and on the baseline
// path: the bytes this build was checked with (digests of image and mask).
TEST(Bevel, WideExtrusionsAndBacklightsArePinned)
{
    const struct {
        int kind, width;
        uint64_t digest;
    } cases[] = {
        {BEVEL_EXTRUDE, 60, 1915092764306352336ull},         {BEVEL_EXTRUDEBAR, 60, 12734358358116340544ull},
        {BEVEL_BACKLIGHT, 60, 7240962653164730787ull},       {BEVEL_BACKLIGHTZOOM, 60, 7128795617838341667ull},
        {BEVEL_BACKLIGHTOUTLN, 60, 3892930791665746676ull},  {BEVEL_BACKLIGHTBLURRR, 60, 13631388021363197742ull},
        {BEVEL_BACKLIGHTOUTLN, 8, 1310370498821784294ull},   {BEVEL_BACKLIGHTZOOM, 8, 6721479785564624784ull},
    };
    for (const auto& c : cases)
        for (int threads : {1, 8, -1}) {
            uint64_t digest = 0;
            vsvector::g_forceBaseline = threads < 0;
            WithThreads(std::abs(threads), [&] {
                BevelPicture p(320, 200, true, RGB(40, 80, 120));
                p.Pattern();
                p.o.BevelType = c.kind;
                p.o.BevelWidth = c.width;
                p.o.BevelAngle = 30;
                p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
                digest = ImageAndMask(p);
            });
            vsvector::g_forceBaseline = false;
            EXPECT_EQ(digest, c.digest) << c.kind << " width " << c.width << " threads " << threads;
        }
}

TEST(Bevel, SmoothShadesTheEdgesAndKeepsTheFlatMiddle)
{
    BevelPicture p(24, 16, false, RGB(100, 100, 100));
    p.o.BevelType = SMOOTH;
    p.o.BevelWidth = 2;  // radius 0: no blur, the sharp edge is shaded
    const std::vector<BYTE> sharp = p.mask;
    p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
    EXPECT_EQ(p.mask, sharp);
    EXPECT_EQ(p.Pixel(12, 8)[0], 100);   // inside, flat
    EXPECT_EQ(p.Pixel(1, 8)[0], 100);    // outside, flat
    EXPECT_NE(p.Pixel(4, 8)[0], 100);    // the left edge
    EXPECT_NE(p.Pixel(19, 8)[0], 100);   // the right edge
    EXPECT_GT(p.Pixel(4, 8)[0] + 0, p.Pixel(19, 8)[0] + 0);  // lit from the upper left

    BevelPicture q(24, 16, false, RGB(100, 100, 100));
    q.o.BevelType = SMOOTH;
    q.o.BevelWidth = 6;
    q.o.ApplyBevel(q.mask.data(), q.o.RenderedImage);
    EXPECT_NE(q.mask, sharp);  // blurred and left so for the later stages
}

TEST(Bevel, BumpKeepsOnlyTheReliefAndCutsTheDropImage)
{
    struct Case {
        int dropType;
        int dropOffset;
        int cutX, cutY;  // where the object's centre lands in the drop image (bottom-up rows)
    } cases[] = {
        {EFF_NORMALDROP, 3, 12 + 2 - 2, 8 + 2 + 2},  // 45 degrees, offset 3: dx = dy = 2
        {EFF_INSETCUTOUT, 3, 12 + 2, 8 + 2},          // no offset
        {EFF_SUNSHADOW, 3, 12 + 2 - 2, 8 + 2 + 2 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropType);
        BevelPicture p(24, 16, false, RGB(128, 128, 128));
        p.o.BevelType = BEVEL_BUMP;
        p.o.BevelWidth = 2;
        p.o.DropType = c.dropType;
        p.o.DropOffset = c.dropOffset;
        p.o.DropAngle = 45;
        p.o.DropImageMargin = 2;
        p.o.DropImage.Create(28, 30);
        p.o.DropImage.FillOpaque(RGB(0, 0, 0));
        p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
        EXPECT_EQ(p.Pixel(12, 8)[3], 0);  // flat grey: no relief
        EXPECT_EQ(p.Pixel(1, 8)[3], 0);   // outside stays clear
        int visible = 0;
        for (int x = 0; x < p.w; ++x) visible += p.Pixel(x, 8)[3] > 0;
        EXPECT_GT(visible, 0);  // the shaded edges stay
        const BYTE* drop = p.o.DropImage.GetBits();
        const int dw = p.o.DropImage.GetWidth();
        // The object's middle (bottom-up row 8) was opaque: cut to 0 there.
        EXPECT_EQ(drop[(size_t(c.cutY) * dw + c.cutX) * 4 + 3], 0);
        EXPECT_EQ(drop[(size_t(c.cutY) * dw + 1) * 4 + 3], 255);
    }
}

TEST(Bevel, BallShadeSpecularTerm)
{
    CDrawObject o;
    o.LightDirection[0] = 0;
    o.LightDirection[1] = 0;
    o.LightDirection[2] = 1;
    o.BevelIntensity = 100;  // I = 255
    // Normal (0.6, 0, 0.8): d = 0.8, r0 = 2·0.8·0.8 − 1 = 0.28.
    o.BevelWidth = 30;  // e = 0: r = r0
    EXPECT_EQ(o.BallShade(0.6, 0, 0.8) & 0xFF, DWORD(std::trunc(255 * 0.28 + 128 * 0.8)));
    o.BevelWidth = 0;  // e = 35: r0 to the 36th falls below 0.01 and is cut
    EXPECT_EQ(o.BallShade(0.6, 0, 0.8) & 0xFF, DWORD(std::trunc(128 * 0.8)));
    // Straight on: r0 = 1 stays 1 however many steps; all three bytes alike.
    EXPECT_EQ(o.BallShade(0, 0, 1), 0xFFFFFFu & (255u | 255u << 8 | 255u << 16));
    o.BevelIntensity = 20;  // I = 51
    EXPECT_EQ(o.BallShade(0, 0, 1) & 0xFF, DWORD(51 + 128));
    o.BevelWidth = -2000000000;  // a width from a damaged file ends
    EXPECT_EQ(o.BallShade(0, 0, 1) & 0xFF, DWORD(51 + 128));
}

TEST(Bevel, BallMaskAndBall)
{
    CDrawObject o;
    std::vector<BYTE> mask(64 * 48);
    o.BallMask(mask.data(), 64, 48);
    // The top of the hemisphere, softened by the final blur of radius 1.
    const BYTE top = mask[size_t(24) * 64 + 32];
    EXPECT_GE(top, 250);
    EXPECT_EQ(top, *std::max_element(mask.begin(), mask.end()));
    EXPECT_EQ(mask[0], 0);
    EXPECT_LT(mask[size_t(24) * 64 + 10], mask[size_t(24) * 64 + 20]);
    // Too small for the inset: a denominator of 0 gives an empty mask.
    std::vector<BYTE> tiny(20 * 20, 9);
    o.BallMask(tiny.data(), 20, 20);
    for (BYTE v : tiny) ASSERT_EQ(v, 0);

    BevelPicture p(24, 16, true, RGB(128, 128, 128));
    p.o.BevelType = BEVEL_3DBALL;
    p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
    EXPECT_GT(p.Pixel(8, 5)[0], p.Pixel(16, 11)[0]);  // lit from the upper left
}

TEST(Bevel, ExtrudeOfNoLengthMakesTheObjectVanish)
{
    for (int scaleZero = 0; scaleZero < 2; ++scaleZero) {
        BevelPicture p(24, 16, true, RGB(40, 80, 120));
        p.o.BevelType = BEVEL_EXTRUDE;
        p.o.BevelWidth = scaleZero ? 8 : 0;
        p.o.RenderScale = scaleZero ? 0 : 1;
        p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) ASSERT_EQ(p.Pixel(x, y)[3], 0);
    }
}

TEST(Bevel, ExtrudeAlphaComesFromTheStampsAndTheTransparency)
{
    BevelPicture p(24, 16, true, RGB(40, 80, 120));
    p.o.BevelType = BEVEL_EXTRUDE;
    p.o.BevelWidth = 4;
    p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
    EXPECT_EQ(p.Pixel(12, 8)[3], 255);  // covered by the stamps
    EXPECT_EQ(p.Pixel(0, 0)[3], 0);
    EXPECT_EQ(p.Pixel(23, 15)[3], 0);

    BevelPicture q(24, 16, true, RGB(40, 80, 120));
    q.o.BevelType = BEVEL_EXTRUDE;
    q.o.BevelWidth = 4;
    q.o.TransparencyValue = 128;
    q.o.TTLayerTransp = 1;
    q.o.TranspType = _T("Flat.tmb");
    q.o.ApplyBevel(q.mask.data(), q.o.RenderedImage);
    EXPECT_EQ(q.Pixel(12, 8)[3], 127);  // the flat profile over the stamped alpha
    EXPECT_EQ(q.Pixel(0, 0)[3], 0);
}

TEST(Bevel, BacklightOfNoWidthKeepsThePicture)
{
    for (int kind : {int(BEVEL_BACKLIGHT), int(BEVEL_BACKLIGHTBLURRR)}) {
        BevelPicture p(24, 16, true, RGB(40, 80, 120));
        p.o.BevelType = kind;
        p.o.BevelWidth = 0;
        const std::vector<BYTE> mask = p.mask;
        std::vector<BYTE> before(p.o.RenderedImage.GetBits(), p.o.RenderedImage.GetBits() + p.o.RenderedImage.ByteCount());
        p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
        EXPECT_EQ(p.mask, mask) << kind;
        EXPECT_EQ(0, std::memcmp(before.data(), p.o.RenderedImage.GetBits(), before.size())) << kind;
    }
    // With a width the rays spread coverage outwards from the shrunken object.
    BevelPicture p(24, 16, true, RGB(40, 80, 120));
    p.o.BevelType = BEVEL_BACKLIGHT;
    p.o.BevelWidth = 6;
    p.o.BevelIntensity = 100;
    p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
    // The disc shrunk to 18 × 10 sits at the upper left; its middle stays opaque.
    EXPECT_EQ(p.Pixel(9, 5)[3], 255);
    EXPECT_EQ(p.Mask(9, 5), 255);
    EXPECT_EQ(p.Pixel(23, 15)[3], 0);
}

TEST(Bevel, LineWashRampsAcrossTheObject)
{
    BevelPicture p(24, 16, false, RGB(100, 100, 100));
    p.o.BevelType = BEVEL_LINEWASH;
    p.o.BevelAngle = 0;  // c = 1, s = 0: t = x, D = W
    p.o.BevelWidth = 6;
    p.o.BevelIntensity = 100;
    p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
    for (int x : {0, 5, 12, 23}) {
        const int d = int(std::trunc((float(x) / 24 * 255 - 127) * 6 / 6.0));
        EXPECT_EQ(p.Pixel(x, 3)[0], std::clamp(100 + d, 0, 255)) << x;
    }
    EXPECT_EQ(p.Pixel(0, 3)[3], 0);  // alpha stays
}

TEST(Bevel, TheRenderRunsTheBevelStage)
{
    auto render = [](int kind) {
        CDrawObject o;
        o.Type = OBJ_BEZIER;
        o.Bezier.MakeRectangle();
        o.Box.Set(0, 0, 40, 30, 4);
        o.FillColor = RGB(100, 100, 100);
        o.BevelType = kind;
        o.SetSize(o.GetOuterWidth(), o.GetOuterHeight());
        return Digest(o.RenderedImage.GetBits(), o.RenderedImage.ByteCount());
    };
    EXPECT_NE(render(SMOOTH), render(NOBEVEL));
}

// A width read from a damaged file either works out or is refused as too
// large by the blur (the framework's out-of-memory exception); it never
// hangs or touches memory it should not.
TEST(Bevel, WidthsFromADamagedFileEnd)
{
    for (int kind = 1; kind <= 23; ++kind)
        for (int width : {2000000000, -2000000000}) {
            BevelPicture p(24, 16, true, RGB(40, 80, 120));
            p.o.BevelType = kind;
            p.o.BevelWidth = width;
            try {
                p.o.ApplyBevel(p.mask.data(), p.o.RenderedImage);
            } catch (CException* e) {
                EXPECT_NE(dynamic_cast<CMemoryException*>(e), nullptr) << kind;
                e->Delete();
            }
        }
}

}  // namespace bevel_test
