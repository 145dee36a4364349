// The lights stage (height maps from the mask, a relief picture and the
// object's own brightness) and the surface stage, on small pictures.

#include "library/TextureBankSource.h"
#include "objects/DrawObject.h"
#include "platform/framework/Paths.h"
#include "platform/framework/VectorClones.h"
#include "raster/ISImageEx.h"
#include "tests/common/ScratchFolder.h"
#include "tests/objects/BevelFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace light_stages_test {
// A patterned picture lit by a point light and a directional light, so that
// any change of the height map shows in the shading.
struct LitPicture : BevelPicture {
    LitPicture(int width, int height) : BevelPicture(width, height, false, RGB(120, 140, 160))
    {
        Pattern();
        std::fill(mask.begin(), mask.end(), 255);
        CSurfaceLightItem point;
        point.type = CSurfaceLightItem::POINT;
        point.x = 0.3;
        point.y = 0.2;
        point.distance = 0.2;
        point.elevation = 0.5;
        CSurfaceLightItem sun;
        sun.type = CSurfaceLightItem::DIRECTIONAL;
        sun.azimuth = 2.0;
        sun.elevation = 0.8;
        o.Lights.lights = {point, sun};
        o.Lights.bumpScale = 3.0;
        o.LightsOn = 1;
        o.LightMapFile.Empty();
        before.assign(o.RenderedImage.GetBits(), o.RenderedImage.GetBits() + o.RenderedImage.ByteCount());
    }
    // The picture as the model shades it over heights (none: flat).
    std::vector<BYTE> ShadedWith(const std::vector<BYTE>* heights) const
    {
        CSurfaceLight model = o.Lights;
        model.bumpScale = o.RenderScale;
        std::vector<BYTE> pixels = before;
        if (heights) model.SetHeightMap(heights->data(), w, h);
        model.Shade(pixels.data(), w, h);
        return pixels;
    }
    std::vector<BYTE> Lit()
    {
        o.ApplyLights(mask.data());
        return std::vector<BYTE>(o.RenderedImage.GetBits(), o.RenderedImage.GetBits() + o.RenderedImage.ByteCount());
    }
    std::vector<BYTE> before;
};

class ReliefFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        VsSetProgramFolder(CString::FromUtf8(scratch.Path()));
        // Rows from the top: black, grey 253 / white, grey 128.
        WritePicture("Bumpmap/Relief.png", 2, 2, {0, 253, 255, 128});
    }
    void TearDown() override
    {
        VsSetProgramFolder(CString());
    }
    void WritePicture(const std::string& name, int w, int h, const std::vector<BYTE>& greys)
    {
        std::filesystem::create_directories(std::filesystem::path(scratch.Child(name)).parent_path());
        CISImageEx image;
        ASSERT_EQ(image.Create(w, h, 24), 0u);
        for (size_t i = 0; i < greys.size(); ++i)
            for (int k = 0; k < 3; ++k) image.GetBits()[i * 3 + k] = greys[i];
        ASSERT_EQ(image.SaveFile(scratch.ChildC(name), IS_TYPE_PNG), 0u);
    }
    int MissingCount() const { return int(textures.missing.GetCount()); }

    TextureBankSource textures;
    ScratchFolder scratch;
};

TEST(LightStages, WithoutReliefTheMaskIsTheHeightMapOfABevel)
{
    struct Case {
        int bevel;
        bool maskIsMap;
    } cases[] = {{NOBEVEL, false}, {SMOOTH, true}, {BEVEL_LINEWASH, false}, {BEVEL_FEATHER, true}};
    for (const Case& c : cases) {
        LitPicture p(16, 12);
        for (int x = 0; x < p.w; ++x) p.mask[size_t(5) * p.w + x] = 40;  // a groove
        p.o.BevelType = c.bevel;
        p.o.LightMapDepth = 128;
        p.o.LightMapFile = _T("Relief.png");  // depth 128: not even looked up
        EXPECT_EQ(p.Lit(), p.ShadedWith(c.maskIsMap ? &p.mask : nullptr)) << c.bevel;
    }
    LitPicture none(4, 4);
    none.o.LightMapFile = _T("None.jpg");
    none.Lit();
    EXPECT_TRUE(none.o.LightMapFile.IsEmpty());
}

TEST(LightStages, OwnBrightnessReliefKeepsTheBaseWhereItAddsNothing)
{
    // Greys 0, 2, 100, 255 have luminances 0, 1, 99, 254. At BumpInt 40
    // (k = −0.6) t is 0, 0, −59, −152; a t of 0 keeps the mask's height.
    // At 100 (k = 0) the mask stays the height map everywhere.
    struct Case {
        int bumpInt;
        std::vector<BYTE> row;
    } cases[] = {{40, {255, 255, 196, 103}}, {100, {255, 255, 255, 255}}, {160, {0, 0, 59, 152}}};
    for (const Case& c : cases) {
        LitPicture p(4, 2);
        const BYTE greys[4] = {0, 2, 100, 255};
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) std::fill(p.Pixel(x, y), p.Pixel(x, y) + 3, greys[x]);
        p.before.assign(p.o.RenderedImage.GetBits(), p.o.RenderedImage.GetBits() + p.o.RenderedImage.ByteCount());
        p.o.Bump3D = 1;
        p.o.BumpInt = c.bumpInt;
        std::vector<BYTE> heights = c.row;
        heights.insert(heights.end(), c.row.begin(), c.row.end());
        EXPECT_EQ(p.Lit(), p.ShadedWith(&heights)) << c.bumpInt;
    }
}

TEST(LightStages, TheModelKeepsItsScale)
{
    LitPicture p(6, 6);
    p.o.Lights.bumpScale = 2.5;
    p.o.RenderScale = 2;
    p.Lit();
    EXPECT_EQ(p.o.Lights.bumpScale, 2.5);
}

TEST_F(ReliefFiles, DepthsOfTheTiledRelief)
{
    // The picture tiles from the bottom-left corner: on a 4 × 4 mask the
    // bottom row takes the picture's bottom row. Texels black, 253, white,
    // 128 at depth 0 (k = 1) and 255 (k = −0.9921875); at depth 255 white
    // (t = 0) keeps the mask's height.
    struct Case {
        int depth;
        BYTE black, grey253, white, grey128;
    } cases[] = {{0, 255, 2, 0, 127}, {255, 2, 254, 255, 129}};
    for (const Case& c : cases) {
        LitPicture p(4, 4);
        p.o.LightMapFile = _T("Relief.png");
        p.o.LightMapDepth = c.depth;
        std::vector<BYTE> heights;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                heights.push_back(y % 2 == 0 ? (x % 2 ? c.grey253 : c.black) : (x % 2 ? c.grey128 : c.white));
        EXPECT_EQ(p.Lit(), p.ShadedWith(&heights)) << c.depth;
        EXPECT_EQ(p.o.LightMapFile, CString(_T("Relief.png")));
    }
    EXPECT_EQ(MissingCount(), 0);
    EXPECT_EQ(textures.bank.GetCount(), 1);
}

TEST_F(ReliefFiles, AMissingReliefIsListedOnceAndLightingGoesOn)
{
    LitPicture p(8, 6);
    p.o.LightMapFile = _T("Gone.png");
    p.o.BevelType = SMOOTH;
    EXPECT_EQ(p.Lit(), p.ShadedWith(nullptr)) << "no relief, no own relief: no height map";
    EXPECT_EQ(MissingCount(), 1);
    EXPECT_EQ(textures.missing.GetHead(), CString(_T("Gone.png")));
    EXPECT_TRUE(p.o.LightMapFile.IsEmpty());
    p.o.ApplyLights(p.mask.data());
    EXPECT_EQ(MissingCount(), 1);
}

TEST_F(ReliefFiles, ShadingIsTheSameOnOneThreadAndMany)
{
    auto run = [](int threads) {
        uint64_t digest = 0;
        WithThreads(threads, [&] {
            LitPicture p(96, 150);
            p.o.LightMapFile = _T("Relief.png");
            p.o.Bump3D = 1;
            p.Lit();
            digest = Digest(p.o.RenderedImage.GetBits(), p.o.RenderedImage.ByteCount());
        });
        return digest;
    };
    EXPECT_EQ(run(1), run(8));
}

// Three lights over the tiled relief, with and without the object's own
// brightness as bumps, at one thread and at eight, and on the baseline path:
// the bytes this build was checked with.
TEST_F(ReliefFiles, ThreeLightsOverTheReliefArePinned)
{
    const uint64_t golden[2] = {13750756480658929664ull, 14782236479393479174ull};
    for (int bump = 0; bump < 2; ++bump)
        for (int threads : {1, 8, -1})
            WithThreads(std::abs(threads), [&] {
                vsvector::g_forceBaseline = threads < 0;
                LitPicture p(200, 150);
                CSurfaceLightItem spot;
                spot.type = CSurfaceLightItem::SPOT;
                spot.x = 0.7;
                spot.y = 0.4;
                spot.distance = 0.4;
                spot.elevation = 0.7;
                spot.cone = 0.6;
                p.o.Lights.lights.push_back(spot);
                p.o.BevelType = SMOOTH;
                p.o.LightMapFile = _T("Relief.png");
                p.o.LightMapDepth = 200;
                p.o.Bump3D = bump;
                p.Lit();
                vsvector::g_forceBaseline = false;
                EXPECT_EQ(Digest(p.o.RenderedImage.GetBits(), p.o.RenderedImage.ByteCount()), golden[bump])
                    << "bump " << bump << " threads " << threads;
            });
}

TEST(SurfaceStage, StrengthMixesTheClampedSum)
{
    // A grey picture S = (200, 100, 50) over colours C: t = clamp(C + S − 128)
    // and the channel becomes (C (255 − s) + t s) >> 8; strength 0 skips the stage.
    const BYTE picture[3] = {200, 100, 50};
    for (int strength : {0, 255, 128}) {
        BevelPicture p(6, 4, false, RGB(100, 200, 10));
        p.o.SurfaceStrength = strength;
        p.o.SurfaceScale = 0.1;
        p.o.ApplySurface(picture, 1, 1, p.mask.data());
        const BYTE* px = p.Pixel(2, 1);
        const int C[3] = {100, 200, 10};
        for (int k = 0; k < 3; ++k) {
            const int t = std::clamp(C[k] + picture[k] - 128, 0, 255);
            const int mixed = strength ? (C[k] * (255 - strength) + t * strength) >> 8 : C[k];
            EXPECT_EQ(px[2 - k], mixed) << strength << " channel " << k;
        }
        EXPECT_EQ(px[3], 0) << "alpha untouched";
        EXPECT_EQ(p.o.SurfaceScale, strength ? 0.2 : 0.1) << "raised and stored by a running stage";
    }
}

TEST(SurfaceStage, RefractionShiftsTheSampleAtAHardEdge)
{
    // Picture rows 0, 64, 128, 192 (one column). At the mask's edge the
    // horizontal gradient is 765: the sample moves up by 382.5 rows and
    // mixes rows 3 and 0 half and half (96); elsewhere row y is sampled.
    const BYTE picture[12] = {0, 0, 0, 64, 64, 64, 128, 128, 128, 192, 192, 192};
    BevelPicture p(10, 6, false, RGB(128, 128, 128));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.mask[size_t(y) * p.w + x] = x < 5 ? 255 : 0;
    p.o.RenderedImage.FillOpaque(RGB(128, 128, 128));
    p.o.SurfaceStrength = 255;
    p.o.SurfaceScale = 1.0;
    p.o.SurfaceMode = 1;
    p.o.ApplySurface(picture, 1, 4, p.mask.data());
    const int y = 2;
    EXPECT_EQ(p.Pixel(3, y)[0], (128 * 255) >> 8);
    EXPECT_EQ(p.Pixel(4, y)[0], (96 * 255) >> 8);
    EXPECT_EQ(p.Pixel(5, y)[0], (96 * 255) >> 8);
    EXPECT_EQ(p.Pixel(6, y)[0], (128 * 255) >> 8);
}

}  // namespace light_stages_test
