// Fill sources of the render: the built-in gradients, the colour swatch and
// the lookup of texture pictures by name.

#include "library/TextureBankSource.h"
#include "objects/DrawObject.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"
#include "tests/common/ScratchFolder.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fill_sources_test {
// With black as the fill colour, a pixel shows its share of the way directly: half way is green 50
// and blue 100. Red is 0 at both ends and tells nothing.
constexpr COLORREF kEnd = RGB(0, 100, 200);

// Renders a square filled by the named gradient from black to kEnd; colorFill is the reach the
// tests vary.
std::unique_ptr<CDrawObject> Gradient(const char16_t* name, int width, int height, int colorFill, int angle = 0)
{
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, width, height, 0);
    o->sTextureName = name;
    o->FillColor = RGB(0, 0, 0);
    o->BackColor = kEnd;
    o->ColorFill = colorFill;
    o->GradientAngle = angle;
    o->Render();
    return o;
}

// Green and blue bytes of pixel (x, y from the top).
std::pair<int, int> GreenBlue(const CDrawObject& o, int x, int y)
{
    // Rendered pixels are stored blue, green, red, alpha.
    const BYTE* p = RenderedPixel(o, x, y);
    return {p[1], p[0]};
}

TEST(FillSources, LinearGradientAlongTheAngle)
{
    // Angle 0 on 100 x 50, reach 128: p = 0, 50 and 99 across the middle row (buffer row 25).
    const auto across = Gradient(u"Linear Gradient.tmb", 100, 50, 128);
    // At reach 128 the ramp spans the full width of 100, so p = 50 gives green 50 × 100 / 100 = 50
    // and blue 50 × 200 / 100 = 100.
    EXPECT_EQ(GreenBlue(*across, 0, 24), std::make_pair(0, 0));
    EXPECT_EQ(GreenBlue(*across, 50, 24), std::make_pair(50, 100));
    EXPECT_EQ(GreenBlue(*across, 99, 24), std::make_pair(99, 198));
    // Angle 90: a vertical ramp over L = H = 50, p the buffer row.
    const auto up = Gradient(u"Linear Gradient.tmb", 100, 50, 128, 90);
    // y counts from the top and the buffer from the bottom, hence 49 - row. Each row adds 100 / 50
    // = 2 to green and 4 to blue.
    for (int row : {0, 25, 49}) EXPECT_EQ(GreenBlue(*up, 50, 49 - row), std::make_pair(row * 2, row * 4)) << row;
    // Reach 255 arrives about halfway; beyond that the values extrapolate and clamp.
    const auto fast = Gradient(u"Linear Gradient.tmb", 100, 50, 255);
    // Green runs past its end value of 100 to 197, while blue would be 394 and is clamped to 255.
    EXPECT_EQ(GreenBlue(*fast, 99, 24), std::make_pair(197, 255));  // p = trunc(99 × 255 / 128)
    // Reach 0 keeps the fill colour.
    const auto none = Gradient(u"Linear Gradient.tmb", 100, 50, 0);
    EXPECT_EQ(GreenBlue(*none, 99, 24), std::make_pair(0, 0));
    EXPECT_EQ(RenderedPixel(*none, 99, 24)[3], 255);
}

TEST(FillSources, RadialGradientOverTheInscribedEllipse)
{
    const auto o = Gradient(u"Radial Gradient.tmb", 40, 20, 128);
    EXPECT_EQ(GreenBlue(*o, 20, 9), std::make_pair(0, 0));      // buffer centre (20, 10)
    EXPECT_EQ(GreenBlue(*o, 0, 9), std::make_pair(100, 200));   // left end of the ellipse
    EXPECT_EQ(GreenBlue(*o, 20, 19), std::make_pair(100, 200)); // buffer row 0: dy = -10
    // Half way out along the axis only a quarter of the change is reached: 25 of 100 and 50 of
    // 200.
    EXPECT_EQ(GreenBlue(*o, 10, 9), std::make_pair(25, 50));    // d = 100 × 10 / 20 = 50 of 200
    // Reach 0 leaves no room for the ramp: the end colour everywhere.
    const auto none = Gradient(u"Radial Gradient.tmb", 40, 20, 0);
    // The opposite of the linear gradient, which keeps the fill colour at reach 0.
    EXPECT_EQ(GreenBlue(*none, 20, 9), std::make_pair(100, 200));
}

TEST(FillSources, BurstGradientFromTheEdgeToTheDeepestPoint)
{
    // An odd size gives a single middle pixel, (10, 10), the deepest point of the square. The fill
    // is black, so lower bytes there mean it lies nearer the fill colour than the edge does.
    const auto o = Gradient(u"Burst Gradient.tmb", 21, 21, 128);
    const BYTE* centre = RenderedPixel(*o, 10, 10);
    const BYTE* edge = RenderedPixel(*o, 0, 10);
    EXPECT_LT(centre[0], edge[0]);
    EXPECT_LT(centre[1], edge[1]);
}

TEST(FillSources, GradientTextureKinds)
{
    const struct {
        const char16_t* name;
        int kind;
    } cases[] = {{u"Linear Gradient.tmb", 1}, {u"Radial Gradient.tmb", 2}, {u"Burst Gradient.tmb", 3},
                 {u"linear gradient.tmb", 0}, {u"", 0}, {u"No Texture.bmp", 0}, {u"wood.jpg", 0}};
    CDrawObject o;
    for (const auto& c : cases) {
        // The kind follows the current name, so one object can run through all cases. The match is
        // case-sensitive: the lower-case linear name gives 0.
        o.sTextureName = c.name;
        EXPECT_EQ(o.GetGradientTextureKind(), c.kind) << CString(c.name).ToUtf8();
    }
}

TEST(FillSources, ColourSwatchFramesTheFillBeforeTheText)
{
    const int w = 40, h = 10;
    CDrawObject o;
    o.FillColor = RGB(1, 2, 3);
    o.RenderedImage.Create(w, h);
    o.RenderedImage.FillOpaque(RGB(90, 90, 90));
    std::vector<BYTE> mask(size_t(w) * h, 0);
    // The leftmost glyph column is 30, and the swatch is expected to end at column 24, leaving a
    // gap of five columns before the text.
    for (int y = 3; y < 7; ++y) mask[size_t(y) * w + 30] = 200, mask[size_t(y) * w + 36] = 255;
    mask[size_t(8) * w + 31] = 10;  // below the glyph threshold
    o.FillColorSwatch(mask.data(), w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const BYTE* p = RenderedPixel(o, x, y);
            const bool inside = x < 25;
            const bool frame = inside && (x == 0 || x == 24 || y == 0 || y == h - 1);
            // Right of the swatch the earlier grey 90 must have turned black, glyph pixels
            // included; their shape lives in the mask alone.
            const COLORREF want = frame ? RGB(21, 21, 21) : inside ? o.FillColor : RGB(0, 0, 0);
            ASSERT_EQ(RGB(p[2], p[1], p[0]), want) << x << "," << y;
            ASSERT_EQ(p[3], 255);
            // The mask started at 0 here, so the swatch would stay invisible unless it were raised
            // to full coverage.
            if (inside) {
                ASSERT_EQ(mask[size_t(y) * w + x], 255);
            }
        }
    }
    // Glyph coverage keeps its partial value instead of being raised to 255 like the swatch.
    EXPECT_EQ(mask[size_t(3) * w + 30], 200);
}

class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Picture lookups start from the program folder, so pointing it at the scratch folder lets
        // each test supply its own files.
        VsSetProgramFolder(CString::FromUtf8(scratch.Path()));
    }
    void TearDown() override
    {
        // The program folder is global, so it is reset for the tests that follow.
        VsSetProgramFolder(CString());
    }
    // A 2 × 1 picture, red then blue.
    void WriteStripe(const std::string& name)
    {
        // The name carries a subfolder such as Textures, which must exist before the picture can
        // be saved.
        std::filesystem::create_directories(std::filesystem::path(scratch.Child(name)).parent_path());
        CISImageEx image;
        ASSERT_EQ(image.Create(2, 1, 24), 0u);
        const BYTE rgb[6] = {255, 0, 0, 0, 0, 255};
        // This buffer takes red first, unlike the rendered picture, which is read blue first.
        std::copy(rgb, rgb + 6, image.GetBits());
        ASSERT_EQ(image.SaveFile(scratch.ChildC(name), IS_TYPE_PNG), 0u);
    }
    std::unique_ptr<CDrawObject> Textured(const char16_t* name)
    {
        // Twice the stripe's width and height, so a tiled picture repeats in both directions.
        auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
        o->sTextureName = name;
        return o;
    }
    static COLORREF Colour(const CDrawObject& o, int x, int y)
    {
        const BYTE* p = RenderedPixel(o, x, y);
        return RGB(p[2], p[1], p[0]);
    }

    // GoogleTest builds a new fixture for each test, so the bank and the list of missing pictures
    // start empty and the counts below hold.
    TextureBankSource textures;
    ScratchFolder scratch;
};

TEST_F(TextureFiles, LibraryPicturesAreRegisteredOnceAndTiled)
{
    WriteStripe("Textures/Stripe.png");
    auto o = Textured(u"Stripe.png");
    o->Bump3D = 1;
    o->BumpInt = 100;  // relief of strength 0: the picture stays as tiled
    // Has to exist before Render, as it collects the stages while they run.
    StageSpy spy;
    o->Render();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Colour(*o, x, 1), x % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x;
    CTextureBank& bank = textures.bank;
    ASSERT_EQ(bank.GetCount(), 1);
    // A library picture is keyed by its file name alone, in lower case and without the Textures
    // folder.
    EXPECT_EQ(bank.GetItem(0)->m_name, CString(u"stripe.png"));
    EXPECT_EQ(bank.GetItem(0)->m_kind, CString(u"TXT"));
    EXPECT_NE(spy.Joined().find("3d-texture"), std::string::npos);

    // The next render takes it from the registry, even with the file gone.
    std::filesystem::remove(scratch.Child("Textures/Stripe.png"));
    o->Render();
    EXPECT_EQ(bank.GetCount(), 1);
    EXPECT_EQ(Colour(*o, 1, 0), RGB(0, 0, 255));
    EXPECT_TRUE(textures.missing.IsEmpty());
}

TEST_F(TextureFiles, FullPathsAreKeyedWhole)
{
    WriteStripe("Stuff/Stripe.png");
    // The drive path finds the file written under the scratch folder, yet its key keeps the drive
    // and folders, lower-cased.
    auto o = Textured(u"C:\\Stuff\\Stripe.png");
    o->Render();
    CTextureBank& bank = textures.bank;
    ASSERT_EQ(bank.GetCount(), 1);
    EXPECT_EQ(bank.GetItem(0)->m_name, CString(u"c:\\stuff\\stripe.png"));
    EXPECT_EQ(Colour(*o, 0, 0), RGB(255, 0, 0));
}

TEST_F(TextureFiles, MissingPicturesAreListedOnceAndForgotten)
{
    // The no-texture name is exact: written in lower case it is a picture name.
    for (const char16_t* name : {u"no texture.bmp", u"C:\\Gone\\Lost.jpg"}) {
        auto o = Textured(name);
        o->Bump3D = 1;
        StageSpy spy;
        o->Render();
        // A failed lookup empties the name, so the object falls back to its plain fill and a
        // further render has nothing left to look up.
        EXPECT_TRUE(o->sTextureName.IsEmpty());
        EXPECT_EQ(Colour(*o, 0, 0), o->FillColor);
        EXPECT_EQ(spy.Joined().find("3d-texture"), std::string::npos);
    }
    const CStringList& missing = textures.missing;
    ASSERT_EQ(missing.GetCount(), 2);
    EXPECT_EQ(missing.GetHead(), CString(u"no texture.bmp"));
    // Entries are added at the end, without their folder but in the case they were written in,
    // unlike the keys of the bank.
    EXPECT_EQ(missing.GetTail(), CString(u"Lost.jpg"));

    // A frame the frame-file cache cannot give skips the texture, keeping the setting.
    auto animated = Textured(u"anim.fbf");
    animated->FBFID = 999;
    animated->Render();
    EXPECT_EQ(animated->sTextureName, CString(u"anim.fbf"));
    EXPECT_EQ(missing.GetCount(), 2);
}

TEST_F(TextureFiles, PainterlyObjectsCanKeepTheirPictureUnmapped)
{
    WriteStripe("Textures/Stripe.png");
    auto o = Textured(u"Stripe.png");
    o->NPR_Fill_on = 1;
    o->NPRTextOn = 1 | 8;
    o->Bump3D = 1;
    StageSpy spy;
    o->Render();
    // Tiled, this pixel would be the stripe's blue; with the two painterly settings it keeps the
    // fill colour.
    EXPECT_EQ(Colour(*o, 1, 0), o->FillColor);
    EXPECT_NE(spy.Joined().find("3d-texture"), std::string::npos);  // still counts as textured
}

TEST_F(TextureFiles, SurfacePicturesComeFromTheRegistryUnderTheirKind)
{
    WriteStripe("Surface/Rough.png");
    // With no texture name, the first bank entry can only come from the surface lookup.
    auto o = Textured(u"");
    o->SurfaceFile = u"Rough.png";
    StageSpy spy;
    o->Render();
    EXPECT_NE(spy.Joined().find("surface-lookup surface"), std::string::npos);
    EXPECT_EQ(textures.bank.GetItem(0)->m_kind, CString(u"SKN"));

    auto none = Textured(u"");
    none->SurfaceFile = u"None.jpg";
    none->Render();
    EXPECT_TRUE(none->SurfaceFile.IsEmpty());
    auto missing = Textured(u"");
    missing->SurfaceFile = u"Absent.png";
    missing->Render();
    EXPECT_TRUE(missing->SurfaceFile.IsEmpty());
    // None.jpg was cleared as well but not listed, since entries go to the end and Absent.png is
    // still the first.
    EXPECT_EQ(textures.missing.GetHead(), CString(u"Absent.png"));
}

}  // namespace fill_sources_test
