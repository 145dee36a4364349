/*
 * Checks what a drawing object puts on a canvas, and where. The tests fill the object's layers,
 * which are the rendered image, the drop image and the bitmap used as an effect layer, with plain
 * colours, draw onto a canvas of known colour and look at single pixels. Draw returns 1 when a
 * flare layer or a substitute image was drawn and 0 in the other cases here. The flare tests can
 * swap in their own renderer through a global hook, which has to be cleared again afterwards. They
 * also follow the flags and the rectangle that decide whether a cached layer is rebuilt.
 */
#include "objects/DrawObject.h"
#include "objects/LensFlareLayer.h"

#include "CanvasDC.h"
#include "DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace draw_object_draw_test {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class DrawObjectDraw : public CanvasDC {
protected:
    // An object whose outer box is (10, 8, 12 x 10): a transparent rendered
    // image, and a drop image of one red pixel at its top-left corner so that
    // the canvas shows exactly where the drop image went.
    std::unique_ptr<CDrawObject> ShadowedObject(int dropType, int offset, int angle)
    {
        auto o = PlacedObject(OBJ_BITMAPC, 10, 8, 12, 10, 0);
        // Alpha 0, so that the object itself cannot cover the red pixel.
        FillImage(o->RenderedImage, 12, 10, kBlue, 0);
        // The drop image is larger than the object by the margin on all four sides, here 24 x 22.
        FillImage(o->DropImage, 12 + 2 * kMargin, 10 + 2 * kMargin, kGrey, 0);
        TopDownPixel(o->DropImage, 0, 0)[2] = 255;
        TopDownPixel(o->DropImage, 0, 0)[0] = TopDownPixel(o->DropImage, 0, 0)[1] = 0;
        TopDownPixel(o->DropImage, 0, 0)[3] = 255;
        o->DropImageMargin = kMargin;
        o->DropType = dropType;
        o->DropOffset = offset;
        o->DropAngle = angle;
        return o;
    }

    // Where the red pixel landed, relative to the outer top-left.
    std::optional<CPoint> RedPixel()
    {
        // Adding the margin makes an unshifted drop image give (0, 0): its corner then lies at (10
        // - 6, 8 - 6) = (4, 2) on the canvas. No red pixel means that no drop image was drawn.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Pixel(x, y) == kRed) return CPoint(x - 10 + kMargin, y - 8 + kMargin);
        return std::nullopt;
    }

    static constexpr int kMargin = 6;
};

TEST_F(DrawObjectDraw, DropImageOffsetByKind)
{
    // The shift is the offset times cosine and sine of the angle, with y pointing down and
    // fractions cut off: 5 at 45 degrees is 3.54, hence 3. A sun shadow lies 5 lower still, so 4
    // at 180 degrees gives (-4, 5). An inset cutout ignores both values, and the last four kinds
    // draw no drop image.
    struct Case {
        int dropType, offset, angle;
        std::optional<CPoint> at;
    } cases[] = {
        {EFF_NORMALDROP, 8, 0, CPoint(8, 0)},
        {EFF_NORMALDROP, 5, 45, CPoint(3, 3)},
        {EFF_GLOW, 4, 90, CPoint(0, 4)},
        {EFF_SUNSHADOW, 0, 0, CPoint(0, 5)},
        {EFF_SUNSHADOW, 4, 180, CPoint(-4, 5)},
        {EFF_INSETCUTOUT, 9, 30, CPoint(0, 0)},
        {EFF_DROPGRAD, 2, 270, CPoint(0, -2)},
        {EFF_CUTOUT, 8, 0, std::nullopt},
        {NO_EFFECT, 8, 0, std::nullopt},
        {EFF_SPARKLE, 8, 0, std::nullopt},
        {EFF_MAGNIF, 8, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropType);
        FillCanvas(kGrey);
        auto o = ShadowedObject(c.dropType, c.offset, c.angle);
        // The flag for no effects is set, and the drop image is drawn all the same.
        EXPECT_EQ(o->Draw(dc, 1, 64, 48, kGrey, 0, 0), 0);
        EXPECT_EQ(RedPixel(), c.at);
    }
}

TEST_F(DrawObjectDraw, BorderLensShadowIsForcedToDistanceFiveAt45Degrees)
{
    for (int type : {EFF_BORDERLENS, EFF_BORDERLENSREV}) {
        FillCanvas(kGrey);
        // The object's own 20 at 170 degrees must not be used: 5 at 45 degrees gives 3.54, cut to
        // 3, both ways.
        auto o = ShadowedObject(type, 20, 170);
        o->LensShadow = 1;
        o->LensEnvironment = 1;
        o->Draw(dc, 0, 64, 48, kGrey, 0, 0);
        EXPECT_EQ(RedPixel(), CPoint(3, 3));
        EXPECT_EQ(o->LensEnvironment, 1);

        FillCanvas(kGrey);
        // The shadow of a border lens depends on this switch, not just on the effect kind.
        o->LensShadow = 0;
        o->Draw(dc, 0, 64, 48, kGrey, 0, 0);
        EXPECT_EQ(RedPixel(), std::nullopt);
        EXPECT_EQ(o->LensEnvironment, 1) << "a border lens keeps its rendered surroundings";
    }
    auto plain = ShadowedObject(EFF_MAGNIF, 0, 0);
    plain->LensEnvironment = 1;
    plain->Draw(dc, 0, 64, 48, kGrey, 0, 0);
    // Other lenses drop the mark when drawn, as their surroundings are taken from the canvas each
    // time.
    EXPECT_EQ(plain->LensEnvironment, 0);
}

TEST_F(DrawObjectDraw, ObjectDrawnAtOuterBoxPlusOffsetWithItsMixingMode)
{
    auto o = PlacedObject(OBJ_BITMAPC, 4, 5, 3, 2, 0);
    FillImage(o->RenderedImage, 3, 2, RGB(200, 200, 200), 255);
    o->MixingMode = MODE_MULTIPLY;
    EXPECT_EQ(o->Draw(dc, 0, 64, 48, kGrey, 2, 1), 0);
    // 100 x 200 / 255
    EXPECT_EQ(Pixel(6, 6), RGB(78, 78, 78));
    // The box at (4, 5) moved by (2, 1) covers columns 6 to 8 and rows 6 to 7. This is its last
    // pixel, and the three checks below lie just outside.
    EXPECT_EQ(Pixel(8, 7), RGB(78, 78, 78));
    EXPECT_EQ(Pixel(5, 6), kGrey);
    EXPECT_EQ(Pixel(9, 7), kGrey);
    EXPECT_EQ(Pixel(6, 8), kGrey);

    FillCanvas(kGrey);
    // A hidden object is no error: the result is still 0, and the canvas is untouched.
    o->Hidden = 1;
    EXPECT_EQ(o->Draw(dc, 0, 64, 48, kGrey, 0, 0), 0);
    EXPECT_TRUE(CanvasIs(kGrey));
}

TEST_F(DrawObjectDraw, NoEffectsFlag)
{
    // An X-ray object draws nothing of itself and forgets its layer.
    auto xray = PlacedObject(OBJ_BITMAPC, 0, 0, 4, 4, 0);
    FillImage(xray->RenderedImage, 4, 4, kBlue, 255);
    FillImage(xray->Bitmap, 4, 4, kRed, 255);
    xray->DropType = EFF_XRAY;
    xray->Draw(dc, 1, 64, 48, kGrey, 0, 0);
    EXPECT_TRUE(CanvasIs(kGrey));
    EXPECT_TRUE(xray->Bitmap.IsEmpty());
    // The rendered image survived the first call, so drawing with effects shows blue although the
    // layer is gone.
    xray->Draw(dc, 0, 64, 48, kGrey, 0, 0);
    EXPECT_EQ(Pixel(1, 1), kBlue);

    // A lens draws its plain rendered image; so does one whose surroundings
    // were rendered into it.
    for (int noEffects : {1, 0}) {
        FillCanvas(kGrey);
        auto lens = PlacedObject(OBJ_BITMAPC, 2, 2, 4, 4, 0);
        FillImage(lens->RenderedImage, 4, 4, kBlue, 255);
        lens->DropType = EFF_BORDERLENS;
        // In each pass just one of the two reasons for drawing the plain image holds: no effects
        // in the first, rendered surroundings in the second.
        lens->LensEnvironment = 1 - noEffects;
        EXPECT_EQ(lens->Draw(dc, noEffects, 64, 48, kGrey, 0, 0), 0);
        EXPECT_EQ(Pixel(3, 3), kBlue);
    }

    // A flare drawn without effects loses its canvas-wide layer.
    auto flare = PlacedObject(OBJ_BITMAPC, 0, 0, 4, 4, 0);
    FillImage(flare->RenderedImage, 4, 4, kBlue, 0);
    // The layer has the size of the canvas and not of the object.
    FillImage(flare->Bitmap, 64, 48, RGB(0, 0, 0), 255);
    flare->DropType = EFF_LENSFLARE;
    flare->Draw(dc, 1, 64, 48, kGrey, 0, 0);
    EXPECT_TRUE(flare->Bitmap.IsEmpty());
}

TEST_F(DrawObjectDraw, LensSeesTheCanvasUnderItAndDrawsThroughTheCompositor)
{
    // What a lens shows inside follows the canvas beneath it; outside it the
    // canvas stays as it was.
    for (int type : {EFF_MAGNIF, EFF_MINIFYING, EFF_DEFOCUS, EFF_HAZE}) {
        SCOPED_TRACE(type);
        COLORREF inside[2];
        const COLORREF under[2] = {kGrey, kRed};
        for (int i = 0; i < 2; ++i) {
            FillCanvas(under[i]);
            auto lens = PlacedObject(OBJ_BITMAPC, 10, 10, 5, 4, 0);
            // Opaque blue, so a lens that drew merely this image would look the same over grey and
            // red, and the comparison after the loop would fail.
            FillImage(lens->RenderedImage, 5, 4, kBlue, 255);
            lens->DropType = type;
            CDIBSection seen;
            // The last argument receives the picture made for the lens, in the size of its box, 5
            // x 4.
            EXPECT_EQ(lens->Draw(dc, 0, 64, 48, under[i], 0, 0, nullptr, &seen), 0);
            EXPECT_EQ(seen.GetWidth(), 5);
            EXPECT_EQ(seen.GetHeight(), 4);
            inside[i] = Pixel(11, 12);
            EXPECT_EQ(Pixel(9, 10), under[i]);
        }
        EXPECT_NE(inside[0], inside[1]);
    }
    FillCanvas(kGrey);
    auto unrendered = PlacedObject(OBJ_BITMAPC, 10, 10, 5, 4, 0);
    // With no rendered image there is nothing to pass through the lens, and nothing is drawn.
    unrendered->DropType = EFF_MAGNIF;
    EXPECT_EQ(unrendered->Draw(dc, 0, 64, 48, kGrey, 0, 0), 0);
    EXPECT_TRUE(CanvasIs(kGrey));
}

TEST_F(DrawObjectDraw, ImageInstead)
{
    auto o = PlacedObject(OBJ_BITMAPC, 4, 4, 2, 2, 0);
    FillImage(o->RenderedImage, 2, 2, kBlue, 255);
    // Without a substitute image the call reports 0, which leaves the normal drawing to the
    // caller.
    EXPECT_EQ(o->DrawImageInstead(dc, 0, 0, nullptr), 0);
    CDIBSection instead;
    FillImage(instead, 2, 2, kRed, 255);
    // The offset applies to the substitute too: (4 + 1, 4 + 2) = (5, 6). It takes the place of the
    // blue rendered image.
    EXPECT_EQ(o->Draw(dc, 0, 64, 48, kGrey, 1, 2, &instead), 1);
    EXPECT_EQ(Pixel(5, 6), kRed);
    EXPECT_EQ(Pixel(4, 4), kGrey);

    // A flare draws its canvas-wide layer screened from the origin.
    FillCanvas(kGrey);
    o->DropType = EFF_LENSFLARE;
    o->GlobalOpacity = 255;
    FillImage(o->Bitmap, 64, 48, RGB(0, 0, 0), 255);
    // Screening with black changes nothing and with 255 gives 255, so this one blue byte turns
    // grey 100 into (100, 100, 255). The red substitute is ignored for a flare.
    TopDownPixel(o->Bitmap, 1, 1)[0] = 255;
    EXPECT_EQ(o->DrawImageInstead(dc, 0, 0, &instead), 1);
    EXPECT_EQ(Pixel(1, 1), RGB(100, 100, 255));
    EXPECT_EQ(Pixel(5, 6), kGrey);
}

TEST_F(DrawObjectDraw, MissingFileMarker)
{
    // The frame and its text need more room than the usual canvas has.
    MakeCanvas(160, 120, RGB(255, 255, 255));
    auto o = PlacedObject(OBJ_BITMAPC, 10, 10, 120, 90, 0);
    FillImage(o->RenderedImage, 120, 90, kBlue, 0);
    o->MissingFile = 1;
    o->MissingFilePath = _T("frames/lost.fbf");
    // Shifted by 5, the frame runs from column 15 to 134 and from row 10 to 99. Its middle is (15
    // + 60, 10 + 45) = (75, 55).
    o->Draw(dc, 0, 160, 120, kGrey, 5, 0);
    const COLORREF black = RGB(0, 0, 0);
    // The text's white ground covers the frame where it runs.
    EXPECT_EQ(Pixel(15, 80), black);
    EXPECT_EQ(Pixel(134, 50), black);
    EXPECT_EQ(Pixel(60, 99), black);
    EXPECT_EQ(Pixel(75, 55), black) << "the frame's diagonals cross in its middle";
    EXPECT_EQ(Pixel(14, 10), RGB(255, 255, 255));
    int dark = 0;
    // Down to row 25 the diagonals are still left of column 40 or right of column 100, so the dark
    // pixels counted here come from the text.
    for (int y = 11; y < 26; ++y)
        for (int x = 40; x < 100; ++x) dark += Pixel(x, y) == black;
    EXPECT_GT(dark, 40) << "the text at the top of the frame";
}

// Records the requests of the flare layer and answers as told.
class FlareSpy {
public:
    explicit FlareSpy(int answer)
    {
        // The hook holds a pointer to this spy. That is why the spy cannot be copied and why its
        // destructor clears the hook.
        SetLensFlareRenderer([this, answer](const CLensFlareRequest& r) {
            requests.push_back(r);
            // Lights the red byte of the centre pixel, so that a test can find on the canvas where
            // the layer's centre went.
            r.pixels[(size_t(r.centerY) * r.width + r.centerX) * 4 + 2] = 255;
            return answer;
        });
    }
    ~FlareSpy() { SetLensFlareRenderer(nullptr); }
    FlareSpy(const FlareSpy&) = delete;
    FlareSpy& operator=(const FlareSpy&) = delete;
    std::vector<CLensFlareRequest> requests;
};

// A flare whose values lead to the request checked below: the box centre is 10 + 20 / 2 = 20
// across and 6 + 11 / 2 = 11 down, and the intensity is 102 / 255 = 0.4. The dirty flag forces the
// first build.
std::unique_ptr<CDrawObject> FlareObject()
{
    auto o = PlacedObject(OBJ_BITMAPC, 10, 6, 20, 11, 0);
    FillImage(o->RenderedImage, 20, 11, kBlue, 0);
    o->DropType = EFF_LENSFLARE;
    o->DropOffset = 50;
    o->DropWidthD = 2.55;
    o->DropAngle = 30;
    o->DropIntensity = 102;
    o->GlobalOpacity = 255;
    o->FlareDirty = 1;
    return o;
}

TEST_F(DrawObjectDraw, LensFlareCacheRule)
{
    FlareSpy spy(1);
    auto o = FlareObject();
    EXPECT_EQ(o->Draw(dc, 0, 64, 48, kGrey, 0, 0), 1);
    ASSERT_EQ(spy.requests.size(), 1u);
    const CLensFlareRequest& r = spy.requests[0];
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.height, 48);
    EXPECT_EQ(r.centerX, 20);
    EXPECT_EQ(r.centerY, 48 - (6 + 5));
    EXPECT_EQ(r.radius, 11);  // sqrt(10² + 5²)
    EXPECT_EQ(r.rayCount, 16);
    EXPECT_EQ(r.rayWidth, 25);
    EXPECT_EQ(r.rayAngle, 75);
    EXPECT_FLOAT_EQ(r.intensity, 0.4f);
    EXPECT_EQ(r.lighten, 1);
    EXPECT_EQ(o->FlareDirty, 0);
    // The centre row counts from the bottom: row 37 of 48 is the 11th from the top.
    EXPECT_EQ(Pixel(20, 10), RGB(255, 100, 100)) << "the layer is screened over the canvas";

    // An unchanged address together with an unchanged request count shows that the layer was
    // reused and not built again.
    const BYTE* layer = o->Bitmap.GetBits();
    EXPECT_EQ(o->RenderLensFlare(64, 48), 0);
    EXPECT_EQ(o->Bitmap.GetBits(), layer);
    EXPECT_EQ(spy.requests.size(), 1u);

    // A moved object, another canvas or a dirty flag rebuild it.
    o->MoveTo(12, 6);
    EXPECT_EQ(o->RenderLensFlare(64, 48), 1);
    EXPECT_EQ(o->RenderLensFlare(60, 48), 1);
    o->FlareDirty = 1;
    EXPECT_EQ(o->RenderLensFlare(60, 48), 1);
    // The first build and the three rebuilds above.
    EXPECT_EQ(spy.requests.size(), 4u);

    // Skip once: only while the layer is not dirty, and only once.
    o->FlareSkipOnce = 1;
    // The move would call for a rebuild, but the skip keeps the old layer for one call. The flag
    // is used up by that, and the next call catches up.
    o->MoveTo(20, 6);
    EXPECT_EQ(o->RenderLensFlare(60, 48), 0);
    EXPECT_EQ(o->FlareSkipOnce, 0);
    EXPECT_EQ(o->RenderLensFlare(60, 48), 1);
    o->FlareSkipOnce = 1;
    // A dirty layer is rebuilt despite the skip, and the flag is cleared as well, so that it
    // cannot hold back a later call.
    o->FlareDirty = 1;
    EXPECT_EQ(o->RenderLensFlare(60, 48), 1);
    EXPECT_EQ(o->FlareSkipOnce, 0);

    // Other effects have no flare layer, so even the dirty flag builds nothing.
    o->DropType = EFF_GLOW;
    o->FlareDirty = 1;
    EXPECT_EQ(o->RenderLensFlare(60, 48), 0);
}

TEST_F(DrawObjectDraw, AFailedLensFlareLeavesABlackLayer)
{
    // The renderer reports failure without touching the pixels. The layer is still created, black
    // throughout, and black adds nothing when it is screened over a canvas.
    SetLensFlareRenderer([](const CLensFlareRequest&) { return 0; });
    auto o = FlareObject();
    EXPECT_EQ(o->RenderLensFlare(64, 48), 0);
    ASSERT_FALSE(o->Bitmap.IsEmpty());
    EXPECT_EQ(o->Bitmap.CountColor(RGB(0, 0, 0)), 64 * 48);
    EXPECT_EQ(o->RenderLensFlare(64, 48), 0);
    // An empty canvas is refused before a layer is made for it.
    EXPECT_EQ(o->RenderLensFlare(0, 48), 0);
    SetLensFlareRenderer(nullptr);
}

TEST_F(DrawObjectDraw, LensFlareLightsTheLayerAroundTheObject)
{
    // No hook is set here, so this runs the built-in renderer.
    auto o = FlareObject();
    EXPECT_EQ(o->RenderLensFlare(64, 48), 1);
    // The object's box centre (20, 11 from the top) is the brightest spot.
    const BYTE* centre = o->Bitmap.GetBits() + (size_t(48 - 11) * 64 + 20) * 4;
    // The row was counted from the bottom, 48 - 11 = 37, as for the centre in the request.
    EXPECT_GT(centre[2], 200);
    EXPECT_EQ(centre[3], 255);
    EXPECT_LT(o->Bitmap.CountColor(RGB(0, 0, 0)), 64 * 48);
}

TEST(DrawObjectXRay, NeedsUpdate)
{
    auto o = PlacedObject(OBJ_BITMAPC, 3, 4, 10, 8, 0);
    o->DropType = EFF_XRAY;
    // Cleared first, so that the missing layer is the reason for the result and not the flag.
    o->FlareDirty = 0;
    EXPECT_EQ(o->XRayNeedsUpdate(), 1) << "no layer";
    o->Bitmap.Create(10, 8);
    EXPECT_EQ(o->XRayNeedsUpdate(), 1) << "not built for this rectangle";
    // The layer must fit the outer rectangle it was built for. With size, rectangle and flag all
    // in order, no update is due.
    o->FlareRect = o->GetOuterRect();
    EXPECT_EQ(o->XRayNeedsUpdate(), 0);
    o->FlareDirty = 1;
    EXPECT_EQ(o->XRayNeedsUpdate(), 1);
    o->FlareDirty = 0;
    // One row too many against a box 8 high, with the flag clear again.
    o->Bitmap.Create(10, 9);
    EXPECT_EQ(o->XRayNeedsUpdate(), 1);
    // The right size again, so that the effect kind alone decides the last check.
    o->Bitmap.Create(10, 8);
    o->DropType = EFF_LENSFLARE;
    o->FlareDirty = 1;
    EXPECT_EQ(o->XRayNeedsUpdate(), 0);
}

}  // namespace draw_object_draw_test
