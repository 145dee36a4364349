// The document's capture entry points over a scripted overlay, the window
// text's line ends, and the switch between capture and edit mode.

#include "DrawingFixture.h"

#include "document/CaptureOverlayServices.h"
#include "document/CaptureSwitchServices.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace vistrel_doc_capture_test {

using namespace drawingtest;

// Byte i is seed + 7i, cut to eight bits: Pattern(4, 3, 3) is 36 bytes running 3, 10, 17 up to
// 248. Neighbouring bytes differ, so a shifted row or a swapped channel shows up in a comparison.
std::vector<BYTE> Pattern(int width, int height, BYTE seed)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE(seed + i * 7);
    return rgb;
}

// Answers every run with a fixed result (or Cancel) and keeps the set-up.
class ScriptedOverlay : public ICaptureOverlayServices {
public:
    ScriptedOverlay() { SwapDocumentService(&DocumentServices::captureOverlay, this); }
    ~ScriptedOverlay() override { SwapDocumentService(&DocumentServices::captureOverlay, nullptr); }
    INT_PTR Run(const CCaptureOverlaySetup& setup, CCaptureOverlayResult& result) override
    {
        ++runs;
        seen = setup;
        // seen keeps only the pointer to the image, which need not outlive this call, so the
        // pixels themselves are copied for later checks.
        if (setup.image)
            shownImage.assign(setup.image, setup.image + size_t(setup.imageWidth) * setup.imageHeight * 3);
        // A cancelled run leaves result untouched, though runs and seen have already recorded it.
        if (!answerOk) return IDCANCEL;
        result.rect = rect;
        // Pixels and size both follow rect, so the default rectangle answers with a 4 by 3
        // picture, and a test changes the size by setting rect alone.
        result.pixels = Pattern(rect.Width(), rect.Height(), 3);
        result.width = rect.Width();
        result.height = rect.Height();
        result.windowText = windowText;
        return IDOK;
    }
    bool answerOk = true;
    CRect rect{10, 20, 14, 23};
    CString windowText;
    CCaptureOverlaySetup seen;
    std::vector<BYTE> shownImage;
    int runs = 0;
};

// Records edit-mode captures as the view would place them.
class PlacingSwitch : public CViewlessCaptureSwitch {
public:
    PlacingSwitch() { SwapDocumentService(&DocumentServices::captureSwitch, this); }
    ~PlacingSwitch() override { SwapDocumentService(&DocumentServices::captureSwitch, nullptr); }
    // Adds a new object to the document first and then fills it, so the return value tells whether
    // the pixels were accepted, not whether an object was added.
    bool InsertCaptureObject(CVistrelDoc& document, const BYTE* rgb, int width, int height) override
    {
        CDrawObject* object = document.InsertNewObject();
        return object->SetFromRGBPixels(rgb, width, height) != 0;
    }
};

// The two doubles are members, so they are registered before SetUp runs and withdrawn only after
// TearDown. The remembered rectangle lives outside any document, so it is emptied on both sides of
// a test to keep one capture from steering the next.
class CaptureTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        SetRememberedCaptureRect(CRect(0, 0, 0, 0));
    }
    void TearDown() override
    {
        SetRememberedCaptureRect(CRect(0, 0, 0, 0));
        DrawingTest::TearDown();
    }
    ScriptedOverlay overlay;
    PlacingSwitch placing;
};

// Uses no fixture, so no scripted overlay is registered and the service's default answers instead.
TEST(CaptureOverlayDefault, AnswersCancelAndNothingIsCaptured)
{
    CVistrelDoc doc;
    EXPECT_FALSE(doc.CaptureRegion(TRUE));
    EXPECT_FALSE(doc.CaptureWindow());
    EXPECT_FALSE(doc.CapturePresetRect());
    EXPECT_TRUE(doc.CaptureImage.empty());
    EXPECT_TRUE(doc.CaptureRect.IsRectEmpty());
}

TEST_F(CaptureTest, RegionCaptureTakesPixelsAndRemembersTheRectangle)
{
    // The flags alternate 1, 0, 1 so that a set-up which swapped neighbouring ones would fail the
    // checks below.
    doc->IncludeCursor = 1, doc->CursorShadow = 0, doc->CursorRedGlow = 1;
    doc->QuickNoteOn = 1;
    ASSERT_TRUE(doc->CaptureRegion(TRUE));
    EXPECT_TRUE(overlay.seen.zoom);
    EXPECT_FALSE(overlay.seen.windowMode);
    EXPECT_TRUE(overlay.seen.includeCursor);
    EXPECT_FALSE(overlay.seen.cursorShadow);
    EXPECT_TRUE(overlay.seen.cursorRedGlow);
    EXPECT_EQ(doc->CaptureRect, CRect(10, 20, 14, 23));
    // The rectangle is kept twice, in the document and in the shared memory that a later document
    // can fall back on.
    EXPECT_EQ(GetRememberedCaptureRect(), CRect(10, 20, 14, 23));
    EXPECT_EQ(doc->CaptureWidth, 4);
    EXPECT_EQ(doc->CaptureHeight, 3);
    EXPECT_EQ(doc->CaptureImage, Pattern(4, 3, 3));
    EXPECT_EQ(doc->QuickNoteOn, 0);
}

// Picture, text and rectangle must all survive a cancel, through the region and the window entry
// point alike.
TEST_F(CaptureTest, CancelledOverlayChangesNothing)
{
    doc->CaptureImage = Pattern(2, 2, 9);
    doc->CaptureWidth = doc->CaptureHeight = 2;
    doc->CapturedText = u"kept";
    overlay.answerOk = false;
    EXPECT_FALSE(doc->CaptureRegion(FALSE));
    EXPECT_FALSE(doc->CaptureWindow());
    EXPECT_EQ(doc->CaptureImage, Pattern(2, 2, 9));
    EXPECT_EQ(doc->CapturedText, CString(u"kept"));
    EXPECT_TRUE(doc->CaptureRect.IsRectEmpty());
}

TEST_F(CaptureTest, WindowCaptureStoresTheWindowTextWithCarriageReturns)
{
    doc->MaskWindowCapture = 1;
    overlay.windowText = u"Title\nline";
    ASSERT_TRUE(doc->CaptureWindow());
    EXPECT_TRUE(overlay.seen.windowMode);
    EXPECT_TRUE(overlay.seen.maskWindow);
    EXPECT_EQ(doc->CapturedText, CString(u"Title\r\nline"));
}

TEST_F(CaptureTest, PresetRectangleFallsBackOnTheRememberedOne)
{
    // The new document's own rectangle is still empty, which is what makes it turn to the
    // remembered one.
    SetRememberedCaptureRect(CRect(1, 2, 5, 5));
    overlay.rect = CRect(1, 2, 5, 5);
    ASSERT_TRUE(doc->CapturePresetRect());
    EXPECT_EQ(overlay.seen.presetRect, CRect(1, 2, 5, 5));

    // The document's own rectangle goes first.
    doc->CaptureRect = CRect(0, 0, 3, 3);
    // The remembered rectangle is still (1, 2, 5, 5) from the first capture, so seeing (0, 0, 3,
    // 3) proves which of the two was asked first.
    overlay.rect = CRect(0, 0, 3, 3);
    ASSERT_TRUE(doc->CapturePresetRect());
    EXPECT_EQ(overlay.seen.presetRect, CRect(0, 0, 3, 3));
}

TEST_F(CaptureTest, RepeatWithNothingRememberedPassesAnEmptyRectangleAndStoresTheAnswer)
{
    // With neither rectangle set the overlay still runs, and its answer becomes the document's
    // rectangle.
    overlay.rect = CRect(5, 5, 7, 9);
    ASSERT_TRUE(doc->CapturePresetRect());
    EXPECT_TRUE(overlay.seen.presetRect.IsRectEmpty());
    EXPECT_EQ(doc->CaptureRect, CRect(5, 5, 7, 9));
}

TEST_F(CaptureTest, QuickCropShowsTheRawCaptureAndKeepsTheCaptureRectangle)
{
    // Without a capture there is nothing to crop, so the call fails before the overlay is run.
    EXPECT_FALSE(doc->QuickCrop());
    EXPECT_EQ(overlay.runs, 0);
    doc->CaptureImage = Pattern(6, 5, 1);
    doc->CaptureWidth = 6, doc->CaptureHeight = 5;
    doc->CaptureRect = CRect(100, 100, 106, 105);
    overlay.rect = CRect(1, 1, 3, 3);
    ASSERT_TRUE(doc->QuickCrop());
    EXPECT_FALSE(overlay.seen.zoom);
    EXPECT_EQ(overlay.seen.imageWidth, 6);
    EXPECT_EQ(overlay.seen.imageHeight, 5);
    EXPECT_EQ(overlay.shownImage, Pattern(6, 5, 1));
    // The crop's rectangle (1, 1, 3, 3) is relative to the picture, not the screen, so it must not
    // replace the place the capture came from. Only the picture shrinks, from 6 to 2 pixels wide.
    EXPECT_EQ(doc->CaptureRect, CRect(100, 100, 106, 105));
    EXPECT_EQ(doc->CaptureWidth, 2);
}

TEST_F(CaptureTest, SettingTheCaptureFromItsOwnPixelsKeepsThem)
{
    doc->CaptureImage = Pattern(6, 4, 5);
    doc->CaptureWidth = 6, doc->CaptureHeight = 4;
    // The source pointer lies inside the vector being replaced, one row of 6 * 3 = 18 bytes in.
    // The pixels have to be copied out before CaptureImage is resized or overwritten, or the
    // source would be lost midway.
    doc->SetCaptureImage(doc->CaptureImage.data() + 6 * 3, 6, 3);
    EXPECT_EQ(doc->CaptureHeight, 3);
    const std::vector<BYTE> whole = Pattern(6, 4, 5);
    EXPECT_EQ(doc->CaptureImage, std::vector<BYTE>(whole.begin() + 18, whole.end()));
    EXPECT_EQ(doc->OutputImage, doc->CaptureImage);
}

// A line feed gains a carriage return only when none stands right before it. In "\r\n\n" the first
// is left alone, while the second follows a line feed and becomes "\r\n".
TEST(CapturedText, OnlyLoneLineFeedsGainACarriageReturn)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a\nb", u"a\r\nb"},
        {u"a\r\nb", u"a\r\nb"},
        {u"\nlead", u"\r\nlead"},
        {u"x\n\ny", u"x\r\n\r\ny"},
        {u"\r\n\n", u"\r\n\r\n"},
        {u"", u""},
        {u"plain", u"plain"},
    };
    CVistrelDoc doc;
    for (const auto& c : cases) {
        // One document serves all cases, so each call must also replace the text of the one
        // before.
        doc.SetCapturedText(c.in);
        EXPECT_EQ(doc.CapturedText, CString(c.out)) << CString(c.in);
    }
}

// In edit mode the overlay's 4 by 3 picture goes through the capture switch and becomes an object;
// the raw 2 by 2 capture must not be overwritten by it.
TEST_F(CaptureTest, EditModeCaptureAddsOneObjectAndLeavesTheRawCapture)
{
    doc->CaptureImage = Pattern(2, 2, 9);
    doc->CaptureWidth = doc->CaptureHeight = 2;
    doc->EditMode = 1;
    ASSERT_TRUE(doc->CaptureRegion(FALSE));
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->CaptureImage, Pattern(2, 2, 9));
    EXPECT_EQ(doc->CaptureWidth, 2);
}

TEST_F(CaptureTest, PixelsThatDoNotMatchTheirSizeAreNotTaken)
{
    doc->CaptureImage = Pattern(2, 2, 9);
    doc->CaptureWidth = doc->CaptureHeight = 2;
    doc->CapturedText = u"old";
    std::vector<BYTE> shortBuffer(5);
    // A 4 by 4 picture needs 48 bytes and gets 5. The old picture stays, but the captured text is
    // cleared even so.
    doc->TakeCaptureImage(shortBuffer, 4, 4);
    EXPECT_EQ(doc->CaptureImage, Pattern(2, 2, 9));
    EXPECT_TRUE(doc->CapturedText.IsEmpty());
}

TEST_F(CaptureTest, TwoTripsToEditModeKeepOneObject)
{
    doc->CaptureImage = Pattern(8, 6, 2);
    doc->CaptureWidth = 8, doc->CaptureHeight = 6;
    doc->ToggleEditMode();
    ASSERT_EQ(doc->EditMode, 1);
    ASSERT_EQ(doc->Objects.size(), 1u);
    doc->ToggleEditMode();
    EXPECT_EQ(doc->EditMode, 0);
    EXPECT_EQ(doc->CaptureWidth, 8);
    EXPECT_EQ(doc->CaptureHeight, 6);
    // Entering edit mode a second time must replace the object made from the capture rather than
    // stack another on it.
    doc->ToggleEditMode();
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(shell.modesTold, (std::vector<int>{1, 0, 1})) << "the shell hears every switch";
}

TEST_F(CaptureTest, EditModeTakesTheCaptureSizeNotTheOutputSize)
{
    doc->CaptureImage = Pattern(40, 30, 2);
    doc->CaptureWidth = 40, doc->CaptureHeight = 30;
    doc->CaptureShadow = 1;
    doc->ProcessCaptureImage(nullptr);
    // The shadow adds 20 pixels each way to the output, so 40 by 30 becomes 60 by 50. Edit mode
    // must go back to the raw size, because the object it makes holds the capture without its
    // shadow.
    ASSERT_EQ(doc->CanvasSize, CSize(60, 50));
    doc->ToggleEditMode();
    EXPECT_EQ(doc->CanvasSize, CSize(40, 30));
    EXPECT_EQ(doc->CaptureCanvas, 0);
}

TEST_F(CaptureTest, EmptyDrawingBackToCaptureModeLeavesNoCapture)
{
    doc->ToggleEditMode();
    // With no picture to take its size from, the canvas is flagged 1 here, where the test above
    // with a real capture ends at 0.
    EXPECT_EQ(doc->CaptureCanvas, 1);
    doc->ToggleEditMode();
    EXPECT_EQ(doc->EditMode, 0);
    // Leaving edit mode with no objects must not produce a blank picture out of the empty canvas.
    EXPECT_TRUE(doc->CaptureImage.empty());
    EXPECT_EQ(doc->CaptureWidth, 0);
}

}  // namespace vistrel_doc_capture_test
