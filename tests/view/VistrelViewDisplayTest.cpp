// Display modes, zoom steps, the view's toggles and frames of a frame file
// as bitmap objects, through the frame's command routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/FrameRecord.h"
#include "app/VistrelApp.h"
#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "tests/app/ApplicationServices.h"
#include "view/CommandStates.h"

namespace vistrel_view_display_test {

// Checks a zoom rounding function on its own, then drives a live view by sending command ids to
// the frame window and reading the outcome back from the view, the computed command states, the
// profile and the document. The frame-extraction tests build on the same fixture: they write a
// small frame file, tie an object to it through the application's cache, make that object current
// and then run the command. A message box handler has to be installed before that command, because
// the question is asked while the message is still being handled.
TEST(ZoomStepTest, StepsSnapToTenthsWithinTheirLimits)
{
    struct Step {
        float scale;
        int tenths;
        int percent;
    };
    // The scale is rounded to whole tenths before the step is added: 1.04 counts as ten tenths and
    // goes to 110, 1.06 counts as eleven and goes to 120. The results stay within 50 and 800
    // percent, so 8.0 upward and 0.5 downward do not move, and 0.51 downward stops at 50 rather
    // than 40.
    const Step steps[] = {
        {1.0f, 1, 110},  {1.0f, -1, 90},  {7.95f, 1, 800}, {8.0f, 1, 800},  {1.04f, 1, 110},
        {1.06f, 1, 120}, {0.55f, -1, 50}, {0.5f, -1, 50},  {0.51f, -1, 50},
        // A single-precision 1.05 lies just below 1.05 and rounds to ten tenths.
        {1.05f, 1, 110},
    };
    for (const Step& s : steps)
        EXPECT_EQ(CVistrelView::ZoomStepPercent(s.scale, s.tenths), s.percent) << s.scale << " " << s.tenths;
}

class ViewDisplayTest : public viewtest::ViewFixture {
protected:
    // SendMessage returns once the command has been handled, so a test can check its effects on
    // the next line.
    void Run(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // The state is worked out afresh from the view's present conditions at each call, so it has to
    // be asked for after the command whose effect it should show.
    CommandState State(UINT id)
    {
        return ComputeCommandState(id, ReadCommandConditions(*view, 0));
    }
    // The added half rounds to the nearest percent; without it, a single-precision scale a hair
    // below 1.1 would be cut to 109.
    int Percent() const { return static_cast<int>(view->GetZoomScale() * 100.0f + 0.5f); }
};

TEST_F(ViewDisplayTest, ZoomCommandsStepAndReturnToOriginalSize)
{
    Run(ID_ZOOM_IN);
    Run(ID_ZOOM_IN);
    EXPECT_EQ(Percent(), 120);
    Run(ID_ZOOM_OUT);
    EXPECT_EQ(Percent(), 110);
    Run(ID_ORIGINAL_SIZE);
    EXPECT_EQ(Percent(), 100);
    // Five steps lead from 100 to 50 percent; the other seven must leave the scale at that lower
    // limit.
    for (int i = 0; i < 12; ++i)
        Run(ID_ZOOM_OUT);
    EXPECT_EQ(Percent(), 50);

    Run(ID_ZOOM_TOOL);
    EXPECT_EQ(view->ToolMode(), 1);
    EXPECT_EQ(State(ID_ZOOM_TOOL).check, UiState::On);
}

TEST_F(ViewDisplayTest, WireframeThenFullRenderClearsBothModes)
{
    Run(ID_LENSES_OFF);
    EXPECT_EQ(State(ID_LENSES_OFF).check, UiState::On);
    // Wireframe keeps the lenses-off flag at 1, yet the check mark moves to the wireframe entry,
    // so that flag alone does not decide which entry is checked.
    Run(ID_WIREFRAME);
    EXPECT_EQ(view->LensesOff(), 1);
    EXPECT_EQ(State(ID_WIREFRAME).check, UiState::On);
    EXPECT_EQ(State(ID_LENSES_OFF).check, UiState::Off);
    // Full render has to reset both the flag and the render mode; with either left over, another
    // entry could stay checked.
    Run(ID_FULL_RENDER);
    EXPECT_EQ(view->LensesOff(), 0);
    EXPECT_EQ(ViewTestAccess(*view).RenderMode(), 0);
    EXPECT_EQ(State(ID_FULL_RENDER).check, UiState::On);
    EXPECT_EQ(State(ID_WIREFRAME).check, UiState::Off);
}

TEST_F(ViewDisplayTest, TogglesAreWrittenToTheProfile)
{
    // The pointer to member lets one loop read each switch straight from the view and compare it
    // with the profile entry of the same row.
    struct Toggle {
        UINT id;
        const char16_t* key;
        int CVistrelView::*flag;
    };
    const Toggle toggles[] = {
        {ID_TV_SAFE_AREA, u"SafeArea", ViewTestAccess::SafeAreaSwitch()},
        {ID_SHOW_TIMECODE, u"AniShowTIme", ViewTestAccess::TimecodeSwitch()},
    };
    doc->AnimationMode = 1;  // the timecode's command needs animation mode
    // The starting value is read, not assumed, and must be 0 or 1 for the last check to hold. The
    // default of -1 cannot be mistaken for either, so an entry that was never written fails the
    // test. The second run flips the switch back.
    for (const Toggle& t : toggles) {
        const int before = view->*t.flag;
        Run(t.id);
        EXPECT_EQ(view->*t.flag, !before) << t.key;
        EXPECT_EQ(static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", t.key, -1)), !before) << t.key;
        Run(t.id);
        EXPECT_EQ(static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", t.key, -1)), before) << t.key;
    }
}

TEST_F(ViewDisplayTest, ColourTransparencyToolShowsItsHintWithoutAnObject)
{
    // With no current object the tool does not start: mode 0 remains and only the hint appears in
    // the first pane.
    view->OnPickTransparentColor();
    EXPECT_EQ(panes.panes[0], CString(u"Click on image to add transparency (CTRL - transparent color on whole image)."));
    EXPECT_EQ(view->ToolMode(), 0);

    CDrawObject* object = Add(doctest::Shape(10, 10, 50, 50, 0xFF));
    view->SetCurrentObject(object);
    // With a current object the same call works as a switch: the first enters mode 21, the second
    // goes back to 0.
    view->OnPickTransparentColor();
    EXPECT_EQ(view->ToolMode(), 21);
    view->OnPickTransparentColor();
    EXPECT_EQ(view->ToolMode(), 0);
}

class ExtractFramesTest : public ViewDisplayTest {
protected:
    // The application's frame-file cache holds its files open, which keeps
    // them from being written again: the next test writes a file of the same name.
    void TearDown() override
    {
        ViewDisplayTest::TearDown();
        TestVistrelApp()->m_FBFCache.RemoveAll();
    }
    // A frame file of 8 x 4 PNG frames whose red channel numbers the frame.
    CString WriteFrameFile(const char* name, int frames)
    {
        const CString path = CString::FromUtf8((doctest::PrivateHome() / name).string());
        CBlockStorage storage;
        EXPECT_TRUE(storage.Create(path));
        // Frames are numbered from 1. A count of 0 skips the loop and still yields a complete
        // file, which the test of an empty file needs.
        for (int k = 1; k <= frames; ++k) {
            CISImageEx picture;
            picture.Create(8, 4, 32);
            BYTE* p = picture.GetBits();
            // The 32 passes cover the 8 x 4 pixels at four bytes each, red first. Frames 1 to 3
            // get red 40, 80 and 120; a seventh frame would overflow the byte.
            for (int n = 0; n < 32; ++n, p += 4)
                p[0] = static_cast<BYTE>(40 * k), p[1] = 10, p[2] = 20, p[3] = 255;
            picture.keepAlpha = true;
            EXPECT_GT(AddPictureFrame(storage, k, FBF_KIND_PNG, picture), 0);
        }
        storage.SetFrameInfo(25, static_cast<UINT>(frames));
        storage.Close();
        return path;
    }
    CDrawObject* FrameObject(const CString& path)
    {
        CDrawObject* object = Add(doctest::Shape(30, 40, 200, 200, 0xFF));
        // The id from the cache is what ties the object to the file; 0 would mean that the file
        // was not taken.
        object->FBFID = TestVistrelApp()->m_FBFCache.AddFile(path);
        EXPECT_NE(object->FBFID, 0);
        view->SetCurrentObject(object);
        return object;
    }
    // Answers Yes (or No) and keeps the question.
    void AnswerYes()
    {
        // The question is kept in the shared message list, so a test can check its wording after
        // the command.
        VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            doctest::Messages().push_back(text);
            return IDYES;
        });
    }
    void AnswerNo()
    {
        VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            doctest::Messages().push_back(text);
            return IDNO;
        });
    }
};

TEST_F(ExtractFramesTest, EachFrameBecomesABitmapObjectInTheObjectsPlace)
{
    CDrawObject* source = FrameObject(WriteFrameFile("three.fbf", 3));
    // The rectangle is taken before the command runs, as the yardstick for the place and width of
    // the new objects.
    const CRect outer = source->GetOuterRect();
    AnswerYes();
    const size_t snapshots = doc->UndoList.size();
    Run(ID_EXTRACT_FRAMES);

    ASSERT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doctest::Messages()[0],
              CString(u"There are 3 frames in the FBF file. Do you want to extract them as separate bitmaps?"));
    // The source object stays, at index 0, with the three frames after it in order.
    ASSERT_EQ(doc->Objects.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
        const CDrawObject& frameObject = *doc->Objects[static_cast<size_t>(k)];
        EXPECT_TRUE(frameObject.IsBitmap());
        EXPECT_EQ(frameObject.Bitmap.GetWidth(), 8);
        EXPECT_EQ(frameObject.Bitmap.GetHeight(), 4);
        // The full width: half as high as wide, as the frames are.
        EXPECT_EQ(frameObject.GetOuterRect().TopLeft(), outer.TopLeft());
        EXPECT_EQ(frameObject.GetOuterWidth(), outer.Width());
        EXPECT_EQ(frameObject.GetOuterHeight(), outer.Width() / 2);
        // Frame k in its bottom-up BGRA pixels: red is the third byte.
        EXPECT_EQ(frameObject.Bitmap.GetBits()[2], 40 * k);
    }
    // All three new objects share a single undo snapshot.
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->CurrentObject(), nullptr);
}

TEST_F(ExtractFramesTest, AFileOfNoFramesStillAsksThenOnlyTakesTheSnapshot)
{
    // The cache gives an id even to a file without frames, so the command gets as far as its
    // question.
    FrameObject(WriteFrameFile("empty.fbf", 0));
    AnswerYes();
    const size_t snapshots = doc->UndoList.size();
    Run(ID_EXTRACT_FRAMES);
    ASSERT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doctest::Messages()[0],
              CString(u"There are 0 frames in the FBF file. Do you want to extract them as separate bitmaps?"));
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
}

TEST_F(ExtractFramesTest, AnsweringNoChangesNothing)
{
    FrameObject(WriteFrameFile("two.fbf", 2));
    AnswerNo();
    const size_t snapshots = doc->UndoList.size();
    Run(ID_EXTRACT_FRAMES);
    EXPECT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doc->Objects.size(), 1u);
    // The snapshot may only be taken after a Yes; a No leaves the undo list, the objects and the
    // current object as they were.
    EXPECT_EQ(doc->UndoList.size(), snapshots);
    EXPECT_NE(view->CurrentObject(), nullptr);
}

}  // namespace vistrel_view_display_test
