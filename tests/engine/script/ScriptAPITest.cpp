/*
 * Checks what scripts can call: byte and float images, colour conversion, the random generator,
 * math and arrays. Most tests run statements through ScriptRun and then read the results in two
 * ways: numbers the script left in its variables, reached through Vars, and pixels that SetOutput
 * wrote to the output bitmap. Run gives 0 for a script that finished and 3 for one that raised an
 * exception. The test of float resizing works on CFloatImage directly, without a script.
 */
#include "engine/script/ScriptImage.h"
#include "engine/script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace script_api_test {

using namespace scripttest;

// The variables belong to the class and not to one host, so they can be read after a run, and they
// carry over into the next run unless a test resets them.
ScriptVariables& Vars()
{
    return CAngelScriptEngine::Variables();
}

// Runs a script's main on a 4 × 3 picture; the result of Run.
int RunOnPicture(ScriptRun& run, const CString& body, CQuickBitmap& out)
{
    static CQuickBitmap picture;
    MakePicture(picture, 4, 3);
    // The output starts as a copy of the input, so a script that never calls SetOutput leaves the
    // picture's own pixels there.
    out.CopyFrom(picture);
    return run.Run(u"void main() {\n" + body + u"\n}\n", &picture, &out);
}


TEST(ScriptAPI, InputsAreCopiedTopRowFirstAndOutputsFlippedBack)
{
    ScriptRun run;
    CQuickBitmap out;
    ASSERT_EQ(RunOnPicture(run,
                           u"image a(INPUT1); image b(INPUT); image@ c = image(INPUT2);\n"
                           u"VAR1 = a.Red(2, 1); VAR2 = b.Green(0, 2); VAR3 = c.width; VAR4 = a.height;\n"
                           u"a.SetRGB(0, 0, 300, -5, 128); a.SetOutput();",
                           out),
              0);
    // Red is 100 + x, which gives 102 in column 2. Green is y counted from the top, so row 2 of 3
    // reads 2; with the bottom row first it would read 0.
    EXPECT_EQ(Vars().var[0], 102.0f);
    EXPECT_EQ(Vars().var[1], 2.0f);
    // No second input: an empty image, and no warning.
    EXPECT_EQ(Vars().var[2], 0.0f);
    EXPECT_EQ(Vars().var[3], 3.0f);
    EXPECT_TRUE(run.host.m_warningLines.empty());
    const BYTE* p = PixelFromTop(out, 0, 0);
    // SetRGB clamps its arguments: 300 becomes 255 and -5 becomes 0. Alpha is not among them and
    // keeps the picture's 200.
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[3], 200);
    EXPECT_EQ(PixelFromTop(out, 3, 2)[2], 103);
}

TEST(ScriptAPI, AnInputWithoutPixelsGivesOnePixelAndAWarning)
{
    ScriptRun run;
    CQuickBitmap empty;
    CQuickBitmap out;
    ASSERT_EQ(run.Run(u"void main()\n{\n  image a(INPUT);\n  VAR1 = a.width * 10 + a.Red(0, 0);\n}\n", &empty, &out),
              0);
    // One pixel with red 0 gives 1 * 10 + 0. The image is declared on the third line of the
    // source, which is the line the warning must name.
    EXPECT_EQ(Vars().var[0], 10.0f);
    EXPECT_EQ(run.host.m_warningLines, std::vector<UINT>{3});
    EXPECT_TRUE(Contains(run.host.m_messages, u"WARNING : No input image exist"));
    // SetOutput of an image the node cannot take leaves the output alone.
    CQuickBitmap picture;
    MakePicture(picture, 4, 3);
    out.CopyFrom(picture);
    // There is no second input, so the image is empty and the output keeps its width of 4.
    ASSERT_EQ(run.Run(u"void main() { image a(INPUT2); a.SetOutput(); }", &picture, &out), 0);
    EXPECT_EQ(out.GetWidth(), 4);
}

TEST(ScriptAPI, AccessorsRaiseInsteadOfReachingOutside)
{
    ToneLog tones;
    // The picture is 4 × 3, so column 4 and row 3 are the first ones outside, and byte 48 is the
    // first past 4 * 3 * 4. Where several arguments are wrong, X is reported before Y and before
    // the channel, as Channel(4, 4, 0) shows. An empty image has no valid column, not even 0. The
    // sizes 65536 × 65536 multiply to 2^32, which would wrap to 0 in 32 bits, so the limit has to
    // be checked without that overflow.
    const struct {
        const char16_t* statement;
        const char16_t* text;
    } cases[] = {
        {u"a.Red(4, 0) = 1;", u"X Out of range"},
        {u"a.Blue(0, 3) = 1;", u"Y Out of range"},
        {u"a.Alpha(9, 9) = 1;", u"X Out of range"},
        {u"a.Channel(4, 0, 0) = 1;", u"Channel Out of range"},
        {u"a.Channel(4, 4, 0) = 1;", u"X Out of range"},
        {u"a.Pixel(0, 7).r = 1;", u"Y Out of range"},
        {u"a.RGBQUAD(4, 0).rgbRed = 1;", u"X Out of range"},
        {u"a.SetRGB(0, 3, 1, 1, 1);", u"Y Out of range"},
        {u"a.SetA(4, 0, 1);", u"X Out of range"},
        {u"VAR1 = a.Luma(0, 3);", u"Y Out of range"},
        {u"a[48] = 1;", u"Index out of bounds"},
        {u"f.Red(4, 0) = 1;", u"X Out of range"},
        {u"f.Channel(5, 0, 0) = 1;", u"Channel Out of range"},
        {u"f.Pixel(0, 3).a = 1;", u"Y Out of range"},
        {u"f.SetRGB(4, 0, 1, 1, 1);", u"X Out of range"},
        {u"VAR1 = f.Luma(9, 0);", u"X Out of range"},
        {u"image@ e = image(INPUT2); e.Red(0, 0) = 1;", u"X Out of range"},
        {u"image@ big = image(65536, 65536);", u"Image too large"},
        {u"fimage@ big = fimage(65536, 65536);", u"Image too large"},
        {u"a.Resize(100000, 100000);", u"Image too large"},
        {u"f.Resize(100000, 100000);", u"Image too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.statement).ToUtf8());
        ScriptRun run;
        CQuickBitmap out;
        // Both a and f are declared ahead of every statement, so a case can use either. The result
        // 3 is the value of asEXECUTION_EXCEPTION.
        EXPECT_EQ(RunOnPicture(run, CString(u"image a(INPUT); fimage f(INPUT);\n") + c.statement, out), 3);
        EXPECT_EQ(run.host.m_messages.back(), u"desc: " + CString(c.text));
    }
}

TEST(ScriptAPI, ColourSpacesMatchTheirWorkedNumbers)
{
    ScriptRun run;
    CQuickBitmap out;
    ASSERT_EQ(RunOnPicture(run,
                           u"image a(2, 1); a.SetRGB(0, 0, 128, 128, 128); a.SetRGB(1, 0, 255, 0, 0);\n"
                           u"a.RGB2YUV(); image b(a); b.YUV2RGB(); b.Resize(4, 2);\n"
                           u"image o(4, 3); o.Copy(a); o.Copy(o);\n"
                           u"VAR1 = b.width + b.height; o.SetOutput(); VAR2 = a.Red(0, 0);\n"
                           u"image g(1, 1); g.SetRGB(0, 0, 128, 128, 128); g.RGB2YUV(); g.YUV2RGB();\n"
                           u"VAR3 = g.Red(0, 0); VAR4 = g.Green(0, 0); VAR5 = g.Blue(0, 0);",
                           out),
              0);
    // Copy takes over the size of its source: o was made 4 × 3 and comes out 2 wide, and copying
    // it onto itself changes nothing.
    ASSERT_EQ(out.GetWidth(), 2);
    const BYTE* grey = PixelFromTop(out, 0, 0);
    const BYTE* red = PixelFromTop(out, 1, 0);
    EXPECT_EQ((std::vector<int>{grey[2], grey[1], grey[0]}), (std::vector<int>{128, 127, 127}));
    EXPECT_EQ((std::vector<int>{red[2], red[1], red[0]}), (std::vector<int>{76, 90, 255}));
    EXPECT_EQ(Vars().var[0], 6.0f);
    // Converting b back to RGB would have turned this 128 into 127, so the value shows that b,
    // constructed from a, has pixels of its own.
    EXPECT_EQ(Vars().var[1], 128.0f);
    // The way to YUV and back is not lossless: grey 128, 128, 128 returns as 127, 128, 126.
    EXPECT_EQ((std::vector<float>{Vars().var[2], Vars().var[3], Vars().var[4]}),
              (std::vector<float>{127, 128, 126}));
}

TEST(ScriptAPI, GeneratorMathAndArrays)
{
    ScriptRun run;
    CQuickBitmap out;
    ASSERT_EQ(RunOnPicture(run,
                           u"rndgen r; r.SetSeed(1); VAR1 = r.GetFloat(); VAR2 = r.GetSeed();\n"
                           u"rndgen q; q = r; VAR3 = q.GetSeed();\n"
                           u"VAR4 = clamp255(300) + clamp(5, 0, 2) + sqrt(16.0f) + fraction(2.25f);\n"
                           u"VAR5 = min(0.0f, -0.0f); VAR6 = max(-0.0f, 0.0f);\n"
                           u"array<int> list = {1, 2, 3}; int[] more(4); ZOOM = list.length() + more.length();",
                           out),
              0);
    // One draw moves the seed from 1 to 69070. The float is the low 15 bits of that seed, 69070 -
    // 65536 = 3534, divided by 32768.
    EXPECT_EQ(Vars().var[0], 3534.0f / 32768.0f);
    EXPECT_EQ(Vars().var[1], 69070.0f);
    // Assignment copies the generator's state, so q reports the seed r had reached.
    EXPECT_EQ(Vars().var[2], 69070.0f);
    EXPECT_EQ(Vars().var[3], 255.0f + 2.0f + 4.0f + 0.25f);
    // Equal values give the second argument.
    EXPECT_TRUE(std::signbit(Vars().var[4]));
    EXPECT_FALSE(std::signbit(Vars().var[5]));
    EXPECT_EQ(Vars().zoom, 7.0f);
    // The variables outlive this test, and a ZOOM of 7 would otherwise still be set for the next
    // script.
    Vars() = ScriptVariables();
}

TEST(ScriptAPI, FloatImagesScaleByteValuesAndClampOnOutput)
{
    ScriptRun run;
    CQuickBitmap out;
    ASSERT_EQ(RunOnPicture(run,
                           u"fimage f(INPUT); VAR1 = f.Red(1, 0) * 255; fimage g(f); g.Copy(g);\n"
                           u"g.SetRGB(0, 0, 2.0f, -1.0f, sqrt(-1.0f)); g.Pixel(1, 0).a = 0.5f;\n"
                           u"VAR2 = g.Luma(1, 0); g.SetOutput();",
                           out),
              0);
    // The float image holds bytes divided by 255, so column 1 with red 101 gives about 101 again
    // when multiplied by 255.
    EXPECT_NEAR(Vars().var[0], 101.0f, 1e-4);
    // On output 2.0 is cut to 255 and -1.0 to 0, and the NaN from sqrt(-1.0f) also becomes 0.
    EXPECT_EQ(PixelFromTop(out, 0, 0)[2], 255);
    EXPECT_EQ(PixelFromTop(out, 0, 0)[1], 0);
    EXPECT_EQ(PixelFromTop(out, 0, 0)[0], 0);
    // Half of 255 is 127.5, which is stored as 127.
    EXPECT_EQ(PixelFromTop(out, 1, 0)[3], 127);
    EXPECT_EQ(PixelFromTop(out, 3, 2)[2], 103);
    // Column 1 of the top row has red 101, green 0 and blue 1, so the green weight adds nothing
    // and the luma is about 0.0845. The alpha set to 0.5 has no part in it.
    EXPECT_NEAR(Vars().var[1], (0.2126 * 101 + 0.0722 * 1) / 255, 1e-6);
}

TEST(ScriptAPI, FloatResizeAveragesAreasAlongEachAxis)
{
    // Fills every one of the tall rows with the same reds, resizes, and returns the reds of the
    // result row by row from the first row. Only element 2 of a pixel is set and read.
    const auto resized = [](std::vector<float> reds, uint32_t width, uint32_t height, uint32_t tall = 1) {
        CFloatImage image;
        image.Create(static_cast<uint32_t>(reds.size()), tall);
        for (uint32_t y = 0; y < tall; ++y)
            for (size_t x = 0; x < reds.size(); ++x)
                image.PixelAt(static_cast<uint32_t>(x), y)[2] = reds[x];
        EXPECT_TRUE(image.Resize(width, height));
        std::vector<float> out;
        for (uint32_t y = 0; y < image.m_height; ++y)
            for (uint32_t x = 0; x < image.m_width; ++x)
                out.push_back(image.PixelAt(x, y)[2]);
        return out;
    };
    // Each new pixel covers two old ones: (1 + 3) / 2 = 2 and (5 + 7) / 2 = 6.
    EXPECT_EQ(resized({1, 3, 5, 7}, 2, 1), (std::vector<float>{2, 6}));
    EXPECT_EQ(resized({1, 3}, 4, 1), (std::vector<float>{1, 1, 3, 3}));
    // Each new pixel covers two thirds of an old one. The middle one takes a third from either
    // side, and the equal shares of 1 and 3 average to 2.
    EXPECT_EQ(resized({1, 3}, 3, 1), (std::vector<float>{1, 2, 3}));
    // Heights go the same way, after the width; 0 counts as 1.
    EXPECT_EQ(resized({2, 4}, 1, 2, 4), (std::vector<float>{3, 3}));
    EXPECT_EQ(resized({2, 4}, 0, 0), (std::vector<float>{3}));
}

// Stored scripts compile with unsafe references: a reference into an image's
// pixels can outlive the call that replaces them. Writing through it must
// reach memory that is still held and leave the images' new pixels as the
// same script without the write makes them. (The script library is not
// built with the sanitizers, so its writes into freed memory show only as
// changed pixels of the image that took that memory over.)
TEST(ScriptAPI, APixelReferenceKeptAcrossAReplacementWritesNoLivePixels)
{
    // The last two cases allocate a megabyte per image, 512 * 512 * 4 bytes and 256 * 256 * 16
    // bytes. They replace the old pixels, create b in the old size and output b, so a stray write
    // would show in the picture compared.
    const struct {
        const char16_t* keep;  // the helper, with $WRITE where it writes through its reference
        const char16_t* main;
    } cases[] = {
        {u"void keep(uint8 &inout p, image@ i) { i.Resize(40, 30); $WRITE p = 77; }",
         u"image a(INPUT); keep(a.Red(1, 1), a); a.SetOutput();"},
        {u"void keep(uint8 &inout p, image@ i) { i.Resize(2, 1); $WRITE p = 77; }",
         u"image a(INPUT); keep(a[20], a); a.SetOutput();"},
        {u"void keep(pixel &inout p, image@ i) { i.Copy(image(6, 5)); $WRITE p.r = 77; }",
         u"image a(INPUT); keep(a.Pixel(1, 1), a); a.SetOutput();"},
        {u"void keep(RGBQUAD &inout p, image@ i) { i.Resize(3, 3); $WRITE p.rgbRed = 77; }",
         u"image a(INPUT); keep(a.RGBQUAD(1, 1), a); a.SetOutput();"},
        {u"void keep(float &inout p, fimage@ i) { i.Resize(40, 30); $WRITE p = 0.5f; }",
         u"fimage a(INPUT); keep(a.Channel(2, 1, 1), a); a.SetOutput();"},
        {u"image@ g;\nvoid keep(uint8 &inout p) { @g = null; image b(INPUT); b.SetOutput(); $WRITE p = 77; }",
         u"@g = image(INPUT); keep(g.Alpha(1, 1));"},
        // Pixels of a megabyte and more are mapped, and a freed mapping is
        // handed to the next image of its size: a reference into the old
        // pixels would write into the new image.
        {u"void keep(uint8 &inout p, image@ i) { i.Resize(256, 256); image b(512, 512); $WRITE p = 77; "
         u"b.SetOutput(); }",
         u"image a(512, 512); keep(a.Red(1, 1), a);"},
        {u"void keep(float &inout p, fimage@ i) { i.Copy(fimage(2, 2)); fimage b(256, 256); $WRITE p = 0.5f; "
         u"b.SetOutput(); }",
         u"fimage a(256, 256); keep(a.Green(1, 1), a);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.keep).ToUtf8());
        CQuickBitmap picture;
        MakePicture(picture, 4, 3);
        CQuickBitmap written, plain;
        for (const bool write : {true, false}) {
            CString source(c.keep);
            // The write runs in the first pass and sits behind if (false) in the second. The two
            // scripts are otherwise the same, so any difference between the outputs comes from the
            // write.
            source.Replace(u"$WRITE", write ? u"" : u"if (false)");
            ScriptRun run;
            EXPECT_EQ(run.Run(source + u"\nvoid main() { " + c.main + u" }\n", &picture, write ? &written : &plain), 0);
        }
        ASSERT_TRUE(plain.IsValid());
        // The sizes must agree before the bytes are compared, because the length is taken from
        // written alone.
        ASSERT_EQ(written.GetWidth(), plain.GetWidth());
        ASSERT_EQ(written.GetHeight(), plain.GetHeight());
        EXPECT_TRUE(std::equal(written.GetBits(), written.GetBits() + size_t(written.GetWidth()) * written.GetHeight() * 4,
                               plain.GetBits()));
    }
    EXPECT_EQ(CScriptPixelKeeper::KeptBuffers(), 0u) << "the keeper lives only while a script runs";
}

}  // namespace script_api_test
