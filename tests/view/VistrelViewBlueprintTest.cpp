// The blueprint and canvas commands through the frame's routing: trim,
// crop, the blueprint's placement and its position dialog.
#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "document/VistrelDoc.h"
#include "view/BluePrintDlg.h"

#include "controls/DialogDriving.h"

#include <gtest/gtest.h>

#include <vector>

namespace vistrel_view_blueprint_test {

using viewtest::ViewFixture;

// The list is a static inside a function, so the message handler can reach it without capturing
// anything. It outlives each test, which is why SetUp clears it.
std::vector<CString>& Messages()
{
    static std::vector<CString> shown;
    return shown;
}

class BlueprintTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        Messages().clear();
        saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Messages().push_back(text);
            return IDOK;
        });
        // The trim test's expected numbers are worked out from this padding, so it is set here and
        // not left to whatever the profile holds.
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"Padding", 15);
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(saved);
        ViewFixture::TearDown();
    }
    // The command has finished when this returns, so tests can look at the document straight away.
    void Run(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // A rectangle whose trim rectangle is exactly the given one.
    CDrawObject* AddTrimmed(const CRect& trim)
    {
        // A probe shape at the origin shows how far the trim rectangle lies inside the shape's own
        // box. The real shape is made larger by that amount on each side: were it 3, a trim
        // rectangle of (200, 120, 300, 220) would need a shape at (197, 117) of 106 x 106. This
        // relies on the amount being equal on all sides and the same for every size.
        const CRect probe = doctest::Shape(0, 0, 100, 100, 0)->GetTrimRect();
        const int allowance = probe.left;
        return Add(doctest::Shape(trim.left - allowance, trim.top - allowance, trim.Width() + 2 * allowance,
                                  trim.Height() + 2 * allowance, RGB(0, 0, 255)));
    }
    // The type is taken from the setter's return value. The call inside decltype is never carried
    // out, so no handler is changed by it.
    decltype(VsSetMessageBoxHandler(nullptr)) saved = nullptr;
};

// The objects cover 100 x 100, and 15 of padding on either side makes 130 x 130. The trim
// rectangle's corner moves from (200, 120) to (15, 15) and its size stays the same.
TEST_F(BlueprintTest, TrimWithPaddingLeavesThePaddingAroundTheObjects)
{
    CDrawObject* object = AddTrimmed(CRect(200, 120, 300, 220));
    // Makes sure AddTrimmed hit the rectangle asked for; otherwise the numbers below would fail
    // for a reason that has nothing to do with the command.
    ASSERT_EQ(object->GetTrimRect(), CRect(200, 120, 300, 220));
    Run(32886);
    EXPECT_EQ(doc->GetCanvasSize(), CSize(130, 130));
    EXPECT_EQ(object->GetTrimRect(), CRect(15, 15, 115, 115));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(doc->CanUndo()) << "undo would bring the objects back, not the canvas";
}

// A trim that is refused must leave the canvas size and the objects' places alone. The table also
// says whether a message is due: a null message means the command has to stay silent.
TEST_F(BlueprintTest, TrimsThatCannotMakeACanvasSayWhyAndChangeNothing)
{
    struct Case {
        const char* what;
        UINT command;
        bool band;
        int editMode;
        const char16_t* message;
    };
    for (const Case& c : {
             Case{"no objects", 32886, false, 1, u"There are no objects on the canvas..."},
             Case{"a 3-pixel band", 32872, true, 1,
                  u"Canvas would be smaller than 5 pixels in a direction...Canceling..."},
             Case{"plain trim in capture mode", 32872, true, 0, nullptr},
         }) {
        SCOPED_TRACE(c.what);
        doc->Objects.clear();
        doc->EditMode = c.editMode;
        doc->CanvasSize = CSize(640, 480);
        Messages().clear();
        CDrawObject* first = nullptr;
        if (c.band) {
            // The two objects together span 160 x 3, from (20, 40) to (180, 43). The width is
            // ample, so it is the height of 3 that falls below the limit of 5.
            first = AddTrimmed(CRect(20, 40, 60, 43));
            AddTrimmed(CRect(100, 40, 180, 43));
        }
        Run(c.command);
        EXPECT_EQ(doc->CanvasSize, CSize(640, 480));
        if (first) {
            // The refusal has to come before any object is moved, not after.
            EXPECT_EQ(first->GetTrimRect(), CRect(20, 40, 60, 43));
        }
        ASSERT_EQ(Messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(Messages()[0], CString(c.message));
        }
    }
}

// The frame is given with its corners swapped, so the crop has to put them in order first: (10,
// 10) to (110, 90), which is 100 x 80. The object then moves by -10 in both directions, from (30,
// 40) to (20, 30).
TEST_F(BlueprintTest, CropMovesTheObjectsAndLeavesTheFrameAsTheModeWants)
{
    struct Case {
        int animation;
        CRect frameAfter;
        int onAfter;
    };
    // Outside animation mode the used frame is emptied and switched off. In animation mode it
    // stays on and is fitted to the whole new canvas.
    for (const Case& c : {Case{0, CRect(0, 0, 0, 0), 0}, Case{1, CRect(0, 0, 100, 80), 1}}) {
        SCOPED_TRACE(c.animation);
        doc->Objects.clear();
        doc->CanvasSize = CSize(640, 480);
        doc->AnimationMode = c.animation;
        doc->AnimationFrameFlag = 1;
        doc->FixedFrameOn = 1;
        doc->FixedFrame = CRect(110, 90, 10, 10);  // drawn from bottom right to top left
        CDrawObject* object = AddTrimmed(CRect(30, 40, 60, 70));
        Run(32896);
        EXPECT_EQ(doc->GetCanvasSize(), CSize(100, 80));
        EXPECT_EQ(object->GetTrimRect(), CRect(20, 30, 50, 60));
        EXPECT_EQ(doc->FixedFrame, c.frameAfter);
        EXPECT_EQ(doc->FixedFrameOn, c.onAfter);
        if (c.animation) {
            EXPECT_EQ(doc->AnimationFrameFlag, 0);
        }
    }
}

// Covers a frame that is switched off and one that is too narrow: 14 - 10 is 4, below the limit of
// 5, although its height is 190. In both cases one message appears and neither canvas nor frame
// changes.
TEST_F(BlueprintTest, CropWithoutAUsableRectangleOnlyExplains)
{
    struct Case {
        int on;
        CRect rect;
        const char16_t* message;
    };
    for (const Case& c : {
             Case{0, CRect(0, 0, 0, 0),
                  u"First you have to draw a Crop Rectangle with the Export Crop tool and then you can Crop "
                  u"Canvas...\nNote: It is not necessary to crop the Canvas if you need to just Export some part of "
                  u"the image.\nJust draw the crop rectangle with the Export Crop tool and then go directly to "
                  u"File-Export."},
             Case{1, CRect(10, 10, 14, 200), u"Canvas would be smaller than 5 pixels in a direction... Canceling..."},
         }) {
        Messages().clear();
        doc->FixedFrameOn = c.on;
        doc->FixedFrame = c.rect;
        Run(32896);
        EXPECT_EQ(doc->CanvasSize, CSize(640, 480));
        EXPECT_EQ(doc->FixedFrame, c.rect);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], CString(c.message));
    }
}

// Follows a blueprint through its life: loaded from the current object, used to size the canvas,
// then removed.
TEST_F(BlueprintTest, LoadFromObjectTakesTheOuterBoxOfAStretchedBitmap)
{
    auto bitmap = std::make_unique<CDrawObject>();
    bitmap->Bitmap.Create(40, 20);
    bitmap->Bitmap.Fill(RGB(200, 10, 10), 0);
    bitmap->BitmapWidth = 40;
    bitmap->BitmapHeight = 20;
    ASSERT_TRUE(bitmap->ConvertToBitmapObject(CPoint(30, 50)));
    // Turned or stretched, the box no longer has the image's size.
    bitmap->SetSize(64, 48);
    CDrawObject* object = Add(std::move(bitmap));
    view->SetCurrentObject(object);
    Run(32968);
    ASSERT_TRUE(doc->HasBlueprint());
    // Size and offset must come from the outer box, so that the blueprint lies exactly over the
    // object. Taking them from the 40 x 20 bitmap would give a smaller picture.
    EXPECT_EQ(doc->Blueprint.GetWidth(), object->GetOuterWidth());
    EXPECT_EQ(doc->Blueprint.GetHeight(), object->GetOuterHeight());
    EXPECT_EQ(doc->BlueprintOffset, object->GetOuterRect().TopLeft());
    EXPECT_EQ(doc->BlueprintShown, 1);
    EXPECT_EQ(ViewTestAccess(*view).BlueprintOnTop(), 1);
    const BYTE* p = doc->Blueprint.GetBits();
    // Pixels are stored as blue, green, red, alpha, so index 3 is the alpha of the top left pixel
    // and index 2 its red, the 200 used in the fill.
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[2], 200);

    // The canvas takes the blueprint's size, and the blueprint moves to the origin so that it
    // covers the canvas exactly.
    Run(32921);
    EXPECT_EQ(doc->GetCanvasSize(), CSize(object->GetOuterWidth(), object->GetOuterHeight()));
    EXPECT_EQ(doc->BlueprintOffset, CPoint(0, 0));
    Run(32918);
    EXPECT_FALSE(doc->HasBlueprint());
    EXPECT_EQ(doc->BlueprintShown, 0);
}

// Values seen while the dialog is open are kept in locals and compared after it closes, when the
// dialog and its sliders can no longer be asked.
TEST_F(BlueprintTest, PositionMovesTheBlueprintLiveAndCancelPutsItBack)
{
    doc->Blueprint.Create(50, 40);
    doc->BlueprintOffset = CPoint(10, 20);
    struct Case {
        int end;
        CPoint after;
    };
    for (const Case& c : {Case{IDCANCEL, CPoint(10, 20)}, Case{IDOK, CPoint(7, 23)}}) {
        doc->BlueprintOffset = CPoint(10, 20);
        CPoint live, typed;
        double reachLow = 0, reachHigh = 0;
        const VsDialogHook hook = VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            auto& dialog = static_cast<CBluePrintDlg&>(d);
            reachLow = dialog.m_leftSlider.m_dMin;
            reachHigh = dialog.m_topSlider.m_dMax;
            // Each click moves the blueprint by one pixel, so three to the right and three down
            // lead from (10, 20) to (13, 23).
            for (int i = 0; i < 3; ++i) ClickItem(d, CBluePrintDlg::IDC_MOVE_RIGHT);
            for (int i = 0; i < 3; ++i) ClickItem(d, CBluePrintDlg::IDC_MOVE_DOWN);
            live = doc->BlueprintOffset;
            // The number is read although a unit follows it, and only the left edge changes: the
            // top keeps the 23 reached by the clicks.
            TypeInto(d, CBluePrintDlg::IDC_LEFT, u"7px");
            typed = doc->BlueprintOffset;
            ClickItem(d, c.end);
        });
        Run(32924);
        VsSetDialogHook(hook);
        // The sliders reach 100 to each side of the starting offset: 10 - 100 is -90 at the low
        // end of the left one, 20 + 100 is 120 at the high end of the top one.
        EXPECT_EQ(reachLow, -90);
        EXPECT_EQ(reachHigh, 120);
        EXPECT_EQ(live, CPoint(13, 23));
        EXPECT_EQ(typed, CPoint(7, 23));
        // Cancel must go back past both the clicks and the typed value to the offset the dialog
        // opened with; OK keeps the last position.
        EXPECT_EQ(doc->BlueprintOffset, c.after);
    }
}

// On the 640 x 480 canvas a 40 x 80 blueprint is centred at (640 - 40) / 2 = 300 and (480 - 80) /
// 2 = 200. The fields and the document must agree on that.
TEST_F(BlueprintTest, CenterInTheDialogWritesTheCentredOffsetBack)
{
    doc->Blueprint.Create(40, 80);
    doc->BlueprintOffset = CPoint(0, 0);
    CString left, top;
    const VsDialogHook hook = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        ClickItem(d, CBluePrintDlg::IDC_CENTER);
        // The fields are read before OK is clicked, since they go away with the dialog.
        d.GetDlgItemText(CBluePrintDlg::IDC_LEFT, left);
        d.GetDlgItemText(CBluePrintDlg::IDC_TOP, top);
        ClickItem(d, IDOK);
    });
    Run(32924);
    VsSetDialogHook(hook);
    EXPECT_EQ(left, CString(u"300"));
    EXPECT_EQ(top, CString(u"200"));
    EXPECT_EQ(doc->BlueprintOffset, CPoint(300, 200));
}

}  // namespace vistrel_view_blueprint_test
