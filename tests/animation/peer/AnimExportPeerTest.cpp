// Other programs read what the animation writers make: ImageMagick and
// giflib see the GIF's frames, delays, sizes and endless loop; ImageMagick
// measures the JPEG sequence and finds every frame in its cell of the sprite
// sheet; libxml2's HTML parser accepts the page made from the factory template.

#include "animation/AnimExportFixture.h"
#include "exchange/peer/PeerTools.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace anim_export_peer_test {

using namespace exporttest;

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class AnimExportPeer : public AnimExportTest {
protected:
    // Frames with gradients, so that a misplaced cell shows; red tells frame i.
    void MakeGradientFrames(int count, int w, int h)
    {
        frames.previewJpegs.RemoveAll();
        for (int i = 0; i < count; ++i)
            frames.previewJpegs.Add(FrameFile("g" + std::to_string(i) + ".jpg", w, h, [=](int x, int y, BYTE* p) {
                p[0] = FrameRed(i), p[1] = BYTE(x * 255 / w), p[2] = BYTE(y * 255 / h);
            }));
    }
};

// The delays add up to the animation's length: each frame ends where the
// exact time line, rounded to hundredths, puts its end.
TEST_F(AnimExportPeer, GifDelaysSizesAndLoopAsImageMagickAndGiflibSeeThem)
{
    struct Case {
        int frames, change, exportFps;
        std::vector<int> delays;
    };
    const Case cases[] = {
        // 15 of 30 frames a second: 0, 2, 4, 6, 8 and the last; 6 × 6.67 = 40.
        {10, 1, 15, {7, 6, 7, 7, 6, 7}},
        // 31 frames at 30 a second last 103 hundredths.
        {31, 0, 0, {3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        MakeGradientFrames(c.frames, 32, 24);
        settings.change = c.change;
        settings.exportFps = c.exportFps;
        const std::string gif = Choose("anim" + std::to_string(c.frames) + ".gif");
        writer->ExportGif();

        const ChildResult frames = RunPeer("imagemagick", {"/usr/bin/identify", "-format", "%T %w %h\n", gif});
        std::string expected;
        int sum = 0;
        for (int delay : c.delays) expected += std::to_string(delay) + " 32 24\n", sum += delay;
        EXPECT_EQ(frames.output, expected);
        const int rate = c.change ? c.exportFps : settings.documentFps;
        EXPECT_NEAR(sum, double(c.delays.size()) * 100.0 / rate, 1.0);
        const ChildResult verbose = RunPeer("imagemagick", {"/usr/bin/identify", "-verbose", gif + "[0]"});
        EXPECT_NE(verbose.output.find("Iterations: 0"), std::string::npos) << verbose.output;

        const ChildResult text = RunPeer("giflib-tools", {"/usr/bin/giftext", gif});
        EXPECT_EQ(Count(text.output, "Image #"), c.delays.size()) << text.output;
        int listed = 0;
        for (size_t at = text.output.find("DelayTime: "); at != std::string::npos;
             at = text.output.find("DelayTime: ", at + 1))
            listed += std::atoi(text.output.c_str() + at + 11);
        EXPECT_EQ(listed, sum) << text.output;
        EXPECT_NE(text.output.find("GIF file terminated normally"), std::string::npos) << text.output;
    }
}

TEST_F(AnimExportPeer, JpgSequenceSizesAsImageMagickMeasuresThem)
{
    MakeGradientFrames(4, 40, 30);
    settings.resize = 1;
    settings.newWidth = 20, settings.newHeight = 15;
    Choose("seq.jpg");
    writer->ExportJpgSequence();
    for (int k = 1; k <= 4; ++k) {
        const std::string file = folder.Child("out/seq00000" + std::to_string(k) + ".jpg");
        EXPECT_EQ(RunPeer("imagemagick", {"/usr/bin/identify", "-format", "%m %w %h", file}).output, "JPEG 20 15");
    }
}

TEST_F(AnimExportPeer, EverySheetCellHoldsItsFrameAndThePageParses)
{
    constexpr int kW = 32, kH = 24, kFrames = 6;
    MakeGradientFrames(kFrames, kW, kH);
    const std::string page = Choose("sprite page.html");
    writer->ExportCssSprite();
    const std::string sheet = folder.Child("out/sprite page.jpg");
    EXPECT_EQ(RunPeer("imagemagick", {"/usr/bin/identify", "-format", "%w %h", sheet}).output,
              std::to_string(kW * kFrames) + " " + std::to_string(kH));

    for (int j = 0; j < kFrames; ++j) {
        const std::string crop = std::to_string(kW) + "x" + std::to_string(kH) + "+" + std::to_string(j * kW) + "+0";
        const ChildResult cell =
            RunPeer("imagemagick", {"/usr/bin/convert", sheet, "-crop", crop, "+repage", "-depth", "8", "rgb:-"});
        CISImageEx frame;
        ASSERT_EQ(LoadExportFrame(frames.previewJpegs[j], frame), 0u);
        ASSERT_EQ(cell.output.size(), frame.ByteCount()) << "cell " << j;
        long total = 0;
        for (size_t i = 0; i < frame.ByteCount(); ++i)
            total += std::abs(int(BYTE(cell.output[i])) - int(frame.GetBits()[i]));
        EXPECT_LT(double(total) / double(frame.ByteCount()), 4.0) << "cell " << j;
    }

    const ChildResult lint = RunPeer("libxml2-utils", {"/usr/bin/xmllint", "--html", "--noout", page});
    EXPECT_EQ(lint.output, "");
}

}  // namespace anim_export_peer_test
