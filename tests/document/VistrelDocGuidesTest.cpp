// The document's guidelines, snapping, grid, canvas commands and blueprint
// placement, with the dialogs answered by a stand-in.

#include "DocumentFixture.h"

#include "document/CanvasDialogServices.h"
#include "platform/framework/Profile.h"
#include "tests/document/DocumentServicesDouble.h"

#include <vector>

namespace vistrel_doc_guides_test {

using namespace doctest;

// Checks how a document keeps guides, snaps to them, resizes its canvas and places a blueprint.
// Each dialog double records what the document offers and answers from preset fields, so a test
// sets those fields, calls the document and compares its state, in places also the profile. The
// fixture swaps the doubles into the shared document services before a test. The dialog service
// and the Grid profile section outlive a test, so TearDown resets them.
class ScriptedDialogs : public ICanvasDialogServices {
public:
    bool EditGuidelines(CString& vertical, CString& horizontal, int& distance, int& locked) override
    {
        // Recorded before the accept check, so a cancelled dialog still shows what it was offered
        // while its arguments stay unchanged.
        shownVertical = vertical;
        shownHorizontal = horizontal;
        if (!accept)
            return false;
        vertical = newVertical;
        horizontal = newHorizontal;
        distance = newDistance;
        locked = newLocked;
        return true;
    }
    StaticCanvasAnswer SetStaticCanvasSize(CSize& size) override
    {
        shownSize = size;
        // Overwritten whatever the answer, even for CANVAS_CANCEL, so the caller has to look at
        // the answer before it uses the size.
        size = chosenSize;
        return staticAnswer;
    }
    // Fills in its results even when it refuses, which lets a test prove that the document ignores
    // them after a cancel.
    bool AnimationSize(int& megaRender, int& fps, CSize& size) override
    {
        offeredMegaRender = megaRender;
        megaRender = chosenMegaRender;
        fps = chosenFps;
        size = chosenSize;
        return accept;
    }
    bool LoadImageFile(CDIBSection& target) override
    {
        if (!accept)
            return false;
        // Four bytes a pixel, all 0x40, alpha included, so the picture arrives partly transparent.
        // The size_t cast comes first to keep the product out of int.
        std::vector<BYTE> pixels(size_t(imageSize.cx) * imageSize.cy * 4, 0x40);
        target.CreateFromBGRA(pixels.data(), imageSize.cx, imageSize.cy);
        return true;
    }

    // Answers for the guidelines, animation size and image dialogs; the static canvas dialog goes
    // by staticAnswer instead.
    bool accept = true;
    CString shownVertical, shownHorizontal, newVertical, newHorizontal;
    int newDistance = 20, newLocked = 0, chosenFps = 25, chosenMegaRender = 0, offeredMegaRender = -1;
    CSize shownSize, chosenSize{320, 240}, imageSize{100, 60};
    StaticCanvasAnswer staticAnswer = CANVAS_CANCEL;
};

class HidingShell : public RecordingShell {
public:
    void HideTimelinePane() override { ++hidden; }
    int hidden = 0;
};

class CanvasGuides : public DocumentTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that it cannot undo the two replacements that follow.
        DocumentTest::SetUp();
        SwapDocumentService(&DocumentServices::shell, &hiding);
        SwapDocumentService(&DocumentServices::canvasDialogs, &dialogs);
        // The blueprint offsets and the size shown by the static canvas dialog are worked out from
        // these 600 by 400 units.
        doc.CanvasSize = CSize(600, 400);
    }
    void TearDown() override
    {
        // dialogs is a member of the fixture and dies with it, so the service must stop pointing
        // at it here.
        SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
        // Later tests of this process expect a new document's own grid.
        AfxGetAppProfile().WriteProfileString(u"Grid", nullptr, nullptr);
        DocumentTest::TearDown();
    }
    // The array holds unsigned DWORDs; the cast back to int restores negative guides, so
    // 4294967291 reads as -5.
    static std::vector<int> Guides(const CDWordArray& guides)
    {
        std::vector<int> out;
        for (INT_PTR i = 0; i < guides.GetSize(); ++i)
            out.push_back(static_cast<int>(guides.GetAt(i)));
        return out;
    }

    HidingShell hiding;
    ScriptedDialogs dialogs;
    // Declared last and so destroyed first, while both doubles still exist. It is constructed
    // before SetUp swaps them in.
    CVistrelDoc doc;
};

TEST_F(CanvasGuides, AGuideMovedBelowMinus1999IsRemoved)
{
    for (int g : {10, 20, 30})
        doc.HorizontalGuides.Add(static_cast<DWORD>(g));
    doc.SetHorizontalGuide(1, -1999);
    EXPECT_EQ(Guides(doc.HorizontalGuides), (std::vector<int>{10, -1999, 30}));
    // One unit past the limit deletes the entry instead of storing it, so 30 moves from index 2 to
    // index 1.
    doc.SetHorizontalGuide(1, -2000);
    EXPECT_EQ(Guides(doc.HorizontalGuides), (std::vector<int>{10, 30}));
    // Index 2 went with the removal and -1 never existed; both writes are ignored rather than
    // growing the list.
    doc.SetHorizontalGuide(2, 5);
    doc.SetHorizontalGuide(-1, 5);
    EXPECT_EQ(Guides(doc.HorizontalGuides), (std::vector<int>{10, 30}));
    EXPECT_EQ(doc.GetHorizontalGuide(1), 30);
    // A missing index reads as 0, which a caller cannot tell from a guide at 0.
    EXPECT_EQ(doc.GetHorizontalGuide(2), 0);
    EXPECT_EQ(doc.GetVerticalGuide(0), 0);
}

TEST_F(CanvasGuides, AGuideIsFoundWithinTwoUnits)
{
    doc.VerticalGuides.Add(40);
    doc.VerticalGuides.Add(100);
    // The range passes both ends of 98 to 102. The expected 1 is the index of guide 100, as 40
    // holds index 0.
    for (int x = 95; x <= 105; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(doc.FindVerticalGuide(x), x >= 98 && x <= 102 ? 1 : -1);
    }
    EXPECT_EQ(doc.FindHorizontalGuide(100), -1);
}

TEST_F(CanvasGuides, EdgesWithinNineUnitsSnapOntoAGuide)
{
    doc.VerticalGuides.Add(100);
    doc.HorizontalGuides.Add(100);
    for (int p = 40; p <= 120; ++p) {
        SCOPED_TRACE(p);
        int expected = p;
        // The near edge snaps within 9 units of 100. The far edge is p + 40, so p = 51 puts it at
        // 91 and p = 69 at 109, and both move p to 60. Between 70 and 90 neither edge is close
        // enough and p stays.
        if (p >= 91 && p <= 109)
            expected = 100;  // the near edge lands on the guide
        else if (p >= 51 && p <= 69)
            expected = 60;   // the far edge of a 40-unit object does
        EXPECT_EQ(doc.SnapToVerticalGuides(p, 0, 40), expected);
        EXPECT_EQ(doc.SnapToHorizontalGuides(p, 0, 40), expected);
    }
    // A point has no far edge; a margin moves the near edge.
    EXPECT_EQ(doc.SnapToVerticalGuides(60, 0, 0), 60);
    // The margin puts the near edge at 93 + 5 = 98, within reach of 100; the answer is 95 because
    // 95 + 5 lands on the guide.
    EXPECT_EQ(doc.SnapToVerticalGuides(93, 5, 0), 95);
}

TEST_F(CanvasGuides, GuidelinesTravelAsTextOneALine)
{
    CDWordArray guides;
    guides.Add(10);
    guides.Add(static_cast<DWORD>(-5));
    // Every guide ends with a line break, the last one too, and the stored DWORD is written as a
    // signed number.
    EXPECT_EQ(CVistrelDoc::GuidesToText(guides), CString(u"10\r\n-5\r\n"));

    struct Case {
        const char16_t* text;
        std::vector<int> guides;
    };
    // Blank lines are skipped, but a line without a number counts as 0, so "abc" gives a guide at
    // 0. Leading spaces and a plus sign are accepted, text after the digits is dropped, and a
    // number too large for int stops at 2147483647.
    const Case cases[] = {
        {u"", {}},
        {u"5\r\n\r\nabc\r\n 42", {5, 0, 42}},
        {u"7\r\n", {7}},
        {u"12px\r\n-3\r\n+4", {12, -3, 4}},
        {u"99999999999\r\n", {2147483647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        // The array is reused and still holds 10 and -5 at the first case, so the empty result
        // shows that old guides are replaced, not added to.
        CVistrelDoc::GuidesFromText(c.text, guides);
        EXPECT_EQ(Guides(guides), c.guides);
    }
}

TEST_F(CanvasGuides, EditingGuidelinesTakesTheDialogsValues)
{
    doc.VerticalGuides.Add(100);
    dialogs.newVertical = u"1\r\n2";
    dialogs.newHorizontal = u"";
    dialogs.newDistance = 35;
    dialogs.newLocked = 1;
    doc.EditGuidelines();
    EXPECT_EQ(dialogs.shownVertical, CString(u"100\r\n"));
    EXPECT_EQ(Guides(doc.VerticalGuides), (std::vector<int>{1, 2}));
    EXPECT_TRUE(doc.HorizontalGuides.IsEmpty());
    EXPECT_EQ(doc.GridSize, 35);
    EXPECT_EQ(doc.LockGuidelines, 1);
    // The accepted distance is stored in the profile as well, which is why TearDown clears the
    // Grid section.
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Grid", u"Num", 0), 35u);

    // A grid finer than 5 units keeps the old one; a cancel keeps everything.
    dialogs.newDistance = 0;
    doc.EditGuidelines();
    EXPECT_EQ(doc.GridSize, 35);
    dialogs.accept = false;
    // Makes the list differ from the dialog's preset "1" and "2", so taking over a cancelled
    // answer would lose the 9.
    doc.VerticalGuides.Add(9);
    doc.EditGuidelines();
    EXPECT_EQ(Guides(doc.VerticalGuides), (std::vector<int>{1, 2, 9}));
}

TEST_F(CanvasGuides, AStaticCanvasIsNotFittedToTheObjects)
{
    doc.EditMode = 1;
    // Sticks out 30 units to the left of the canvas, so fitting would have something to do.
    doc.Objects.push_back(Shape(-30, 12, 50, 40, 0));
    dialogs.staticAnswer = ICanvasDialogServices::CANVAS_SET_STATIC;
    EXPECT_EQ(doc.SetStaticCanvasSize(), 1);
    EXPECT_EQ(dialogs.shownSize, CSize(600, 400));
    EXPECT_EQ(doc.CanvasSize, CSize(320, 240));
    EXPECT_EQ(doc.FixedFrameOn, 1);
    EXPECT_EQ(doc.StaticCanvasSize, 1);
    // Reports 1 as before but, with StaticCanvasSize set, leaves both the canvas and the object's
    // position alone.
    EXPECT_EQ(doc.FitCanvasToObjects(), 1);
    EXPECT_EQ(doc.CanvasSize, CSize(320, 240));
    EXPECT_EQ(doc.Objects[0]->GetOuterRect().left, -30);
}

TEST_F(CanvasGuides, ResetToDynamicLeavesAnimationMode)
{
    struct Case {
        ICanvasDialogServices::StaticCanvasAnswer answer;
        CSize size;
        int animation;
        int hidden;
    };
    // The second row answers CANVAS_SET_STATIC with a width of 0, and that is treated like a reset
    // to dynamic. Only the cancel keeps animation mode and leaves the timeline pane showing.
    const Case cases[] = {
        {ICanvasDialogServices::CANVAS_RESET_DYNAMIC, CSize(320, 240), 0, 1},
        {ICanvasDialogServices::CANVAS_SET_STATIC, CSize(0, 240), 0, 1},
        {ICanvasDialogServices::CANVAS_CANCEL, CSize(320, 240), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // A reset clears these flags, so they are set again for each case.
        doc.AnimationMode = 1;
        doc.FixedFrameOn = 1;
        doc.StaticCanvasSize = 1;
        hiding.hidden = 0;
        dialogs.staticAnswer = c.answer;
        dialogs.chosenSize = c.size;
        EXPECT_EQ(doc.SetStaticCanvasSize(), 0);
        EXPECT_EQ(doc.AnimationMode, c.animation);
        EXPECT_EQ(doc.FixedFrameOn, c.answer == ICanvasDialogServices::CANVAS_CANCEL ? 1 : 0);
        EXPECT_EQ(hiding.hidden, c.hidden);
    }
}

TEST_F(CanvasGuides, TheAnimationSizeMakesAStaticAnimatedCanvas)
{
    dialogs.chosenSize = CSize(720, 576);
    dialogs.chosenFps = 25;
    dialogs.chosenMegaRender = 2;
    doc.MegaRender = 1;
    EXPECT_EQ(doc.ShowAnimationSizeDialog(), 1);
    // The dialog is offered the document's own value, 1, before its answer of 2 replaces it.
    EXPECT_EQ(dialogs.offeredMegaRender, 1);
    EXPECT_EQ(doc.MegaRender, 2);
    EXPECT_EQ(doc.CanvasSize, CSize(720, 576));
    EXPECT_EQ(doc.AnimationMode, 1);
    EXPECT_EQ(doc.Timeline.GetFPS(), 25);
    EXPECT_EQ(doc.FixedFrame, CRect(0, 0, 720, 576));

    // Turned off so that a refused dialog switching it on again would be noticed.
    doc.AnimationMode = 0;
    dialogs.accept = false;
    dialogs.chosenSize = CSize(10, 10);
    dialogs.chosenMegaRender = 0;
    // The double still writes 10 by 10 and 0 here; the document has to keep 720 by 576 and 2.
    EXPECT_EQ(doc.ShowAnimationSizeDialog(), 0);
    EXPECT_EQ(doc.CanvasSize, CSize(720, 576));
    EXPECT_EQ(doc.AnimationMode, 0);
    EXPECT_EQ(doc.MegaRender, 2);
}

TEST_F(CanvasGuides, TheBlueprintIsCentredOpaque)
{
    struct Case {
        CSize image;
        CPoint offset;
    };
    // The offset is half the difference between canvas and image: (600 - 100) / 2 = 250 and (400 -
    // 60) / 2 = 170. A larger image gets a negative offset, rounded towards zero: (600 - 801) / 2
    // = -100.
    const Case cases[] = {
        {CSize(100, 60), CPoint(250, 170)},
        {CSize(801, 501), CPoint(-100, -50)},
    };
    for (const Case& c : cases) {
        dialogs.imageSize = c.image;
        doc.LoadBlueprint();
        EXPECT_EQ(doc.BlueprintShown, 1);
        EXPECT_EQ(doc.BlueprintOffset, c.offset);
        // Byte 3 is the first pixel's alpha. It was loaded as 0x40, so 255 shows that the document
        // made the picture opaque.
        EXPECT_EQ(doc.Blueprint.GetBits()[3], 255);
    }
    dialogs.accept = false;
    doc.BlueprintShown = 0;
    doc.LoadBlueprint();
    EXPECT_EQ(doc.BlueprintShown, 0);
}

TEST_F(CanvasGuides, TogglesFlipAndShowTheDynamicFrameIsKept)
{
    // Snapping starts switched on, and the toggle returns the new state.
    EXPECT_EQ(doc.ToggleSnapToGuidelines(), 0);
    EXPECT_EQ(doc.ToggleSnapToGuidelines(), 1);
    doc.ToggleLockGuidelines();
    EXPECT_EQ(doc.LockGuidelines, 1);
    doc.ShowDynamicFrame = 1;
    doc.ToggleShowDynamicFrame();
    // The default passed is 1, so a 0 can only come from the stored setting.
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"ShowDynCanvas", 1), 0u);
    doc.SetCanvasDefaults();
    EXPECT_EQ(doc.ShowDynamicFrame, 0);
    EXPECT_EQ(doc.CanvasSize, CSize(600, 400));
    EXPECT_EQ(doc.FixedFrameOn, 0);
    // TearDown clears only the Grid section, so this setting is put back by hand for later tests.
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"ShowDynCanvas", 1);
}

}  // namespace vistrel_doc_guides_test
