// The render pipeline: which stages run in which order, what they announce,
// and the frame around them (size, opacity, crop, timing).

#include "objects/DrawObject.h"
#include "objects/RenderPipeline.h"
#include "objects/TextureFactory.h"
#include "platform/framework/Time.h"
#include "platform/windowing/WaitCursor.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace render_pipeline_test {
// How a full render ends when no extra effect is on. Crop is not in it: that stage comes between
// opacity and timing when a crop is set.
const std::string kTail = "transparency bevel surface-lookup colour-correction rendered opacity timing";

// A closed rectangle that covers the whole box of 30 × 20, given in node units from 0 to 1000.
std::unique_ptr<CDrawObject> NodePath()
{
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 30, 20, 2);
    o->Polynome.AddNode(0, 0, NODE_START);
    o->Polynome.AddNode(1000, 0, NODE_LINE);
    o->Polynome.AddNode(1000, 1000, NODE_LINE);
    o->Polynome.AddNode(0, 1000, NODE_LINE_CLOSE);
    return o;
}

// The #SW# text makes this a colour swatch. The generated texture is set as well because a swatch
// has to drop it during its render.
std::unique_ptr<CDrawObject> SwatchText()
{
    auto o = NodePath();
    o->SubType = OBJ_POLYNOME_TEXT;
    o->Text = u"#SW#RGB( 1, 2, 3 )";
    o->GeneratedTexture = 4;
    return o;
}

// A Bézier with every switch of the pipeline on.
std::unique_ptr<CDrawObject> Everything()
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 30, 20, 2);
    o->SliceRect[0] = 0.1;
    o->GeneratedTexture = 2;
    o->BevelType = BEVEL_FEATHER;
    const float grid[2] = {0, 0};
    o->SetWarpGrid(grid, 1, 1);
    o->NPR_Fill_on = 1;
    o->DropType = EFF_NORMALDROP;
    o->NPRBlurTexture = 2;
    o->Bitmap.Create(2, 2);
    o->PaintLayerOn = 1;
    o->TransparencyValue = 10;
    o->TranspMaskImage.Create(2, 2);
    o->OutlineType = 1;
    o->LightsOn = 1;
    o->PackageDataSize = 0;
    o->BitmapCrop[2] = 0.5;
    return o;
}

// Compares the whole walk, so a stage added, lost or moved fails here. Mode 2 ends after
// multi-gradient and mode 1 one stage later, after painterly-switch; both still pass timing. An
// object without size goes from allocate straight to timing. In the everything case
// generated-texture runs and fill-colour does not.
TEST(RenderPipeline, StageOrderByObjectAndMode)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<CDrawObject>()> make;
        int mode;
        std::string stages;
    } cases[] = {
        {"bezier", [] { return PlacedObject(OBJ_BEZIER, 0, 0, 30, 20, 2); }, 0,
         "start allocate mask fill-colour texture multi-gradient painterly-switch " + kTail},
        {"bitmap",
         [] {
             auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 30, 20, 0);
             o->Bitmap.Create(30, 20);
             return o;
         },
         0, "start allocate bitmap-alpha texture multi-gradient painterly-switch " + kTail},
        {"node path", NodePath, 0, "start allocate mask fill-colour texture multi-gradient painterly-switch " + kTail},
        {"swatch text", SwatchText, 0,
         "start allocate swatch-test mask fill-colour colour-swatch texture multi-gradient painterly-switch " + kTail},
        {"mode 2", NodePath, 2, "start allocate mask fill-colour texture multi-gradient mode-2-end timing"},
        {"mode 1", NodePath, 1, "start allocate mask fill-colour texture multi-gradient painterly-switch mode-1-end timing"},
        {"everything", Everything, 0,
         "start allocate mask slice-mask generated-texture texture multi-gradient feather warp-mask painterly-switch "
         "painterly-masks bitmap-layer paint-layer-sharpen transparency transparency-mask-image outline bevel "
         "drop-mask lights surface-lookup colour-correction rendered painterly opacity crop timing"},
        {"empty size", [] { return PlacedObject(OBJ_BEZIER, 0, 0, 0, 0, 0); }, 0, "start allocate timing"},
    };
    for (const auto& c : cases) {
        auto o = c.make();
        // The spy's destructor clears the observer, whoever set it, so a pass must not hold two
        // spies at once.
        StageSpy spy;
        o->Render(c.mode);
        EXPECT_EQ(spy.Joined(), c.stages) << c.what;
        // Rendered becomes 1 for a full render with a size; early modes and empty objects leave it
        // 0.
        EXPECT_EQ(o->Rendered, c.mode == 0 && o->GetOuterWidth() > 0 ? 1 : 0) << c.what;
    }
}

TEST(RenderPipeline, StagesOfOtherEffectsByTheirSettings)
{
    const struct {
        const char* what;
        std::function<void(CDrawObject&)> set;
        const char* stage;
    } cases[] = {
        {"outline bevel", [](CDrawObject& o) { o.BevelType = BEVEL_OUTLINE; }, "outline-mask"},
        {"bump bevel", [](CDrawObject& o) { o.BevelType = BEVEL_BUMP; }, "bump-grey"},
        {"x-ray", [](CDrawObject& o) { o.DropType = EFF_XRAY, o.Bitmap.Create(2, 2); }, "xray-layer"},
        {"environment", [](CDrawObject& o) { o.DropType = EFF_BORDERLENS, o.LensEnvironment = 1; }, "environment"},
        {"lens shadow", [](CDrawObject& o) { o.DropType = EFF_BORDERLENSREV, o.LensShadow = 1; }, "drop-mask"},
        {"package perspective", [](CDrawObject& o) {
             const BYTE b[1] = {1};
             o.SetPackageData(b, 1);
             o.PerspectiveCorners[0] = 0.1f;
         }, "perspective"},
    };
    for (const auto& c : cases) {
        auto o = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
        c.set(*o);
        StageSpy spy;
        o->Render();
        // Looks for one stage name in the joined text, whatever runs around it; order is left to
        // the test above.
        EXPECT_NE(spy.Joined().find(c.stage), std::string::npos) << c.what << ": " << spy.Joined();
    }
}

TEST(RenderPipeline, ProgressTextsAsUsersKnowThem)
{
    auto bezier = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
    ProgressSpy progress;
    bezier->Render(0, &progress);
    // Step numbers and texts are compared as pairs and in order. A plain shape goes from 1 to 4,
    // for step 2 belongs to bitmap alpha or a generated texture.
    const std::vector<std::pair<int, std::string>> want{
        {1, "Preparing Mask"}, {4, "Applying Texture"}, {7, "Transparency"}, {10, "Applying Bevel"},
        {13, "Applying Color Correction"}};
    EXPECT_EQ(progress.steps, want);

    auto bitmap = PlacedObject(OBJ_BITMAPC, 0, 0, 20, 20, 0);
    bitmap->GeneratedTexture = 1;  // no pattern for bitmap objects
    ProgressSpy bitmapProgress;
    bitmap->Render(0, &bitmapProgress);
    ASSERT_FALSE(bitmapProgress.steps.empty());
    EXPECT_EQ(bitmapProgress.steps[0], std::make_pair(2, std::string("Aplying Bitmap Alpha")));

    auto generated = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
    generated->GeneratedTexture = 3;
    ProgressSpy generatedProgress;
    generated->Render(0, &generatedProgress);
    EXPECT_EQ(generatedProgress.steps[1], std::make_pair(2, std::string("Aplying Morvix")));
}

// Kinds count from 1 and patterns from 0, so kind - 1 would give -8 for -7 and overflow for
// INT_MIN. Such a kind has to be brought into range before the subtraction.
TEST(RenderPipeline, DamagedPatternNumberRendersTheFirstPattern)
{
    auto first = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
    first->GeneratedTexture = 1;
    first->Render();
    for (int stored : {INT_MIN, -7}) {
        auto damaged = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
        damaged->GeneratedTexture = stored;
        damaged->Render();
        ASSERT_EQ(damaged->RenderedImage.GetWidth(), 20);
        EXPECT_EQ(memcmp(damaged->RenderedImage.GetBits(), first->RenderedImage.GetBits(), 20 * 20 * 4), 0);
    }
}

TEST(RenderPipeline, ObjectWithoutMaskBuilderIsOpaqueEverywhere)
{
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 12, 8, 2);
    // Starts at 1 so that the 0 below can only come from the render.
    o->Transparency = 1;
    o->Render();
    EXPECT_EQ(o->Transparency, 0);
    ASSERT_EQ(o->RenderedImage.GetWidth(), 12);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const BYTE* p = RenderedPixel(*o, x, y);
            ASSERT_EQ(p[3], 255);
            ASSERT_EQ(RGB(p[2], p[1], p[0]), o->FillColor);
        }
}

// The alpha of every pixel after a render of an opaque square with the settings.
std::vector<int> AlphasAfter(const std::function<void(CDrawObject&)>& set)
{
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
    set(*o);
    o->Render();
    std::vector<int> alphas;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) alphas.push_back(RenderedPixel(*o, x, y)[3]);
    return alphas;
}

TEST(RenderPipeline, OpacityAndFade)
{
    // The opaque square has alpha 255, so each result is the scale itself: a fade of 0.5 gives
    // 127.5, cut to 127, and 0.5 with opacity 200 gives 100. FadeFactor counts when the object has
    // a timeline track. Values below 0 act as 0, and from 254 up nothing is scaled.
    const struct {
        const char* what;
        std::function<void(CDrawObject&)> set;
        int alpha;
    } cases[] = {
        {"255 opaque", [](CDrawObject& o) { o.GlobalOpacity = 255; }, 255},
        {"254 counts as opaque", [](CDrawObject& o) { o.GlobalOpacity = 254; }, 255},
        {"253 scales", [](CDrawObject& o) { o.GlobalOpacity = 253; }, 253},
        {"0 clears", [](CDrawObject& o) { o.GlobalOpacity = 0; }, 0},
        {"negative clears", [](CDrawObject& o) { o.GlobalOpacity = -40; }, 0},
        {"fade on the timeline", [](CDrawObject& o) { o.FadeFactor = 0.5, o.TimelineTrackId = 3; }, 127},
        {"fade without a track", [](CDrawObject& o) { o.FadeFactor = 0.5; }, 255},
        {"fade and opacity", [](CDrawObject& o) { o.FadeFactor = 0.5, o.TimelineTrackId = 3, o.GlobalOpacity = 200; }, 100},
    };
    for (const auto& c : cases) {
        const std::vector<int> alphas = AlphasAfter(c.set);
        EXPECT_EQ(alphas, std::vector<int>(8, c.alpha)) << c.what;
    }
    // A faded object keeps its own colours; its drop image is scaled alike.
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
    o->FadeFactor = 0.5;
    o->TimelineTrackId = 1;
    // A hard shadow of full strength has alpha 254 before the fade.
    o->DropType = EFF_NORMALDROP;
    o->DropColor = RGB(9, 9, 9);
    o->DropIntensity = 255;
    o->DropWidthD = 0;
    o->DropImageMargin = 0;
    o->Render();
    const BYTE* p = RenderedPixel(*o, 0, 0);
    EXPECT_EQ(RGB(p[2], p[1], p[0]), o->FillColor);
    // 126 fits a scale of 127 in 255: 254 × 127 / 255 = 126.5, cut to 126. Halving 254 directly
    // would give 127.
    EXPECT_EQ(o->DropImage.GetBits()[3], 126);
    EXPECT_EQ(o->DropImage.GetBits()[0], 9);
}

TEST(RenderPipeline, CropKeepsTheColumnsBetweenItsEdgesInclusive)
{
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 100, 10, 0);
    // 0.25 and 0.75 of 100 columns are 25 and 75, and both edge columns stay, so 51 columns
    // remain.
    o->BitmapCrop[0] = 0.25;
    o->BitmapCrop[2] = 0.75;
    o->Render();
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(RenderedPixel(*o, x, 0)[3], x >= 25 && x <= 75 ? 255 : 0) << x;
        EXPECT_EQ(RenderedPixel(*o, x, 9)[3], x >= 25 && x <= 75 ? 255 : 0) << x;
    }
    // Index 1 is the top edge: 0.5 of 10 rows is row 5, the first one kept. Column 50 lies inside
    // the earlier crop of the sides, which still applies.
    o->BitmapCrop[1] = 0.5;
    o->Render();
    EXPECT_EQ(RenderedPixel(*o, 50, 4)[3], 0);
    EXPECT_EQ(RenderedPixel(*o, 50, 5)[3], 255);
}

TEST(RenderPipeline, TheImageIsMadeAnewOnlyWhenTheSizeChanged)
{
    auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 6, 4, 0);
    o->Render();
    ASSERT_EQ(o->RenderedImage.GetWidth(), 6);
    // The bitmap-less placeholder halves the red it finds: what the last
    // render of the same size left shows through; a new image starts at 0.
    o->RenderedImage.GetBits()[6] = 77;
    o->Render();
    // Byte 6 is the red of the second pixel: 77 / 2 = 38, plus 128 is 166. A cleared or new image
    // would give 128.
    EXPECT_EQ(o->RenderedImage.GetBits()[6], 77 / 2 + 128);
    o->Box.Set(0, 0, 8, 4, 0);
    o->Render();
    EXPECT_EQ(o->RenderedImage.GetWidth(), 8);
    EXPECT_EQ(o->RenderedImage.GetBits()[6], 128);
}

TEST(RenderPipeline, EarlyModesGiveTheFillWithTheMaskAsAlpha)
{
    for (int mode : {1, 2}) {
        auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 4, 0);
        // In a full render this would bring alpha down to 10; an alpha of 255 shows that the early
        // modes end before the opacity stage.
        o->GlobalOpacity = 10;
        o->Render(mode);
        const BYTE* p = RenderedPixel(*o, 1, 1);
        EXPECT_EQ(p[3], 255) << mode;  // no opacity pass
        EXPECT_EQ(RGB(p[2], p[1], p[0]), o->FillColor) << mode;
        EXPECT_EQ(o->Rendered, 0) << mode;
    }
}

TEST(RenderPipeline, ColourSwatchNeverTakesAPatternAndOtherObjectsDrawTheirPattern)
{
    auto swatch = SwatchText();
    swatch->Render();
    // The render writes to the object itself: the kind was 4 before, and it stays 0 afterwards.
    EXPECT_EQ(swatch->GeneratedTexture, 0);

    // A generated texture is drawn by pattern kind - 1 with the object's parameters.
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 4, 0);
    o->GeneratedTexture = 5;
    o->GeneratedTextureParams[0] = 0x50A0C8;
    o->GeneratedTextureParams[1] = 0xB4643C;
    o->GeneratedTextureParams[2] = 0x7896;
    o->Render();
    const CDIBSection& image = o->RenderedImage;
    // The same pattern drawn straight by the factory, at the size of the rendered image, is the
    // reference. Kind 5 is pattern 4.
    std::vector<BYTE> expected(size_t(image.GetWidth()) * image.GetHeight() * 4);
    CTextureFactory factory;
    factory.SetTarget(expected.data(), image.GetWidth(), image.GetHeight());
    factory.SetPattern(4);
    factory.SetParams(0x50A0C8, 0xB4643C, 0x7896);
    factory.Generate();
    // Compares the three colour bytes of each pixel; alpha is left out.
    for (size_t i = 0; i < expected.size(); i += 4)
        ASSERT_TRUE(std::equal(&expected[i], &expected[i + 3], image.GetBits() + i)) << i / 4;
    EXPECT_EQ(o->GeneratedTexture, 5);
}

TEST(RenderPipeline, PainterlySwitchFreesTheJitterTableOfObjectsThatAreNotPainterly)
{
    const float table[CDrawObject::kJitterTableFloats] = {};
    auto plain = NodePath();
    plain->SetNPRJitterTable(table);
    plain->Render();
    EXPECT_FALSE(plain->NPRJitterTable);

    auto painterly = NodePath();
    painterly->NPR_Pen_on = 3;
    painterly->SetNPRJitterTable(table);
    painterly->Render();
    EXPECT_TRUE(painterly->NPRJitterTable);

    // A text object is painterly only with bit 1 of NPRTextOn.
    auto text = SwatchText();
    // The pen is on, yet with NPRTextOn 0 the text is not painterly and loses its table like a
    // plain path.
    text->NPR_Pen_on = 1;
    text->NPRTextOn = 0;
    text->SetNPRJitterTable(table);
    text->Render();
    EXPECT_FALSE(text->NPRJitterTable);
}

// A clock that moves by itself: each reading is 9 ms after the last, so a measured time depends on
// the number of readings and not on the machine.
DWORD g_now = 0;
DWORD StepClock() { return g_now += 9; }

TEST(RenderPipeline, TimingWaitCursorAndLiveRenders)
{
    // The hook is global; it has to come off at the end, or later tests would read this clock.
    VsSetTickCountHook(StepClock);
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 4, 0);
    EXPECT_EQ(o->LastRenderTime, 200.0);
    EXPECT_EQ(o->RenderStat, 1);

    // The clock moves 9 ms a reading: 9 ms for a render.
    o->Render(0, nullptr, 1);
    // Two readings, at start and end. 9 ms is within the 16 ms for a live render, so RenderStat
    // stays 1.
    EXPECT_EQ(o->LastRenderTime, 9.0);
    EXPECT_EQ(o->RenderStat, 1);

    // A slow render shows the wait cursor the next time, never while live.
    bool shown = false;
    // The cursor is looked at from within the render, at the bevel stage, since it is gone again
    // when Render returns.
    SetRenderStageObserver([&](const CDrawObject&, const CRenderStage& s) {
        if (std::string(s.name) == "bevel") shown = VsWaitCursorShown();
    });
    o->LastRenderTime = 201;
    o->Render(0, nullptr, 1);
    EXPECT_FALSE(shown);
    // Each render overwrites LastRenderTime, so the slow value must be set again.
    o->LastRenderTime = 201;
    o->Render();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(VsWaitCursorShown());
    SetRenderStageObserver(nullptr);

    // A live render over 16 ms stops live renders; a slow full render does not.
    SetRenderStageObserver([](const CDrawObject&, const CRenderStage&) { g_now += 2; });
    // 9 ms for the readings plus 2 for each stage: four stages between the readings already give
    // 17. This full render leaves RenderStat at 1; the live one below sets it to 0.
    o->Render();
    EXPECT_EQ(o->RenderStat, 1);
    o->Render(0, nullptr, 1);
    EXPECT_GT(o->LastRenderTime, 16.0);
    EXPECT_EQ(o->RenderStat, 0);
    SetRenderStageObserver(nullptr);
    VsSetTickCountHook(nullptr);
}

TEST(RenderPipeline, HasPerspectiveOnlyAwayFromTheUnitSquare)
{
    CDrawObject o;
    EXPECT_FALSE(o.HasPerspective());
    // Moving one coordinate slightly is enough to count as a perspective.
    o.PerspectiveCorners[7] = 0.99f;
    EXPECT_TRUE(o.HasPerspective());
}

}  // namespace render_pipeline_test
