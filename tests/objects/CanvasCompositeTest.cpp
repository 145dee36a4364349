// Lens and environment objects composited onto a synthetic canvas.

#include "objects/CanvasLens.h"
#include "objects/DrawObject.h"
#include "platform/GdiTestCanvas.h"
#include "tests/objects/BevelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace canvas_composite_test {
constexpr COLORREF kFill = RGB(7, 8, 9);  // R 7, G 8, B 9

// A canvas whose blue grows by 4 a column and green by 5 a row (bottom row
// first), red 50, alpha as given.
struct Canvas {
    Canvas(int width, int height, BYTE alpha = 255) : w(width), h(height), pixels(size_t(width) * height * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = At(x, y);
                p[0] = BYTE(4 * x);
                p[1] = BYTE(5 * y);
                p[2] = 50;
                p[3] = alpha;
            }
    }
    BYTE* At(int x, int y) { return pixels.data() + (size_t(y) * w + x) * 4; }
    int w, h;
    std::vector<BYTE> pixels;
};

// An object of w × h with its own colour, laid over the canvas at (20, 16).
struct Lens {
    Lens(int kind, int width = 24, int height = 16) : picture(width, height, false, RGB(120, 80, 40))
    {
        o().DropType = kind;
        o().DropIntensity = 255;
        o().RenderedImage.FillOpaque(RGB(120, 80, 40));
        output.CopyFrom(&o().RenderedImage);
    }
    CDrawObject& o() { return picture.o; }
    void Composite(Canvas& canvas, int skipTail = 1, int canvasAlpha = 0, int unbounded = 1, int sx = 20, int sy = 16)
    {
        output.CopyFrom(&o().RenderedImage);
        o().CompositeOnto(output, canvas.pixels.data(), canvas.w, canvas.h, sx, sy, 0, 0, 1000, 1000, kFill, unbounded,
                          skipTail, canvasAlpha);
    }
    // Output pixel (x, y), y from the bottom like the canvas.
    const BYTE* Out(int x, int y) const
    {
        return output.GetBits() + (size_t(y) * output.GetWidth() + x) * 4;
    }
    BevelPicture picture;
    CDIBSection output;
};

void ExpectFill(const BYTE* p)
{
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[1], 8);
    EXPECT_EQ(p[2], 7);
}

TEST(CanvasComposite, MagnifierOfFullStrengthShowsTheCentrePointHundredfold)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIF);
    lens.o().DropOffset = 30;  // z0 = 0 becomes 0.01
    lens.o().DropWidthD = 0;
    lens.Composite(canvas);
    // Every sample lies within a quarter pixel of canvas (32, 24).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            ASSERT_NEAR(lens.Out(x, y)[0], 128, 1);
            ASSERT_NEAR(lens.Out(x, y)[1], 120, 1);
        }
}

TEST(CanvasComposite, ConcaveMagnifierWithoutShapeShowsTheCanvasAsItIs)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIFCON);
    lens.o().DropWidthD = 0;
    lens.Composite(canvas);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(0, std::memcmp(lens.Out(x, y), canvas.At(x + 20, y + 16), 3));
    // Tinted by the object's colour below intensity 250.
    lens.o().DropIntensity = 200;
    lens.Composite(canvas);
    const BYTE* c = canvas.At(25, 19);
    EXPECT_EQ(lens.Out(5, 3)[0], (c[0] * 200 + 40 * 55) >> 8);
    EXPECT_EQ(lens.Out(5, 3)[2], (c[2] * 200 + 120 * 55) >> 8);
}

TEST(CanvasComposite, ReversedMagnifierTurnsTheViewHalfRound)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIFREV);
    lens.o().DropWidthD = 0;
    lens.Composite(canvas);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(0, std::memcmp(lens.Out(x, y), canvas.At(23 - x + 20, 15 - y + 16), 3)) << x << "," << y;
}

TEST(CanvasComposite, SamplesOutsideTheCanvasTakeTheFillColour)
{
    Canvas canvas(64, 48);
    {
        Lens lens(EFF_MAGNIFCON);
        lens.o().DropWidthD = 0;
        lens.Composite(canvas, 1, 1, 1, 50, 40);  // the right half and the top lie beyond the canvas
        ExpectFill(lens.Out(20, 12));
        EXPECT_EQ(lens.Out(20, 12)[3], 0);  // canvas alpha 0 out there
        EXPECT_EQ(lens.Out(2, 2)[0], 4 * 52);
        EXPECT_EQ(lens.Out(2, 2)[3], 255);
    }
    {
        // The minifier of an object one pixel wide: its strength is infinite,
        // every position not finite, every sample outside.
        Lens lens(EFF_MINIFYING, 1, 16);
        lens.o().DropWidthD = 2;
        lens.Composite(canvas);
        for (int y = 0; y < 16; ++y) ExpectFill(lens.Out(0, y));
    }
    {
        Canvas tiny(1, 1);
        for (int kind : {int(EFF_MAGNIFCON), int(EFF_BORDERLENS), int(EFF_RIPPLE)}) {
            Lens lens(kind);
            lens.Composite(tiny, 1, 0, 1, 0, 0);
            ExpectFill(lens.Out(12, 8));
        }
    }
    {
        // Bounded: magnifier samples beyond the document's area.
        Lens lens(EFF_MAGNIF);
        lens.output.CopyFrom(&lens.o().RenderedImage);
        lens.o().CompositeOnto(lens.output, canvas.pixels.data(), canvas.w, canvas.h, 20, 16, 10, 0, 20, 1000, kFill,
                               0, 1, 0);
        ExpectFill(lens.Out(15, 8));
        EXPECT_EQ(lens.Out(2, 8)[2], 50);
    }
}

TEST(CanvasComposite, MinifierOfOrdinaryObjectsSamplesInside)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MINIFYING);
    lens.o().DropWidthD = 0;  // z0 = k + 1 everywhere
    lens.o().DropOffset = 3;
    lens.Composite(canvas);
    // k = 4 × (1 / ((384 div 40) / 20)) × 0.125 = 1.11: a finite zoom, the centre stays put.
    EXPECT_EQ(lens.Out(12, 8)[0], 4 * 32);
    EXPECT_EQ(lens.Out(12, 8)[1], 5 * 24);
}

TEST(CanvasComposite, CanvasAlphaScalesTheLensAlpha)
{
    Canvas canvas(64, 48, 128);
    Lens lens(EFF_MAGNIFCON);
    lens.o().DropWidthD = 0;
    lens.Composite(canvas, 1, 1);
    EXPECT_EQ(lens.Out(5, 5)[3], 128);
    lens.Composite(canvas, 1, 0);
    EXPECT_EQ(lens.Out(5, 5)[3], 255);
}

TEST(CanvasComposite, RippleGoldenPixels)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_RIPPLE);
    lens.o().DropOffset = 3;
    lens.o().DropWidthD = 2;
    lens.Composite(canvas);
    struct {
        int x, y, blue, green;
    } golden[] = {{20, 8, 161, 120}, {3, 2, 91, 89}, {12, 8, 128, 120}, {17, 13, 149, 147}};
    for (const auto& g : golden) {
        EXPECT_EQ(lens.Out(g.x, g.y)[0], g.blue) << g.x << "," << g.y;
        EXPECT_EQ(lens.Out(g.x, g.y)[1], g.green) << g.x << "," << g.y;
    }
}

TEST(CanvasComposite, HazeGoldenPixels)
{
    struct {
        double width;
        int blue, green, red;  // own (40, 80, 120) over canvas (60, 200, 128) at intensity 200, offset 3
    } golden[] = {{0, 18, 185, 114}, {2, 39, 195, 135}, {6, 85, 217, 177}};
    Canvas canvas(64, 48);
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x) {
            BYTE* p = canvas.At(x, y);
            p[0] = 60;
            p[1] = 200;
            p[2] = 128;
        }
    for (const auto& g : golden) {
        Lens lens(EFF_HAZE);
        lens.o().DropIntensity = 200;
        lens.o().DropOffset = 3;
        lens.o().DropWidthD = g.width;
        lens.o().LensEnvironment = 1;
        lens.Composite(canvas);
        EXPECT_EQ(lens.Out(4, 4)[0], g.blue) << g.width;
        EXPECT_EQ(lens.Out(4, 4)[1], g.green) << g.width;
        EXPECT_EQ(lens.Out(4, 4)[2], g.red) << g.width;
        EXPECT_EQ(lens.o().LensEnvironment, 0);
    }
}

TEST(CanvasComposite, DefocusDarkensAtFullIntensityAndClearsTheEnvironment)
{
    Canvas canvas(64, 48);
    for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
        canvas.pixels[i] = canvas.pixels[i + 1] = canvas.pixels[i + 2] = 200;
    }
    Lens lens(EFF_DEFOCUS);
    lens.o().DropOffset = 5;
    lens.o().DropWidthD = 2;
    lens.o().LensEnvironment = 1;
    lens.Composite(canvas);
    // A flat canvas blurs to itself, then (x × 255) >> 8 takes one off.
    EXPECT_EQ(lens.Out(12, 8)[0], 199);
    EXPECT_EQ(lens.Out(12, 8)[2], 199);
    EXPECT_EQ(lens.o().LensEnvironment, 0);

    // The colour split: blue from the place, green and red from either side.
    Canvas ramp(64, 48);
    for (int y = 0; y < ramp.h; ++y)
        for (int x = 0; x < ramp.w; ++x) ramp.At(x, y)[1] = ramp.At(x, y)[2] = BYTE(4 * x);
    Lens split(EFF_DEFOCUS);
    split.o().DropOffset = 100;  // s = 1: 10 pixels
    split.o().DropAngle = 0;     // dx = 10, dy = 0
    split.o().DropWidthD = 0;
    split.Composite(ramp);
    EXPECT_NEAR(split.Out(12, 8)[0], (4 * 32 * 255) >> 8, 1);
    EXPECT_NEAR(split.Out(12, 8)[1], (4 * 42 * 255) >> 8, 1);
    EXPECT_NEAR(split.Out(12, 8)[2], (4 * 22 * 255) >> 8, 1);
}

TEST(CanvasComposite, MagnifierKeepsItsEnvironmentSetting)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIF);
    lens.o().LensEnvironment = 1;
    lens.Composite(canvas);
    EXPECT_EQ(lens.o().LensEnvironment, 1);
}

TEST(CanvasComposite, MixByAlpha)
{
    const BYTE source[12] = {0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 255};
    BYTE destination[12] = {100, 100, 100, 10, 100, 100, 100, 10, 100, 100, 100, 10};
    const BYTE other[12] = {200, 0, 50, 1, 200, 0, 50, 1, 200, 0, 50, 1};
    CDrawObject::MixByAlpha(destination, source, other, 3, 1);
    const BYTE expected[12] = {200, 0,  50,  10,  // transparent: the other's colour, alpha kept
                               (200 * 127 + 100 * 128) >> 8, (100 * 128) >> 8, (50 * 127 + 100 * 128) >> 8, 128,
                               100, 100, 100, 10};  // opaque: unchanged
    EXPECT_EQ(0, std::memcmp(destination, expected, 12));
}

TEST(CanvasComposite, TheTailBevelsTheLensWhereTheObjectIs)
{
    Canvas canvas(64, 48);
    Lens plain(EFF_MAGNIFCON), bevelled(EFF_MAGNIFCON);
    plain.o().DropWidthD = bevelled.o().DropWidthD = 0;
    bevelled.o().BevelType = SMOOTH;
    bevelled.o().BevelWidth = 6;
    plain.Composite(canvas, 0);
    bevelled.Composite(canvas, 1);
    EXPECT_EQ(0, std::memcmp(plain.output.GetBits(), bevelled.output.GetBits(), plain.output.ByteCount()));
    bevelled.Composite(canvas, 0);
    EXPECT_NE(0, std::memcmp(plain.output.GetBits(), bevelled.output.GetBits(), plain.output.ByteCount()));
    // The object's own image is not touched.
    EXPECT_EQ(bevelled.o().RenderedImage.GetBits()[4 * 30], 40);
}

TEST(CanvasComposite, EveryEffectIsTheSameAtOneAndEightThreads)
{
    Canvas canvas(400, 300);
    for (int kind : {int(EFF_MAGNIF), int(EFF_MAGNIFCON), int(EFF_MAGNIFREV), int(EFF_RIPPLE), int(EFF_MINIFYING),
                     int(EFF_SPECIALLENS), int(EFF_BORDERLENS), int(EFF_BORDERLENSREV), int(EFF_DEFOCUS),
                     int(EFF_HAZE)}) {
        uint64_t digests[2] = {};
        for (int run = 0; run < 2; ++run) {
            WithThreads(run == 0 ? 1 : 8, [&] {
                BevelPicture p(300, 200, true, RGB(120, 80, 40));
                p.Pattern();
                p.o.DropType = kind;
                p.o.DropOffset = 12;
                p.o.DropWidthD = 3;
                p.o.BevelType = SMOOTH;
                CDIBSection output;
                output.CopyFrom(&p.o.RenderedImage);
                p.o.CompositeOnto(output, canvas.pixels.data(), canvas.w, canvas.h, 40, 30, 0, 0, 0, 0, kFill, 1, 0,
                                  1);
                digests[run] = Digest(output.GetBits(), output.ByteCount());
            });
        }
        EXPECT_EQ(digests[0], digests[1]) << kind;
    }
}

TEST(CanvasComposite, OwnColoursComeFromTheRenderedImageWhateverTheOutputHolds)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIFCON);
    lens.o().DropWidthD = 0;
    lens.o().DropIntensity = 100;
    lens.Composite(canvas);
    CDIBSection under;  // what drawing hands in: the picture under the object
    under.Create(24, 16);
    under.FillOpaque(RGB(1, 2, 3));
    lens.o().CompositeOnto(under, canvas.pixels.data(), canvas.w, canvas.h, 20, 16, 0, 0, 0, 0, kFill, 1, 1, 0);
    EXPECT_EQ(0, std::memcmp(under.GetBits(), lens.output.GetBits(), under.ByteCount()));
    // An object with no effect of its own shows as rendered.
    lens.o().DropType = EFF_XRAY;
    lens.o().CompositeOnto(under, canvas.pixels.data(), canvas.w, canvas.h, 20, 16, 0, 0, 0, 0, kFill, 1, 1, 0);
    EXPECT_EQ(0, std::memcmp(under.GetBits(), lens.o().RenderedImage.GetBits(), under.ByteCount()));
}

TEST(CanvasComposite, TheTailLaysThePictureOverTheLensWithinTheObject)
{
    Canvas canvas(64, 48);
    Lens lens(EFF_MAGNIFCON);
    lens.o().DropWidthD = 0;
    // A disc: the object is transparent in its corners.
    BevelPicture disc(24, 16, true, RGB(120, 80, 40));
    lens.o().RenderedImage.CopyFrom(&disc.o.RenderedImage);
    lens.o().Bitmap.Create(24, 16);
    lens.o().Bitmap.FillOpaque(RGB(0, 255, 0));
    lens.o().BitmapWidthScale = lens.o().BitmapHeightScale = lens.o().BitmapDepth = 1.0;
    lens.Composite(canvas, 0);
    EXPECT_EQ(lens.Out(12, 8)[1], 255);  // the picture over the lens
    EXPECT_EQ(lens.Out(12, 8)[0], 0);
    // The corner, where the object is clear, keeps the lens view.
    EXPECT_EQ(0, std::memcmp(lens.Out(0, 0), canvas.At(20, 16), 3));
}

TEST(CanvasComposite, LensesDrawnOntoAMemoryContextShowTheirEffect)
{
    GdiTestCanvas screen(64, 48, RGB(0, 0, 0));
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x) screen.At(x, y) = GdiTestCanvas::Word(RGB(255, 255, 255), 255);
    Lens lens(EFF_MAGNIFREV);
    lens.o().DropWidthD = 0;
    lens.o().DrawLens(CDC::FromHandle(screen.dc), 20, 16, 64, 48, RGB(255, 255, 255), nullptr);
    // Turned half round: white now on the left of the middle, black on the right.
    EXPECT_EQ(screen.ColorAt(25, 20), RGB(255, 255, 255));
    EXPECT_EQ(screen.ColorAt(40, 20), RGB(0, 0, 0));
    EXPECT_EQ(screen.ColorAt(10, 20), RGB(0, 0, 0));  // beyond the object nothing changed
}

}  // namespace canvas_composite_test
