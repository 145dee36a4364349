// The document's after-capture chain on synthetic captures: which steps run,
// the sizes they give, what stays in the document, and the quick note.

#include "DrawingFixture.h"

#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace vistrel_doc_pipeline_test {

using namespace drawingtest;

// The chain takes its input and its switches from fields of the document and leaves the result in
// OutputImage, OutputWidth and OutputHeight. The tests set those fields directly, run
// ProcessCaptureImage and read the result back.
class PipelineTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // Every step off, whatever the profile holds.
        doc->CaptureTightCrop = doc->CaptureSharpen = doc->CaptureDetail = doc->CapturePhotoFilter = 0;
        doc->CaptureFeather = doc->CaptureButtonize = doc->CaptureBorder = doc->CaptureShadow = 0;
        doc->CaptureResize = doc->Resize2On = doc->Resize3On = 0;
        doc->QuickNoteOn = 0;
        doc->CanvasColor = 0xFFFFFF;
    }
    // A capture of w x h with a gradient, so that every pixel differs.
    void Capture(int w, int h)
    {
        // Rows are packed without padding, three bytes per pixel.
        doc->CaptureImage.resize(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = &doc->CaptureImage[(size_t(y) * w + x) * 3];
                // The first byte wraps from x = 128 on, but the third still tells such pixels
                // apart: (0, 0) gives 0, 0, 0 and (128, 0) gives 0, 0, 128.
                p[0] = BYTE(x * 2), p[1] = BYTE(y * 3), p[2] = BYTE(x + y);
            }
        doc->CaptureWidth = w;
        doc->CaptureHeight = h;
    }
    // Rows count from the top. The coordinates are not checked, and the pointer may dangle once
    // the chain runs again.
    const BYTE* Out(int x, int y) const { return &doc->OutputImage[(size_t(y) * doc->OutputWidth + x) * 3]; }
};

TEST_F(PipelineTest, WithEveryStepOffTheOutputIsTheCapture)
{
    Capture(30, 20);
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputImage, doc->CaptureImage);
    EXPECT_EQ(doc->OutputWidth, 30);
    EXPECT_EQ(doc->OutputHeight, 20);
    EXPECT_EQ(doc->OutputHeightBeforeNote, 20);
    // The canvas follows the size of the output.
    EXPECT_EQ(doc->CanvasSize, CSize(30, 20));
}

TEST_F(PipelineTest, NothingHappensWithoutARawCapture)
{
    // The twelve bytes are a marker: the chain must return before it clears or replaces the old
    // output.
    doc->OutputImage.assign(12, 5);
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputImage, std::vector<BYTE>(12, 5));
}

TEST_F(PipelineTest, ResizePresetsAndTheirOrder)
{
    struct Case {
        const char* name;
        int a, b, c;  // which presets are on
        CSize expected;
    } cases[] = {
        {"A: type 1, capture narrower than Width", 1, 0, 0, CSize(200, 100)},
        {"B alone: type 0 at 200 %", 0, 1, 0, CSize(400, 200)},
        {"A wins over B", 1, 1, 0, CSize(200, 100)},
        {"C alone: exact", 0, 0, 1, CSize(31, 17)},
        {"none", 0, 0, 0, CSize(200, 100)},
    };
    for (const Case& c : cases) {
        Capture(200, 100);
        // Every case sets all three presets again, so only the switches differ. Type 1 with width
        // 320 leaves a capture 200 wide as it is, and B's 200 % is still not applied when both are
        // on: A wins by being on, not by changing something. C's type 4 ignores the proportions,
        // which would ask for 34 x 17.
        doc->CaptureResize = c.a, doc->ResizeType = 1, doc->ResizeWidth = 320;
        doc->Resize2On = c.b, doc->Resize2Type = 0, doc->Resize2Percent = 200;
        doc->Resize3On = c.c, doc->Resize3Type = 4, doc->Resize3Width = 31, doc->Resize3Height = 17;
        doc->ProcessCaptureImage(nullptr);
        EXPECT_EQ(CSize(doc->OutputWidth, doc->OutputHeight), c.expected) << c.name;
        EXPECT_EQ(doc->OutputImage.size(), size_t(c.expected.cx) * c.expected.cy * 3) << c.name;
        EXPECT_EQ(doc->OutputHeightBeforeNote, c.expected.cy) << c.name;
    }
}

TEST_F(PipelineTest, AResizeToNothingGivesOnePixel)
{
    Capture(64, 48);
    // 0 % of 64 x 48 would be an empty image, so each side is held at one pixel at least, which
    // makes three bytes.
    doc->CaptureResize = 1, doc->ResizeType = 0, doc->ResizePercent = 0;
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputWidth, 1);
    EXPECT_EQ(doc->OutputHeight, 1);
    EXPECT_EQ(doc->OutputImage.size(), 3u);
}

TEST_F(PipelineTest, TightCropCutsTheUniformFrameOfTheCapture)
{
    doc->CaptureImage.assign(size_t(40) * 30 * 3, 255);
    doc->CaptureWidth = 40, doc->CaptureHeight = 30;
    // Only the first byte changes, in columns 8 to 29 and rows 5 to 24, so 22 x 20 remains. The
    // largest value is 29 * 7 + 24 = 227, so no inner pixel can pass for the 255 of the frame.
    for (int y = 5; y < 25; ++y)
        for (int x = 8; x < 30; ++x) doc->CaptureImage[(size_t(y) * 40 + x) * 3] = BYTE(x * 7 + y);
    doc->CaptureTightCrop = 1;
    doc->ProcessCaptureImage(nullptr);
    ASSERT_EQ(CSize(doc->OutputWidth, doc->OutputHeight), CSize(22, 20));
    // The output's corner is the capture's pixel (8, 5), with the value 61.
    EXPECT_EQ(Out(0, 0)[0], BYTE(8 * 7 + 5));
    EXPECT_EQ(doc->CaptureWidth, 40) << "the raw capture stays";
}

TEST_F(PipelineTest, FeatherSkipsButtonizeAndShadowButNotTheBorder)
{
    Capture(60, 40);
    doc->CaptureFeather = doc->CaptureButtonize = doc->CaptureShadow = doc->CaptureBorder = 1;
    doc->ProcessCaptureImage(nullptr);
    // A shadow would have made it 80 x 60.
    EXPECT_EQ(CSize(doc->OutputWidth, doc->OutputHeight), CSize(60, 40)) << "no shadow";
    // The border lies on the outermost pixels and is drawn after the fade, or these corners would
    // be nearly white.
    EXPECT_EQ(Out(0, 0)[0], 0);
    EXPECT_EQ(Out(59, 39)[2], 0);
    // Just inside the border the feather has faded to the white canvas.
    EXPECT_GE(Out(1, 1)[0], 250);
    // The centre, where the feather leaves the picture, is not lit.
    EXPECT_EQ(Out(30, 20)[1], doc->CaptureImage[(size_t(20) * 60 + 30) * 3 + 1]);
}

TEST_F(PipelineTest, AFeatheredOutputOnePixelHighIsKept)
{
    // A single row leaves no room for a fade, so the picture must come through unchanged.
    Capture(9, 1);
    doc->CaptureFeather = 1;
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputImage, doc->CaptureImage);
}

TEST_F(PipelineTest, ShadowGrowsTheOutputBy20WithTheImageAt7And7)
{
    Capture(100, 50);
    doc->CaptureShadow = 1;
    doc->ProcessCaptureImage(nullptr);
    ASSERT_EQ(CSize(doc->OutputWidth, doc->OutputHeight), CSize(120, 70));
    EXPECT_EQ(doc->CanvasSize, CSize(120, 70));
    EXPECT_EQ(doc->OutputHeightBeforeNote, 70);
    // Two opposite corners and one inner point fix the position. (99, 49) lands on (106, 56),
    // which leaves 13 pixels to the right and below against 7 to the left and above.
    for (const CPoint p : {CPoint(0, 0), CPoint(99, 49), CPoint(40, 10)})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Out(p.x + 7, p.y + 7)[c], doc->CaptureImage[(size_t(p.y) * 100 + p.x) * 3 + c]);
}

TEST_F(PipelineTest, GammaAbove10IsStoredBackAs10AndWrittenAs1000)
{
    Capture(8, 8);
    // The limit is applied when the chain runs, and the limited value replaces the field. Writing
    // the settings then stores it times 100 as a whole number.
    doc->CapturePhotoFilter = 1, doc->Gamma = 1, doc->DGamma = 12.5;
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->DGamma, 10.0);
    doc->WriteCaptureSettings();
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"DGamma", 0), 1000);

    // The lower end of the range is 0.
    doc->DGamma = -3;
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->DGamma, 0.0);

    // Later documents of this run read the profile: it gets its values back.
    doc->CapturePhotoFilter = 0, doc->Gamma = 0, doc->DGamma = 1.8;
    doc->WriteCaptureSettings();
}

TEST_F(PipelineTest, RunningTwiceGivesTheSameOutput)
{
    Capture(50, 40);
    doc->CaptureSharpen = 1, doc->SharpenValue = 60;
    doc->CaptureDetail = 1, doc->DetailValue = 40;
    doc->CapturePhotoFilter = 1, doc->AutoLevel = 1, doc->Boost = 1, doc->IBoost = 40;
    doc->CaptureButtonize = 1, doc->CaptureBorder = 1, doc->CaptureShadow = 1;
    doc->CaptureResize = 1, doc->ResizeType = 0, doc->ResizePercent = 150;
    doc->ProcessCaptureImage(nullptr);
    // A copy is needed because the second run rewrites OutputImage.
    const std::vector<BYTE> first = doc->OutputImage;
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputImage, first);
    // 150 % of 50 x 40 is 75 x 60, and the shadow adds 20 each way. A second run that started from
    // the output instead of the raw capture would grow it again.
    EXPECT_EQ(CSize(doc->OutputWidth, doc->OutputHeight), CSize(95, 80));
}

TEST_F(PipelineTest, QuickNoteAtSize3UsesAndKeeps5AndANewTextReplacesTheOldNote)
{
    Capture(200, 60);
    // The note is set below an existing output, so the chain has to run first.
    doc->ProcessCaptureImage(nullptr);
    doc->FontSize = 3;
    doc->QuickNoteText = u"First note";
    doc->AddQuickNote(nullptr);
    EXPECT_EQ(doc->FontSize, 5.0);
    EXPECT_EQ(doc->QuickNoteOn, 1);
    const int noted = doc->OutputHeight;
    // The picture ends at row 60 and a gap of five rows follows, so a note must reach beyond 65.
    EXPECT_GT(noted, 65);
    EXPECT_EQ(doc->OutputHeightBeforeNote, 60);
    EXPECT_EQ(doc->OutputImage.size(), size_t(200) * noted * 3);
    // Counting starts below the picture, because the gradient has zero bytes of its own in column
    // 0.
    int black = 0;
    for (int y = 65; y < noted; ++y)
        for (int x = 0; x < 200; ++x) black += Out(x, y)[0] == 0;
    EXPECT_GT(black, 0);
    EXPECT_EQ(Out(0, 62)[0], 255) << "the gap below the picture has the canvas colour";

    // A new note starts again below the picture: one note, not two.
    doc->FontSize = 20;
    doc->QuickNoteText = u"Second";
    doc->AddQuickNote(nullptr);
    const int second = doc->OutputHeight;
    // The same text again must not add height: the note starts from OutputHeightBeforeNote, not
    // from the end of the last note.
    doc->AddQuickNote(nullptr);
    EXPECT_EQ(doc->OutputHeight, second);
    EXPECT_EQ(Out(10, 10)[1], doc->CaptureImage[(size_t(10) * 200 + 10) * 3 + 1]);

    // The chain keeps the note.
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputHeight, second);

    // An empty text takes the note away at the next run.
    doc->QuickNoteText.Empty();
    doc->AddQuickNote(nullptr);
    EXPECT_EQ(doc->QuickNoteOn, 0);
    doc->ProcessCaptureImage(nullptr);
    EXPECT_EQ(doc->OutputHeight, 60);
}

TEST_F(PipelineTest, NoteBackgroundTakesTheCanvasColour)
{
    Capture(80, 10);
    doc->CanvasColor = RGB(10, 20, 30);
    doc->ProcessCaptureImage(nullptr);
    doc->QuickNoteText = u"x";
    doc->AddQuickNote(nullptr);
    // Row 12 is just below the ten rows of the picture, and column 79 is far from the single
    // letter. Output bytes run red, green, blue, so byte 0 is the 10.
    EXPECT_EQ(Out(79, 12)[0], 10);
    EXPECT_EQ(Out(79, 12)[2], 30);
}

TEST_F(PipelineTest, AHugeResizeIsRefusedAsOutOfMemoryAndKeepsTheCapture)
{
    Capture(100, 100);
    // 100000 % makes each side 100,000 pixels, which would need 30 billion bytes.
    doc->CaptureResize = 1, doc->ResizeType = 0, doc->ResizePercent = 100000;
    doc->ProcessCaptureImage(nullptr);
    // A refused run leaves an empty output, not a partial one. The raw capture is untouched, so
    // the chain can run again with other settings.
    EXPECT_TRUE(doc->OutputImage.empty());
    EXPECT_EQ(doc->CaptureWidth, 100);
    EXPECT_EQ(doc->CaptureImage.size(), size_t(100) * 100 * 3);
}

}  // namespace vistrel_doc_pipeline_test
