// The small settings dialogs run modally and filled through their controls.
#include "controls/ResizeDlg.h"
#include "controls/RotateDlg.h"
#include "controls/SettingsDlg.h"
#include "controls/ShiftColor.h"
#include "controls/TranspAdjDlg.h"

#include "DialogDriving.h"
#include "objects/DrawObject.h"

#include <gtest/gtest.h>

namespace small_dialogs_test {

// Runs the settings dialogs modally and works their controls from a callback handed to RunWith.
// The controls are there while the dialog is open, so the callback checks them on the spot or
// copies their state into locals. After the dialog has closed, the tests compare those locals and
// the dialog's members, which OK has filled from the controls. The colour shift is also tested as
// a plain calculation, and the transparency dialog by counting how often it renders during a drag.
bool Enabled(CDialog& d, int id)
{
    return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

TEST(ResizeDlg, EachModeEnablesItsEditsAndOkReturnsTheValues)
{
    struct Case {
        int radio;
        int mode;
        bool percent, width, height;
    };
    // The last two modes enable the same two edits, so just the stored mode tells them apart.
    const Case cases[] = {
        {CResizeDlg::IDC_MODE_PERCENT, 0, true, false, false}, {CResizeDlg::IDC_MODE_WIDTH, 1, false, true, false},
        {CResizeDlg::IDC_MODE_HEIGHT, 2, false, false, true},  {CResizeDlg::IDC_MODE_BOX, 3, false, true, true},
        {CResizeDlg::IDC_MODE_FORCE, 4, false, true, true},
    };
    for (const Case& c : cases) {
        CResizeDlg dialog;
        // Starts in another mode than the one to be clicked, so the result has to come from the
        // click: mode 0 starts from 3, the others from 0.
        dialog.m_nMode = c.mode == 0 ? 3 : 0;
        bool seen[3] = {};
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            ClickItem(d, c.radio);
            // Read straight after the click and before OK, because the edits must follow the radio
            // button while the dialog is open.
            seen[0] = Enabled(d, CResizeDlg::IDC_PERCENT);
            seen[1] = Enabled(d, CResizeDlg::IDC_WIDTH);
            seen[2] = Enabled(d, CResizeDlg::IDC_HEIGHT);
            ClickItem(d, CResizeDlg::IDC_FILTER_BICUBIC);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nMode, c.mode);
        EXPECT_EQ(dialog.m_nFilter, 1);
        EXPECT_EQ(seen[0], c.percent) << c.mode;
        EXPECT_EQ(seen[1], c.width) << c.mode;
        EXPECT_EQ(seen[2], c.height) << c.mode;
    }
}

TEST(ResizeDlg, ThePercentageSliderIsBoundToItsEditAndNoFilterIsChosenAtFirst)
{
    CResizeDlg dialog;
    EXPECT_EQ(dialog.m_nFilter, -1);
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        // The slider must be bound to this very edit, with bounds 10 and 100; otherwise a drag
        // would write elsewhere or in another range.
        EXPECT_EQ(dialog.m_sliderPercent.m_pBuddy, d.GetDlgItem(CResizeDlg::IDC_PERCENT));
        EXPECT_EQ(dialog.m_sliderPercent.m_dMin, 10.0);
        EXPECT_EQ(dialog.m_sliderPercent.m_dMax, 100.0);
        EXPECT_FALSE(d.IsDlgButtonChecked(CResizeDlg::IDC_FILTER_BILINEAR));
        EXPECT_FALSE(d.IsDlgButtonChecked(CResizeDlg::IDC_FILTER_BICUBIC));
        TypeInto(d, CResizeDlg::IDC_PERCENT, u"35");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nPercent, 35);
    // OK is accepted with neither filter chosen, and the -1 comes back, so a caller must be ready
    // for it.
    EXPECT_EQ(dialog.m_nFilter, -1);
}

TEST(RotateDlg, AnAngleButtonWritesTheEditAndLeavesTheDialogOpen)
{
    struct Case {
        int button;
        int angle;
    };
    // The buttons come in pairs of opposite sign, and both 180 and -180 are kept as they are, not
    // folded into one angle.
    for (const Case& c : {Case{1080, 90}, Case{1081, -90}, Case{1082, 45}, Case{1083, -45}, Case{1088, 135},
                          Case{1089, -135}, Case{1092, 180}, Case{1093, -180}}) {
        CRotateDlg dialog;
        // With this flag set, the bitmap check box is expected to be enabled.
        dialog.m_bEnableBitmapLayer = 1;
        bool open = false;
        bool checkEnabled = false;
        CString shown;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            ClickItem(d, c.button);
            // Unlike OK, an angle button must not end the dialog; the visible window shows that it
            // is still running.
            open = d.IsWindowVisible() != FALSE;
            d.GetDlgItemText(CRotateDlg::IDC_ANGLE, shown);
            checkEnabled = Enabled(d, CRotateDlg::IDC_ROTATE_BITMAP);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(open);
        EXPECT_TRUE(checkEnabled);
        // The edit's text was taken before OK, so this checks the button's own writing and the
        // next line what OK read back.
        EXPECT_EQ(_ttoi(shown), c.angle);
        EXPECT_EQ(dialog.m_nAngle, c.angle);
    }
}

TEST(SettingsDlg, TheJpegQualityIsKeptWithinOneToAHundred)
{
    struct Case {
        const char16_t* typed;
        int stored;
    };
    // Values outside the range go to the nearer bound: 150 is stored as 100, and both -5 and 0 as
    // 1. The upper bound itself is kept.
    for (const Case& c : {Case{u"150", 100}, Case{u"-5", 1}, Case{u"0", 1}, Case{u"75", 75}, Case{u"100", 100}}) {
        CSettingsDlg dialog;
        dialog.m_nJpegQuality = 90;
        // This and the next setting are not touched in the dialog; they are given values to show
        // that OK hands them back unchanged.
        dialog.m_nDragFormat = 2;
        dialog.m_nKeepTrack = 100;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            TypeInto(d, CSettingsDlg::IDC_JPEG_QUALITY, c.typed);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nJpegQuality, c.stored) << CString(c.typed).ToUtf8();
        EXPECT_EQ(dialog.m_nDragFormat, 2);
        EXPECT_EQ(dialog.m_nKeepTrack, 100);
    }
}

TEST(SettingsDlg, TheDragFormatsAndDefaults)
{
    CSettingsDlg dialog;
    EXPECT_EQ(dialog.m_nDragFormat, -1);
    EXPECT_EQ(dialog.m_nJpegQuality, 0);
    int count = 0;
    CString third;
    bool maskShown = true;
    RunWith(dialog, [&](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CSettingsDlg::IDC_DRAG_FORMAT));
        count = combo->GetCount();
        // Entries count from 0, so index 3 is the last of the four.
        combo->GetLBText(3, third);
        maskShown = d.GetDlgItem(CSettingsDlg::IDC_MASK_WINDOW)->IsWindowVisible() != FALSE;
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(count, 4);
    EXPECT_EQ(third, CString(u"GIF"));
    EXPECT_FALSE(maskShown);
}

TEST(ShiftColor, TheStripsShowTheColoursAndOkReadsThemBack)
{
    CShiftColor dialog;
    dialog.m_crFrom = RGB(10, 20, 30);
    dialog.m_crTo = RGB(200, 100, 0);
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(dialog.m_selFrom.m_crPrimary, RGB(10, 20, 30));
        // A drag on the Towards strip's field picks its colour.
        CRect r;
        dialog.m_selTo.GetClientRect(&r);
        // A press and a release at the same point are enough to pick a colour; no move is needed
        // between them.
        VsTestMouse(dialog.m_selTo.m_hWnd, WM_LBUTTONDOWN, CPoint(60, r.Height() / 2));
        VsTestMouse(dialog.m_selTo.m_hWnd, WM_LBUTTONUP, CPoint(60, r.Height() / 2));
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The strip that was not touched must give back exactly the colour it was opened with.
    EXPECT_EQ(dialog.m_crFrom, RGB(10, 20, 30));
    CRect r;
    // Which colour lies under the point is left open; it just has to differ from the one before.
    EXPECT_NE(dialog.m_crTo, RGB(200, 100, 0));
}

TEST(ShiftColor, TheShiftIsPerChannelAndClamped)
{
    struct Case {
        COLORREF color, from, to, shifted;
    };
    // To each channel the difference of the two colours is added, and the result is held within 0
    // to 255: 250 + 20 gives 255, and 5 - 10 gives 0. Equal colours shift nothing.
    const Case cases[] = {
        {RGB(100, 100, 100), RGB(0, 0, 0), RGB(50, 0, 0), RGB(150, 100, 100)},
        {RGB(250, 5, 100), RGB(0, 10, 0), RGB(20, 0, 0), RGB(255, 0, 100)},
        {RGB(1, 2, 3), RGB(7, 7, 7), RGB(7, 7, 7), RGB(1, 2, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(CShiftColor::Shifted(c.color, c.from, c.to), c.shifted);
}

TEST(TranspAdjDlg, AFastDragRendersOnceAfterItStopsAndOnceAtTheRelease)
{
    CDrawObject object;
    object.Transparency = 40;
    CTranspAdjDlg dialog;
    // The dialog works on the test's own object through this pointer; the object is declared first
    // and so outlives the dialog.
    dialog.m_pObject = &object;
    int startPos = -1;
    int rendersBeforeRelease = -1;
    int rendersAfterPause = -1;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        startPos = dialog.m_slider.m_nPos;
        const HWND s = dialog.m_slider.m_hWnd;
        VsTestMouse(s, WM_LBUTTONDOWN, CPoint(40, 10));
        // Eleven moves with a short pump after each, too close together for the dialog to render
        // in between.
        for (int x = 50; x <= 150; x += 10) {
            VsTestMouse(s, WM_MOUSEMOVE, CPoint(x, 10), MK_LBUTTON);
            VsTestPumpMessages(5);
        }
        rendersBeforeRelease = dialog.m_nRenders;
        // A longer pause with the button still down: the delayed render now has time to run, and
        // it must run once.
        VsTestPumpMessages(250);
        rendersAfterPause = dialog.m_nRenders;
        VsTestMouse(s, WM_LBUTTONUP, CPoint(150, 10));
        VsTestPumpMessages(20);
        EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowVisible());
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(startPos, 40);
    EXPECT_EQ(rendersBeforeRelease, 0);
    EXPECT_EQ(rendersAfterPause, 1);
    // One render after the pause and one at the release; OK adds none.
    EXPECT_EQ(dialog.m_nRenders, 2);
    // The object ends up with the slider's position, and as the drag went to the right that is
    // more than the 40 it began with.
    EXPECT_EQ(object.Transparency, dialog.m_slider.m_nPos);
    EXPECT_GT(object.Transparency, 40);
}

}  // namespace small_dialogs_test
