// The painterly stage: its switches, brushes and papers from the library
// folder (reported once when missing), the brush variant, the shrunk fill,
// tonal companions, the text enlargement, the ink, the painted shadow, the
// mask shake, and a seeded render of a node path that must not depend on the
// number of threads.

#include "library/TextureBankSource.h"
#include "objects/DrawObject.h"
#include "objects/PainterlyInk.h"
#include "objects/PainterlyMedia.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Random.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ISImageEx.h"
#include "tests/common/ScratchFolder.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace painterly_test {
using Rgb = std::array<BYTE, 3>;
// The nine channel values differ and rise from blue to red and from paper to paper: 20, 40, 60,
// then 80, 100, 120, then 180, 200, 220. A resulting tone therefore tells which paper and which
// channel it came from.
const Rgb kPaper1{60, 40, 20};
const Rgb kPaper2{120, 100, 80};
const Rgb kPaper3{220, 200, 180};

// Returns a copy, so a snapshot taken before ApplyPainterly stays as it was when the stage later
// changes the image.
std::vector<BYTE> Bytes(const CDIBSection& image)
{
    return std::vector<BYTE>(image.GetBits(), image.GetBits() + image.ByteCount());
}

// The colour goes in as B, G, R, A, the order in memory and the reverse of the Rgb arrays and the
// RGB macro. The image is created anew here, so its former size and content do not matter.
void Uniform(CDIBSection& image, int w, int h, BYTE b, BYTE g, BYTE r, BYTE a)
{
    image.Create(w, h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        BYTE* p = image.GetBits() + i * 4;
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
}

class Painterly : public ::testing::Test {
protected:
    // The program folder is global state, so TearDown has to empty it again or the next test would
    // look for its media in this scratch folder. Googletest calls TearDown before the fixture's
    // members are destroyed, so the setting is gone before the scratch object is.
    void SetUp() override
    {
        VsSetProgramFolder(CString::FromUtf8(scratch.Path()));
    }
    void TearDown() override { VsSetProgramFolder(CString()); }
    // A picture under NPR/<name>, R, G, B of each pixel from colour(x, y).
    void WritePicture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& colour)
    {
        // The name carries its own subfolder ("Brushes/Ink.png"), hence the directories made from
        // the parent path. The picture is written as PNG whatever the extension, so a .pn0, .pn1
        // or .pt1 file here is a PNG with another name.
        const std::string path = "NPR/" + name;
        std::filesystem::create_directories(std::filesystem::path(scratch.Child(path)).parent_path());
        CISImageEx image;
        // A failed ASSERT in a helper leaves just the helper: the calling test goes on and then
        // fails on the picture it lacks.
        ASSERT_EQ(image.Create(w, h, 24), 0u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = colour(x, y);
                // Three bytes per pixel, red first, with rows packed end to end and no padding, so
                // pixel (x, y) starts at (y * w + x) * 3.
                std::copy(c.begin(), c.end(), image.GetBits() + (size_t(y) * w + x) * 3);
            }
        ASSERT_EQ(image.SaveFile(scratch.ChildC(path), IS_TYPE_PNG), 0u);
    }
    void WriteFlat(const std::string& name, int w, int h, Rgb c)
    {
        WritePicture(name, w, h, [c](int, int) { return c; });
    }
    std::vector<std::string> Missing() const
    {
        std::vector<std::string> names;
        const CStringList& list = textures.missing;
        // GetNext returns the current entry and moves p on; p becomes null after the last one,
        // which ends the loop. The order of reporting is kept.
        for (POSITION p = list.GetHeadPosition(); p;) names.push_back(list.GetNext(p).ToUtf8());
        return names;
    }

    TextureBankSource textures;
    ScratchFolder scratch;
};

// A Bézier rectangle whose rendered image is a uniform colour.
std::unique_ptr<CDrawObject> Rectangle(int w = 60, int h = 40)
{
    // The final 2 is a margin on each side. The picture is then filled by hand with blue 100,
    // green 150 and red 200, so a test can call ApplyPainterly without rendering first and look
    // for green 150 where nothing was painted.
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, w, h, 2);
    Uniform(o->RenderedImage, w, h, 100, 150, 200, 255);
    o->NPRPenStrength = 1.0f;
    o->NPRPenColor = RGB(255, 0, 0);
    return o;
}

// Points into the object's image at B, G, R, A; index 0 is blue and index 1 green. The pointer is
// good until that image is created again.
const BYTE* Centre(const CDrawObject& o)
{
    return RenderedPixel(o, o.RenderedImage.GetWidth() / 2, o.RenderedImage.GetHeight() / 2);
}

TEST_F(Painterly, PenAndFillSwitches)
{
    WriteFlat("Brushes/Ink.png", 20, 8, {0, 0, 0});
    WriteFlat("Paper/Black.png", 8, 8, {0, 0, 0});
    for (int setting : {0, 1, 2, 3}) {
        // The switches are not plain booleans: 2 is off although it is not zero.
        const bool on = setting == 1 || setting == 3;
        auto pen = Rectangle();
        pen->NPRPen = u"Ink.png";
        pen->NPR_Pen_on = setting;
        // The snapshot also serves the held object below, because Rectangle gives each object the
        // same starting picture.
        const std::vector<BYTE> before = Bytes(pen->RenderedImage);
        pen->ApplyPainterly(1, 1);
        EXPECT_EQ(Bytes(pen->RenderedImage) != before, on) << "pen " << setting;
        // The pen allowed by the switch but not by the pipeline draws nothing.
        auto held = Rectangle();
        held->NPRPen = u"Ink.png";
        held->NPR_Pen_on = setting;
        held->ApplyPainterly(1, 0);
        EXPECT_EQ(Bytes(held->RenderedImage), before);

        auto fill = Rectangle();
        fill->NPRPaper = u"Black.png";
        fill->NPRPaperMode = DARKEN;
        fill->NPR_Fill_on = setting;
        fill->ApplyPainterly(1, 0);
        // DARKEN with black paper takes green from 150 to 0, so one channel of one pixel is enough
        // to tell whether the fill ran.
        EXPECT_EQ(Centre(*fill)[1], on ? 0 : 150) << "fill " << setting;
    }
    // A short frame-by-frame node path draws no pen.
    auto frame = PlacedObject(OBJ_POLYNOME, 0, 0, 60, 40, 2);
    Uniform(frame->RenderedImage, 60, 40, 100, 150, 200, 255);
    frame->Polynome.AddNode(0, 0, NODE_START);
    frame->Polynome.AddNode(1000, 0, NODE_LINE);
    frame->Polynome.AddNode(1000, 1000, NODE_LINE_CLOSE);
    frame->PathProgress = 1000;
    frame->NPRPen = u"Ink.png";
    frame->NPR_Pen_on = 1;
    frame->NPRPenStrength = 1.0f;
    // The same object is painted twice and FBFID is the one thing changed in between. The
    // unchanged picture at 7 is thus due to FBFID, not to a path or pen that could not draw
    // anyway.
    frame->FBFID = 7;
    const std::vector<BYTE> before = Bytes(frame->RenderedImage);
    frame->ApplyPainterly(1, 1);
    EXPECT_EQ(Bytes(frame->RenderedImage), before);
    frame->FBFID = 0;
    frame->ApplyPainterly(1, 1);
    EXPECT_NE(Bytes(frame->RenderedImage), before);
    // A mistyped file name would also leave the pictures unchanged and let the "off" cases pass;
    // the empty list rules that out.
    EXPECT_TRUE(Missing().empty());
}

TEST_F(Painterly, NoneIsClearedAndAMissingFileIsReportedOnce)
{
    auto none = Rectangle();
    none->NPR_Pen_on = none->NPR_Fill_on = 1;
    // No such file exists in the scratch folder, so the name itself must be recognised: it is
    // cleared without being reported as missing.
    none->NPRPen = u"None.jpg";
    none->NPRPaper = u"None.jpg";
    none->ApplyPainterly(1, 1);
    EXPECT_TRUE(none->NPRPen.IsEmpty());
    EXPECT_TRUE(none->NPRPaper.IsEmpty());
    EXPECT_TRUE(Missing().empty());

    auto gone = Rectangle();
    gone->NPR_Pen_on = gone->NPR_Fill_on = 1;
    gone->NPRPen = u"Gone.png";
    gone->NPRPaper = u"Lost.png";
    const std::vector<BYTE> before = Bytes(gone->RenderedImage);
    gone->ApplyPainterly(1, 1);
    // The first call reports both names and clears them, which leaves the second call nothing to
    // look up. The list therefore holds each name once, the pen before the paper and without the
    // folder, and the picture stays as it was.
    gone->ApplyPainterly(1, 1);
    EXPECT_EQ(Missing(), (std::vector<std::string>{"Gone.png", "Lost.png"}));
    EXPECT_TRUE(gone->NPRPen.IsEmpty());
    EXPECT_TRUE(gone->NPRPaper.IsEmpty());
    EXPECT_EQ(Bytes(gone->RenderedImage), before);
}

TEST_F(Painterly, XRaySparkleAndPackagesSkipTheStage)
{
    WriteFlat("Paper/Black.png", 8, 8, {0, 0, 0});
    for (int kind = 0; kind < 3; ++kind) {
        auto o = Rectangle();
        // These fill settings turn the picture black when the stage runs, as the switch test
        // shows. Unchanged bytes together with a return of 0 hence mean that the stage was skipped
        // for the drop type or the package.
        o->NPR_Fill_on = 1;
        o->NPRPaper = u"Black.png";
        o->NPRPaperMode = DARKEN;
        if (kind == 0) o->DropType = EFF_XRAY;
        if (kind == 1) o->DropType = EFF_SPARKLE;
        if (kind == 2) {
            const BYTE package[4] = {1, 2, 3, 4};
            o->SetPackageData(package, 4);
        }
        const std::vector<BYTE> before = Bytes(o->RenderedImage);
        EXPECT_EQ(o->ApplyPainterly(1, 1), 0);
        EXPECT_EQ(Bytes(o->RenderedImage), before) << kind;
    }
}

TEST(PainterlyMedia, Pn0BrushesStartOnAVariantOfTheObjectId)
{
    // Low bytes of characters 1..3: 'A' + 'B' + 'C' = 198, 'A' + 'B' + 'D' = 199.
    EXPECT_EQ(BrushStartVariant(u"Dry.pn0", u"0ABC12345678"), 0);
    // 199 % 3 = 1, and the extension is matched whatever its case.
    EXPECT_EQ(BrushStartVariant(u"Dry.PN0", u"0ABD12345678"), 1);
    // 'A' + 'B' + 'E' = 200 and 200 % 3 = 2, so the three ids up to here reach each of the three
    // variants.
    EXPECT_EQ(BrushStartVariant(u"Dry.pn0", u"9ABE"), 2);
    // The id that gives 1 for a .pn0 brush gives 0 here: other extensions have no variants to
    // choose from.
    EXPECT_EQ(BrushStartVariant(u"Dry.png", u"0ABD12345678"), 0);
    EXPECT_EQ(BrushStartVariant(u"Dry.pn0", u""), 0);
    EXPECT_EQ(BrushStartVariant(u"Dry.pn0", u"0A"), 65 % 3);  // a short id counts its missing characters as 0
}

TEST_F(Painterly, ShakeTextureOffShrinksTheFillInsideTheStrokes)
{
    // A 40-pixel brush without ink: the fill shrinks by 40 div 4 + 1 = 11 on every side.
    WriteFlat("Brushes/Blank.png", 10, 40, {255, 255, 255});
    auto o = Rectangle(100, 80);
    o->NPRPen = u"Blank.png";
    o->NPR_Pen_on = 1;
    o->NPRShakeTexture = 0;
    o->ApplyPainterly(0, 1);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            // 100 - 11 = 89 and 80 - 11 = 69 are the first column and row of the far border. The
            // border loses its alpha, while the inside keeps both alpha 255 and green 150.
            const bool frame = x < 11 || x >= 89 || y < 11 || y >= 69;
            const BYTE* p = RenderedPixel(*o, x, y);
            // ASSERT stops at the first wrong pixel; EXPECT could print thousands of failures for
            // one shifted edge.
            ASSERT_EQ(p[3], frame ? 0 : 255) << x << " " << y;
            if (!frame) {
                ASSERT_EQ(p[1], 150);
            }
        }
}

TEST_F(Painterly, TonalPapersBringTheirCompanions)
{
    // The object names just the first paper; the stage finds the others by the last digit of the
    // extension. A .pn1 file goes with .pn2, a .pt1 file with .pt2 and .pt3.
    WriteFlat("Paper/Tone.pn1", 4, 4, kPaper1);
    WriteFlat("Paper/Tone.pn2", 4, 4, kPaper2);
    WriteFlat("Paper/Tri.pt1", 4, 4, kPaper1);
    WriteFlat("Paper/Tri.pt2", 4, 4, kPaper2);
    WriteFlat("Paper/Tri.pt3", 4, 4, kPaper3);
    WriteFlat("Paper/Lone.pt1", 4, 4, kPaper1);
    WriteFlat("Paper/Lone.pt2", 4, 4, kPaper2);
    WriteFlat("Paper/Solo.pn1", 4, 4, kPaper1);
    // A black pixel made brightness 150 by the offset: one paper fades green
    // to red (53), two give the second paper's blue (80), three fade its
    // green to red (114).
    struct Case {
        const char16_t* paper;
        // Worked for one paper: levels and fades are 32 wide, and 150 lies 22 into the fade from
        // 40 to 60 that starts at 128, so 40 + 20 * 22 / 32 = 53. With three papers they are 14
        // wide, and 150 lies 10 into the fade from 100 to 120 that starts at 140, so 100 + 20 * 10
        // / 14 = 114.
        int tone;
    } cases[] = {{u"Tone.pn1", 80}, {u"Tri.pt1", 114}, {u"Lone.pt1", 80}, {u"Solo.pn1", 53}};
    for (const Case& c : cases) {
        auto o = Rectangle(8, 8);
        Uniform(o->RenderedImage, 8, 8, 0, 0, 0, 255);
        o->NPR_Fill_on = 1;
        o->NPRPaper = c.paper;
        o->NPRMultistage = 1;
        o->NPRMultiStageCoef = 150;
        // WATERCOLOR on a black pixel yields the tone itself, equal in all three channels, which
        // is why reading blue suffices.
        o->NPRPaperMode = WATERCOLOR;
        o->ApplyPainterly(1, 0);
        EXPECT_EQ(Centre(*o)[0], c.tone) << CString(c.paper).ToUtf8();
    }
    // Solo has no second paper and Lone no third. An absent companion reduces the number of tones
    // and is not reported, unlike an absent first paper.
    EXPECT_TRUE(Missing().empty());
}

TEST_F(Painterly, SmallTextIsPaintedEnlarged)
{
    auto text = PlacedObject(OBJ_POLYNOME, 0, 0, 60, 24, 2);  // inner height 20
    text->SubType = OBJ_POLYNOME_TEXT;
    text->Text = u"Hi";
    text->NPRTextOn = 1 | 4;
    // The values fit 90 divided by the height of a line: 90 / 20 = 4.5 here and 90 / 10 = 9 for
    // two lines. The 4 in NPRTextOn is what asks for the enlargement; with 1 alone the scale is 1.
    EXPECT_DOUBLE_EQ(text->GetTextNPRScale(), 4.5);
    text->Text = u"Hi\nyou";  // two lines of 10
    EXPECT_DOUBLE_EQ(text->GetTextNPRScale(), 9.0);
    text->NPRTextOn = 1;
    EXPECT_DOUBLE_EQ(text->GetTextNPRScale(), 1.0);
    // The inner height is 100, where 90 / 100 would make the text smaller; the scale stays at 1
    // instead.
    auto tall = PlacedObject(OBJ_POLYNOME, 0, 0, 60, 104, 2);
    tall->SubType = OBJ_POLYNOME_TEXT;
    tall->NPRTextOn = 4;
    EXPECT_DOUBLE_EQ(tall->GetTextNPRScale(), 1.0);

    // Painted at 4.5 times the size, brought back and sharpened: the size
    // returns and a flat paper leaves a flat picture.
    WriteFlat("Paper/Grey.png", 4, 4, {128, 128, 128});
    // Back to one line, since the text still held two and would be painted at 9 times the size.
    text->Text = u"Hi";
    text->NPRTextOn = 1 | 4;
    Uniform(text->RenderedImage, 60, 24, 10, 200, 90, 255);
    text->NPR_Fill_on = 1;
    text->NPRPaper = u"Grey.png";
    // GOUACHE on grey 128 leaves a colour as it is. Green must then be 200 in each pixel, edges
    // included, unless enlarging, reducing or sharpening disturbs a flat area.
    text->NPRPaperMode = GOUACHE;
    text->ApplyPainterly(1, 0);
    // The loop below reads 60 x 24 pixels, so a wrong size has to end the test first.
    ASSERT_EQ(text->RenderedImage.GetWidth(), 60);
    ASSERT_EQ(text->RenderedImage.GetHeight(), 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(RenderedPixel(*text, x, y)[1], 200) << x << " " << y;
}

TEST(PainterlyInk, ColouringAtFullAndHalfInk)
{
    // Pixel B, G, R = 0, 100, 0 (luminance 58), alpha 100; ink colour R, G, B = 10, 20, 30.
    struct Case {
        int colouring;
        int stroke;
        std::array<int, 4> result;
    } cases[] = {
        {0, 255, {29, 19, 9, 255}},
        {0, 128, {15, 59, 5, 228}},
        // Overlay: luminance 116, chroma kept; then 255/256 of it.
        {1, 255, {57, 156, 57, 255}},
        // Half ink keeps a dark pixel's luminance.
        {1, 128, {0, 99, 0, 228}},
        {2, 255, {0, 40, 0, 255}},
        {2, 128, {0, 98, 0, 228}},
        {1, 0, {0, 100, 0, 100}},
    };
    // Plain colouring weighs pixel and ink by 255 - stroke and stroke over 256: green at half ink
    // is (100 * 127 + 20 * 128) / 256 = 59. Alpha adds the stroke and stops at 255: 100 + 128 =
    // 228, 100 + 255 gives 255. A stroke of 0 leaves the pixel exactly alone, without the loss
    // from 100 to 99 that rounding causes elsewhere.
    for (const Case& c : cases) {
        BYTE p[4] = {0, 100, 0, 100};
        CPainterlyInk ink;
        ink.strength = 1.0f;
        ink.colouring = c.colouring;
        // RGB takes red first while the pixel starts with blue, so this ink appears in the results
        // as roughly 30, 20, 10.
        ink.colour = RGB(10, 20, 30);
        ApplyInk(p, c.stroke, ink);
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), c.result) << c.colouring << " " << c.stroke;
    }
}

TEST_F(Painterly, ShadowIsPaintedWithThePaper)
{
    WriteFlat("Paper/Grey.png", 3, 3, {102, 102, 102});
    for (int usePaper : {0, 1}) {
        auto o = Rectangle(8, 8);
        o->DropType = EFF_NORMALDROP;
        o->DropColor = RGB(1, 2, 3);
        // The shadow has its own size, 5 x 4, apart from the 8 x 8 picture. Being uniform, it can
        // be checked at one pixel, the eighth of its 20.
        Uniform(o->DropImage, 5, 4, 0, 0, 0, 50);
        o->NPRShadowPaint = 1;
        o->NPRUsePaperShadow = usePaper;
        o->NPR_Fill_on = 1;
        o->NPRPaper = u"Grey.png";
        o->NPRPaperMode = WATERCOLOR;
        o->ApplyPainterly(1, 0);
        const BYTE* p = o->DropImage.GetBits() + 4 * 7;
        // Alpha 50 painted to 200; on grey paper 200 × (255 - 102) >> 8.
        const std::array<int, 4> expected = usePaper ? std::array<int, 4>{3, 2, 1, 119} : std::array<int, 4>{0, 0, 0, 200};
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), expected) << usePaper;
    }
}

// Moving pixels about inside a flat area changes nothing, so the mask needs the upright edge in
// its middle for a shake to show.
std::vector<BYTE> EdgeMask(int w, int h)
{
    std::vector<BYTE> mask(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) mask[size_t(y) * w + x] = 255;
    return mask;
}

// The table the shake draws after VsSrand(seed) at amplitude A: dx, then dy.
std::vector<float> ExpectedJitter(unsigned seed, int amplitude)
{
    // This reseeds the shared generator, so whoever needs a known sequence afterwards has to seed
    // again, as the tests do before each shake they compare. The 200 draws must be made in table
    // order; a draw of 16383 gives an offset of 0.
    VsSrand(seed);
    std::vector<float> table(200);
    for (float& v : table) v = float((VsRand() - 16383) / 32767.0 * amplitude);
    return table;
}

std::vector<float> Jitter(const CDrawObject& o)
{
    // Needs a table: call it after a shake with a coefficient other than 0, because the pointer is
    // null until then.
    return std::vector<float>(o.NPRJitterTable.get(), o.NPRJitterTable.get() + CDrawObject::kJitterTableFloats);
}

TEST(PainterlyShake, AmplitudeFollowsSizeCoefficientAndBevel)
{
    CDrawObject o;
    // With coefficient 0 the mask is left alone and no table is even allocated.
    o.NPRShakeCoef = 0;
    std::vector<BYTE> mask = EdgeMask(400, 300);
    o.ShakeMask(mask.data(), 400, 300);
    EXPECT_EQ(mask, EdgeMask(400, 300));
    EXPECT_EQ(o.NPRJitterTable, nullptr);

    // 300 div 20 + 5 = 20 pixels; half of it with a bevel.
    for (int bevel : {0, 1}) {
        CDrawObject shaken;
        shaken.NPRShakeCoef = 100;
        shaken.BevelType = bevel;
        VsSrand(11);
        shaken.ShakeMask(mask.data(), 400, 300);
        EXPECT_EQ(Jitter(shaken), ExpectedJitter(11, bevel ? 10 : 20)) << bevel;
        EXPECT_EQ(shaken.NPRShakeCoefUsed, 100);
    }
    // By now the mask has been shaken twice, once per bevel setting; this shows that the table is
    // applied and not merely drawn.
    EXPECT_NE(mask, EdgeMask(400, 300));

    // Text painted 4.5 times larger is shaken less: 20 / 3 / 4.5 + 2 × 20 / 3 = 14.8.
    auto text = PlacedObject(OBJ_POLYNOME, 0, 0, 400, 24, 2);
    text->SubType = OBJ_POLYNOME_TEXT;
    text->NPRTextOn = 4;
    text->NPRShakeCoef = 100;
    VsSrand(11);
    text->ShakeMask(mask.data(), 400, 300);
    EXPECT_EQ(Jitter(*text), ExpectedJitter(11, 14));
}

TEST(PainterlyShake, TableIsRenewedOnChosenFramesAndNewCoefficients)
{
    CDrawObject o;
    o.NPRShakeCoef = 100;
    std::vector<BYTE> mask = EdgeMask(40, 40);
    // Seeded once for the whole test: a renewed table continues the sequence and so differs from
    // the one before, while an equal table means that nothing was drawn.
    VsSrand(3);
    o.ShakeMask(mask.data(), 40, 40);
    const std::vector<float> first = Jitter(o);
    // NPRFrameSkip 0: once per coefficient.
    o.NPR_Fill_on = 1;
    o.ShakeMask(mask.data(), 40, 40);
    EXPECT_EQ(Jitter(o), first);
    o.NPRShakeCoef = 50;
    o.ShakeMask(mask.data(), 40, 40);
    EXPECT_NE(Jitter(o), first);

    // Every second frame while the fill is painterly.
    o.NPRFrameSkip = 2;
    const std::vector<float> second = Jitter(o);
    // Frame 3 is not a multiple of 2 and keeps the table; frame 4 is one and renews it.
    o.AnimationFrame = 3;
    o.ShakeMask(mask.data(), 40, 40);
    EXPECT_EQ(Jitter(o), second);
    o.AnimationFrame = 4;
    o.ShakeMask(mask.data(), 40, 40);
    EXPECT_NE(Jitter(o), second);
    const std::vector<float> third = Jitter(o);
    // Setting 2 counts as off. Frame 4 would still qualify, so the kept table shows that renewal
    // by frame also needs the fill switched on.
    o.NPR_Fill_on = 2;
    o.ShakeMask(mask.data(), 40, 40);
    EXPECT_EQ(Jitter(o), third);
}

// A node-path triangle with a striped brush, two tonal papers, ink and a
// drop shadow, rendered whole from a seeded generator.
std::unique_ptr<CDrawObject> PaintedTriangle(int w = 48, int h = 36)
{
    auto o = PlacedObject(OBJ_POLYNOME, 3, 5, w, h, 4);
    o->Polynome.AddNode(0, 0, NODE_START);
    o->Polynome.AddNode(1000, 200, NODE_LINE);
    o->Polynome.AddNode(300, 1000, NODE_LINE_CLOSE);
    o->PathProgress = 1000;
    o->FillColor = RGB(40, 160, 220);
    // This id gives 199 % 3 = 1, so the .pn0 brush starts on variant 1.
    o->ObjectId = u"0ABD12345678";
    o->NPR_Pen_on = 1;
    o->NPR_Fill_on = 1;
    o->NPRPen = u"Stripes.pn0";
    o->NPRPenStrength = 0.8f;
    o->NPRPenColor = RGB(20, 10, 90);
    o->NPRPaper = u"Tone.pn1";
    o->NPRMultistage = 1;
    o->NPRPaperMode = SOFTLIGHT;
    o->NPRFillStrength = 0.9f;
    o->DropType = EFF_NORMALDROP;
    return o;
}

std::vector<BYTE> RenderPainted(int threads)
{
    // The pool is shared by the whole program, so the count is set back to 0 at the end; otherwise
    // later tests would run with this one's threads.
    CWorkerPool::Shared().SetThreadCount(threads);
    // Large enough for the pixel pass to split into many row bands.
    auto o = PaintedTriangle(320, 240);
    // Seeded right before Render, so both runs draw the same numbers whatever used the generator
    // earlier.
    VsSrand(5);
    o->Render();
    std::vector<BYTE> out = Bytes(o->RenderedImage);
    const std::vector<BYTE> drop = Bytes(o->DropImage);
    // The shadow's bytes follow the picture's, so one comparison covers both images.
    out.insert(out.end(), drop.begin(), drop.end());
    CWorkerPool::Shared().SetThreadCount(0);
    return out;
}

TEST_F(Painterly, SeededNodePathRenderIsGoldenAtAnyThreadCount)
{
    // Red follows the column, green the row and blue a checkerboard, so a brush sampled one pixel
    // off changes the result. The paper below varies in the same way, with blue 40 under green 120
    // to 150 under red 164 to 200, which keeps its tone levels in order.
    WritePicture("Brushes/Stripes.pn0", 12, 6, [](int x, int y) {
        return Rgb{BYTE(x * 20), BYTE(255 - y * 40), BYTE((x + y) % 2 ? 0 : 255)};
    });
    WritePicture("Paper/Tone.pn1", 5, 7, [](int x, int y) { return Rgb{BYTE(200 - x * 9), BYTE(120 + y * 5), 40}; });
    WriteFlat("Paper/Tone.pn2", 3, 3, kPaper3);
    const std::vector<BYTE> one = RenderPainted(1);
    const std::vector<BYTE> eight = RenderPainted(8);
    EXPECT_EQ(one, eight);

    auto o = PaintedTriangle();
    VsSrand(5);
    o->Render();
    ASSERT_EQ(o->RenderedImage.GetWidth(), 48);
    ASSERT_EQ(o->RenderedImage.GetHeight(), 36);
    EXPECT_TRUE(Missing().empty());
    auto plain = PaintedTriangle();
    // The same seed and scene with the pen off must differ; otherwise the golden pixels could not
    // vouch for the brush strokes.
    plain->NPR_Pen_on = 0;
    VsSrand(5);
    plain->Render();
    EXPECT_NE(Bytes(plain->RenderedImage), Bytes(o->RenderedImage)) << "the pen shows";
    // Golden pixels (x, y from the top): B, G, R, A.
    struct Golden {
        int x, y;
        std::array<int, 4> bgra;
    } golden[] = {
        {4, 4, {202, 143, 75, 255}},    {24, 6, {218, 162, 83, 104}},  {46, 8, {122, 47, 34, 204}},
        {36, 16, {128, 54, 37, 255}},   {28, 20, {255, 209, 107, 234}}, {20, 14, {255, 202, 97, 255}},
        {12, 30, {255, 195, 89, 43}},   {2, 20, {255, 195, 89, 0}},
    };
    // The last golden pixel has alpha 0 and still a fixed colour, so a change to the colour kept
    // under transparent pixels fails here too.
    for (const Golden& g : golden) {
        const BYTE* p = RenderedPixel(*o, g.x, g.y);
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), g.bgra) << g.x << " " << g.y;
    }
}

}  // namespace painterly_test
