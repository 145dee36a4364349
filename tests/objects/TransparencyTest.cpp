// Transparency profiles and the transparency mask image on small pictures.

#include "library/TextureBankSource.h"
#include "objects/DrawObject.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"
#include "tests/common/ScratchFolder.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace transparency_test {
// Checks how a transparency profile changes a small picture in its two forms: the alpha form
// lowers opacity, the wash form lightens the colours and leaves alpha alone. Canvas sets up an
// opaque picture, a full mask and a gradient from left to right; a test adjusts the object, calls
// one pass and reads back both picture and mask. Profiles that name a picture file run in a
// fixture with a temporary program folder and a message box handler that counts instead of asking.
constexpr COLORREF kFill = RGB(10, 20, 30);

struct Canvas {
    explicit Canvas(int width, int height, const char16_t* profile, int strength = 255)
        : w(width), h(height), mask(size_t(width) * height, 255)
    {
        o.RenderedImage.Create(w, h);
        o.RenderedImage.FillOpaque(kFill);
        o.TranspType = profile;
        o.TransparencyValue = strength;
        // Set for the alpha form; the tests of ramp, burst and picture washes set it to 0 before
        // they call the wash.
        o.TTLayerTransp = 1;
        // Start and end are fractions of the picture size: from the left edge to the right edge at
        // half height.
        o.TranspStartX = 0;
        o.TranspStartY = 0.5;
        o.TranspEndX = 1;
        o.TranspEndY = 0.5;
        o.TranspMiddle = 0.5;
    }
    // x, y from the top.
    BYTE Alpha(int x, int y) const { return RenderedPixel(o, x, y)[3]; }
    // The blue channel of kFill starts at 30, the base for the wash results.
    BYTE Blue(int x, int y) const { return RenderedPixel(o, x, y)[0]; }
    BYTE Mask(int x, int y) const { return mask[size_t(y) * w + x]; }

    CDrawObject o;
    int w;
    int h;
    std::vector<BYTE> mask;
};

// Cuts off the fraction as a store into a byte does: 0.9 × 255 = 229.5 becomes 229.
int Trunc(double v) { return static_cast<int>(v); }

int g_boxes = 0;
std::string g_boxText;
// Stands in for the real message box. It is a free function without state of its own, so count and
// text live in globals, and the IDOK result lets the caller go on without a user.
int CountBox(const CString& text, const CString&, UINT)
{
    ++g_boxes;
    g_boxText = text.ToUtf8();
    return IDOK;
}

TEST(Transparency, RampProfiles)
{
    // Each case: the profile and its settings, then the alpha expected at
    // (x, y from the top) of a 10 × 4 image with a full mask.
    struct Case {
        const char* what;
        const char16_t* profile;
        // Runs after Canvas has set its defaults, so a case names only the settings in which it
        // differs.
        std::function<void(CDrawObject&)> set;
        // In the vertical direction row y counts as position y + 1. The radial centre at 0.5 × 4 =
        // 2 is therefore row 1. The middle setting bends the ramp: at x = 5 a plain one gives 127,
        // middle 1 gives (1 − 0.25) × 255 = 191 and middle 0 gives 0.25 × 255 = 63.
        std::function<int(int x, int y)> alpha;
    } cases[] = {
        {"linear 0°", u"Linear.tmb", [](CDrawObject&) {}, [](int x, int) { return Trunc((1 - x / 10.0) * 255); }},
        {"linear 90°", u"Linear.tmb",
         [](CDrawObject& o) {
             // Turns the gradient to run downwards. Row 0 already lies a quarter of the way along,
             // 0.75 × 255 = 191, and row 3 reaches 0.
             o.TranspStartX = o.TranspEndX = 0.5;
             o.TranspStartY = 0;
             o.TranspEndY = 1;
         },
         [](int, int y) { return Trunc((1 - (y + 1) / 4.0) * 255); }},
        {"bilinear", u"Bilinear.tmb", [](CDrawObject& o) { o.TranspStartX = 0.5; },
         [](int x, int) { return Trunc((1 - std::abs(x - 5) / 5.0) * 255); }},
        {"radial at one point", u"Radial.tmb", [](CDrawObject& o) { o.TranspStartX = o.TranspEndX = 0.5; },
         [](int x, int y) { return x == 5 && y == 1 ? 255 : 0; }},
        {"invert", u"Linear.tmb", [](CDrawObject& o) { o.TranspInvert = 1; },
         [](int x, int) { return Trunc(x / 10.0 * 255); }},
        {"strength 128", u"Linear.tmb", [](CDrawObject& o) { o.TransparencyValue = 128; },
         [](int x, int) { return Trunc((1 - x / 10.0 * 128 / 255) * 255); }},
        {"middle 1: slow start", u"Linear.tmb", [](CDrawObject& o) { o.TranspMiddle = 1; },
         [](int x, int) { return Trunc((1 - (x / 10.0) * (x / 10.0)) * 255); }},
        {"middle 0: fast start", u"Linear.tmb", [](CDrawObject& o) { o.TranspMiddle = 0; },
         [](int x, int) { return Trunc((1 - x / 10.0) * (1 - x / 10.0) * 255); }},
        {"flat 128", u"Flat.tmb", [](CDrawObject& o) { o.TransparencyValue = 128; }, [](int, int) { return 127; }},
        {"flat 255", u"Flat.tmb", [](CDrawObject&) {}, [](int, int) { return 0; }},
        {"no profile", u"", [](CDrawObject&) {}, [](int, int) { return 255; }},
    };
    for (const Case& c : cases) {
        Canvas canvas(10, 4, c.profile);
        c.set(canvas.o);
        canvas.o.ApplyTransparencyAlpha(canvas.mask.data());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x) {
                // One step of tolerance covers differences in rounding between the pass and the
                // formula.
                ASSERT_NEAR(canvas.Alpha(x, y), c.alpha(x, y), 1) << c.what << " at " << x << "," << y;
                ASSERT_EQ(canvas.Mask(x, y), 255) << c.what;  // ramps leave the mask alone
            }
    }
}

TEST(Transparency, AWashLightensAndKeepsTheAlpha)
{
    Canvas canvas(10, 2, u"Linear.tmb");
    canvas.o.TTLayerTransp = 0;
    canvas.o.ApplyTransparencyWash(canvas.mask.data());
    for (int x = 0; x < 10; ++x) {
        // The wash adds the ramp to the blue of 30: column 1 gives 30 + 25 = 55, while column 9
        // would give 30 + 229 = 259 and stops at 255.
        EXPECT_EQ(canvas.Blue(x, 0), std::min(255, 30 + Trunc(x / 10.0 * 255))) << x;
        EXPECT_EQ(canvas.Alpha(x, 0), 255);
    }
    Canvas flat(4, 2, u"Flat.tmb");
    flat.o.ApplyTransparencyWash(flat.mask.data());
    EXPECT_EQ(flat.Blue(1, 1), 30);
}

TEST(Transparency, BurstWritesItsShadingIntoAlphaAndMask)
{
    Canvas canvas(20, 20, u"Burst.tmb");
    canvas.o.ApplyTransparencyAlpha(canvas.mask.data());
    // Equal alpha and mask alone would also hold for an untouched canvas, where both are 255, so
    // some pixel must differ from the middle one.
    bool varied = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(canvas.Alpha(x, y), canvas.Mask(x, y)) << x << "," << y;
            varied |= canvas.Alpha(x, y) != canvas.Alpha(10, 10);
        }
    EXPECT_TRUE(varied);
}

TEST(Transparency, BurstFollowsTheShapeInward)
{
    // A 12 × 12 square in the upper half of a 24 × 24 mask (columns and rows
    // from the top 6..17 and 2..13): the alpha form keeps no opacity away from
    // it, rises from its edge to its middle and falls again, alike on both
    // sides (the one-pass distance leans a little); inverted it is lowest in
    // the middle; the wash form lightens the edge more than the middle and
    // keeps alpha and mask.
    auto square = [](Canvas& canvas) {
        // Needed before the pass runs, because the burst takes its shape from the mask it is
        // given.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                canvas.mask[size_t(y) * 24 + x] = x >= 6 && x < 18 && y >= 2 && y < 14 ? 255 : 0;
    };
    Canvas alpha(24, 24, u"Burst.tmb");
    square(alpha);
    alpha.o.ApplyTransparencyAlpha(alpha.mask.data());
    // The square ends at row 13; rows 14 to 16 are left out of the check, and from row 17 on
    // nothing may remain.
    for (int x = 0; x < 24; ++x)
        for (int y = 17; y < 24; ++y) ASSERT_EQ(alpha.Alpha(x, y), 0) << "below the square " << x << "," << y;
    EXPECT_EQ(alpha.Alpha(2, 8), 0);
    EXPECT_GE(alpha.Alpha(12, 8), 200);
    EXPECT_LT(alpha.Alpha(6, 8), 64);
    // Walks outwards from (12, 8), where no step may be more opaque than the one before. The
    // square's true middle is at column 11.5 and row 7.5, so opposite pixels are not exact mirror
    // images, and the comparison allows a difference of 6.
    for (int d = 1; d <= 6; ++d) {
        EXPECT_LE(alpha.Alpha(12 - d, 8), alpha.Alpha(13 - d, 8)) << d;
        EXPECT_LE(alpha.Alpha(12 + d, 8), alpha.Alpha(11 + d, 8)) << d;
        EXPECT_LE(alpha.Alpha(12, 8 - d), alpha.Alpha(12, 9 - d)) << d;
        EXPECT_NEAR(alpha.Alpha(12 - d, 8), alpha.Alpha(12 + d, 8), 6) << d;
        EXPECT_NEAR(alpha.Alpha(12, 8 - d), alpha.Alpha(12, 8 + d), 6) << d;
    }

    Canvas inverted(24, 24, u"Burst.tmb");
    square(inverted);
    inverted.o.TranspInvert = 1;
    inverted.o.ApplyTransparencyAlpha(inverted.mask.data());
    EXPECT_LT(inverted.Alpha(12, 8), inverted.Alpha(8, 8));
    EXPECT_LT(inverted.Alpha(12, 8), inverted.Alpha(12, 4));
    // Inverting swaps edge and middle only within the shape; outside it the opacity stays 0.
    EXPECT_EQ(inverted.Alpha(12, 20), 0);

    Canvas wash(24, 24, u"Burst.tmb");
    square(wash);
    // The alpha form writes into the mask, so a copy is needed to show that the wash form does
    // not.
    const std::vector<BYTE> maskBefore = wash.mask;
    wash.o.TTLayerTransp = 0;
    wash.o.ApplyTransparencyWash(wash.mask.data());
    EXPECT_EQ(wash.mask, maskBefore);
    EXPECT_EQ(wash.Alpha(7, 8), 255);
    // Less opacity in the alpha form means more wash here, so the edge gets lighter than the
    // middle.
    EXPECT_GT(wash.Blue(7, 8), wash.Blue(12, 8));
    EXPECT_EQ(wash.Blue(12, 20), 255) << "outside the shape washed out fully";
}

TEST(Transparency, MaskImageRemovesOpacity)
{
    Canvas canvas(4, 3, u"");
    canvas.o.RenderedImage.FillAlpha(200);
    canvas.o.TranspMaskImage.Create(2, 3);  // resized to the image first
    canvas.o.TranspMaskImage.FillAlpha(128);
    canvas.o.ApplyTranspMaskImage(canvas.mask.data());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(canvas.Alpha(x, y), 99) << x << "," << y;  // (1 − 128 / 255) × 200
            // The mask started at 255, yet it ends at the pixel's new alpha. Reducing its own
            // value by the same share would give 127.
            EXPECT_EQ(canvas.Mask(x, y), 99);
        }
}

// Gives each test an empty program folder and counts the message boxes. The test framework builds
// a new fixture for every test, so the list of missing textures does not carry over from one to
// the next.
class TranspTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        VsSetProgramFolder(CString::FromUtf8(scratch.Path()));
        g_boxes = 0;
        saved = VsSetMessageBoxHandler(&CountBox);
    }
    void TearDown() override
    {
        // Both settings are global, so they are put back here; otherwise later tests would use the
        // counting handler and a folder that belongs to this fixture.
        VsSetMessageBoxHandler(saved);
        VsSetProgramFolder(CString());
    }

    TextureBankSource textures;
    ScratchFolder scratch;
    VsMessageBoxHandler saved = nullptr;
};

TEST_F(TranspTextures, BrightnessTilesIntoAlphaAndMask)
{
    // 2 × 1: white, black.
    std::filesystem::create_directories(scratch.Child("Transp"));
    CISImageEx picture;
    ASSERT_EQ(picture.Create(2, 1, 24), 0u);
    const BYTE rgb[6] = {255, 255, 255, 0, 0, 0};
    // Black and white read the same in any channel order, and with a single row no padding has to
    // be skipped.
    std::copy(rgb, rgb + 6, picture.GetBits());
    ASSERT_EQ(picture.SaveFile(scratch.ChildC("Transp/Duo.png"), IS_TYPE_PNG), 0u);

    Canvas canvas(4, 2, u"Duo.png");
    canvas.o.ApplyTransparencyAlpha(canvas.mask.data());
    for (int x = 0; x < 4; ++x) {
        // Brightness removes opacity: the white texel leaves 0, the black one 255. The picture is
        // 2 wide, so columns 2 and 3 repeat the pair.
        EXPECT_EQ(canvas.Alpha(x, 0), x % 2 ? 255 : 0) << x;
        EXPECT_EQ(canvas.Mask(x, 1), x % 2 ? 255 : 0) << x;
    }
    Canvas wash(4, 2, u"Duo.png", 128);
    wash.o.TTLayerTransp = 0;
    wash.o.ApplyTransparencyWash(wash.mask.data());
    // The strength scales the white texel: 128 × 255 >> 8 = 127, so blue rises from 30 to 157. The
    // black texel adds nothing.
    EXPECT_EQ(wash.Blue(0, 0), 30 + ((128 * 255) >> 8));
    EXPECT_EQ(wash.Blue(1, 0), 30);
    EXPECT_EQ(wash.Alpha(0, 0), 255);
    EXPECT_EQ(g_boxes, 0);
}

TEST_F(TranspTextures, AMissingTextureIsToldOnceAndForgotten)
{
    // A full path from another folder: the message and the missing list must show only the file
    // name.
    Canvas canvas(4, 2, u"C:\\Gone\\Lost.jpg");
    canvas.o.ApplyTransparencyAlpha(canvas.mask.data());
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_boxText, "This file uses missing transparent texture: Lost.jpg\nThe texture was not saved to the project "
                         "file\nand it is also missing in the subfirectory Transp.");
    // Emptying the profile is what keeps the second call below from showing another box.
    EXPECT_TRUE(canvas.o.TranspType.IsEmpty());
    EXPECT_EQ(canvas.Alpha(1, 1), 255);  // the render goes on without the profile
    const CStringList& missing = textures.missingTransparency;
    ASSERT_EQ(missing.GetCount(), 1);
    EXPECT_EQ(missing.GetHead(), CString(u"Lost.jpg"));

    // The count stays at 1, since the object no longer names a profile to look for.
    canvas.o.ApplyTransparencyAlpha(canvas.mask.data());
    EXPECT_EQ(g_boxes, 1);
}

}  // namespace transparency_test
