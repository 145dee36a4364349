// The Image Export dialog driven through its controls: the size boxes and
// their limits, the format list and what each format shows, the background
// text, one measurement per burst of keystrokes or slider release, and
// Export ending with OK.

#include "ExportFixture.h"

#include "controls/DialogDriving.h"
#include "exchange/ExchangeDocumentServices.h"
#include "exchange/ExportHexText.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/WindowImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace export_dialog_test {

using D = CExportDlg;

// Control text as UTF-8, so that it compares with plain literals and prints readably when a check
// fails.
std::string TextOf(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.ToUtf8();
}

std::string Utf8(LPCTSTR text) { return CString(text).ToUtf8(); }

// A missing control counts as hidden, so a check for false also passes when the dialog has no
// control with that id.
bool Visible(CWnd& dialog, int id) { return dialog.GetDlgItem(id) && dialog.GetDlgItem(id)->IsWindowVisible(); }

// A paste: the whole text at once, with the change notification a paste gives.
void Paste(CWnd& dialog, int id, LPCTSTR text)
{
    dialog.GetDlgItem(id)->SetWindowText(text);
    VsTestPumpMessages();
}

void ChooseFormat(CWnd& dialog, int index)
{
    CComboBox* list = static_cast<CComboBox*>(dialog.GetDlgItem(D::IDC_FORMAT));
    list->SetCurSel(index);
    // SetCurSel sends no CBN_SELCHANGE, so the notification a user's choice would cause is sent by
    // hand; without it the dialog would not learn of the new format.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_FORMAT, CBN_SELCHANGE), LPARAM(list->m_hWnd));
    VsTestPumpMessages();
}

// Counts the measurements the dialog runs.
class CountingExportDlg : public CExportDlg {
public:
    // Counts and then runs the real measurement, so the preview and the size text are still
    // brought up to date for the checks that read them.
    void Remeasure() override
    {
        ++measured;
        CExportDlg::Remeasure();
    }
    int measured = 0;
};

TEST_F(ExportTest, TheSizeBoxesKeepWithinTheirLimitsAndRestoreTheSourceSize)
{
    // With a 200 × 100 source the limit of 150 % is 300 × 150, which the rows below run into from
    // several sides.
    SetCapture(200, 100);
    struct Case {
        int id;
        LPCTSTR text;
        bool typed;      // keystrokes, else a paste
        bool lock;
        LPCTSTR width, height, widthPercent, heightPercent;
        int selected;    // the box whose whole text is selected, or 0
    };
    // The rows share one open dialog and build on each other. The height row expects the width 300
    // and 150 % left by the row before it, and the last row expects the width 200 that the
    // negative percent restored. Fractions of a pixel are cut: 33.3 % of 200 is 66.6 and shows as
    // 66, and of 100 it is 33. A row moved or removed changes what the next one must expect.
    const Case cases[] = {
        // Three times the width: 150 % in both, the height 1.5 times the source.
        {D::IDC_WIDTH, u"600", true, true, u"300", u"150", u"150", u"150", 0},
        {D::IDC_WIDTH, u"100", true, true, u"100", u"50", u"50", u"50", 0},
        // A negative width is the limit.
        {D::IDC_WIDTH, u"-5", false, true, u"300", u"150", u"150", u"150", 0},
        // Zero in the height box: the source height, 100 %, the text selected.
        {D::IDC_HEIGHT, u"0", true, false, u"300", u"100", u"150", u"100", D::IDC_HEIGHT},
        {D::IDC_WIDTH_PERCENT, u"33.3", false, true, u"66", u"33", u"33.3", u"33.3", 0},
        // A negative percent counts as 0: the source size.
        {D::IDC_WIDTH_PERCENT, u"-20", false, true, u"200", u"100", u"100", u"100", D::IDC_WIDTH_PERCENT},
        {D::IDC_HEIGHT_PERCENT, u"250", false, false, u"200", u"150", u"100", u"150", 0},
    };
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(TextOf(d, D::IDC_WIDTH), "200");
        for (const Case& c : cases) {
            // A click toggles the box, so it is made only when the state differs from the one the
            // row wants.
            if ((d.IsDlgButtonChecked(D::IDC_LOCK_ASPECT) != 0) != c.lock) ClickItem(d, D::IDC_LOCK_ASPECT);
            // With Lock Aspect on the height boxes are off and the height button hidden.
            EXPECT_EQ(d.GetDlgItem(D::IDC_HEIGHT)->IsWindowEnabled() != 0, !c.lock);
            EXPECT_EQ(d.GetDlgItem(D::IDC_HEIGHT_PERCENT)->IsWindowEnabled() != 0, !c.lock);
            EXPECT_EQ(Visible(d, D::IDC_HEIGHT_PERCENT_BUTTON), !c.lock);
            // Typing lets the dialog react to every keystroke, while a paste hands it the finished
            // text in a single change.
            if (c.typed) TypeInto(d, c.id, c.text);
            else Paste(d, c.id, c.text);
            EXPECT_EQ(TextOf(d, D::IDC_WIDTH), Utf8(c.width)) << Utf8(c.text);
            EXPECT_EQ(TextOf(d, D::IDC_HEIGHT), Utf8(c.height)) << Utf8(c.text);
            EXPECT_EQ(TextOf(d, D::IDC_WIDTH_PERCENT), Utf8(c.widthPercent)) << Utf8(c.text);
            EXPECT_EQ(TextOf(d, D::IDC_HEIGHT_PERCENT), Utf8(c.heightPercent)) << Utf8(c.text);
            if (c.selected) {
                // Both start at -1, so a call that leaves them unset fails the checks. The end is
                // compared with a byte count, which equals the character count because the boxes
                // hold only ASCII digits and signs.
                int start = -1, end = -1;
                static_cast<CEdit*>(d.GetDlgItem(c.selected))->GetSel(start, end);
                EXPECT_EQ(start, 0) << Utf8(c.text);
                EXPECT_EQ(end, int(TextOf(d, c.selected).size())) << Utf8(c.text);
            }
        }
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ExportTest, TheFormatListShowsFiveFormatsAndARememberedIndexOutsideThemIsJpeg)
{
    SetCapture(20, 10);
    // The list has the indexes 0 to 4, so 7, 5, 9 and -1 all lie outside it. The valid 2 shows
    // that a good index is kept and JPEG is not simply chosen each time.
    for (int remembered : {7, 5, 9, -1, 2}) {
        // A new dialog for each value, because the remembered index has to be in the settings
        // before the dialog opens.
        CExportDlg shown;
        shown.Document = &doc;
        shown.Settings.FormatIndex = remembered;
        RunWith(shown, [&](CDialog& d) {
            CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_FORMAT));
            ASSERT_EQ(list->GetCount(), 5);
            CString text;
            list->GetLBText(list->GetCurSel(), text);
            EXPECT_EQ(text, CString(remembered == 2 ? u"PNG format" : u"JPEG format")) << remembered;
            d.EndDialog(IDCANCEL);
        });
    }
}

TEST_F(ExportTest, TheClosedFormatListShowsItsFormatWithoutASelectionFillWhenFocused)
{
    // As desktop drop lists do: the focus shows on the box, the chosen
    // format in the field's own colours (it was drawn as a selected row).
    SetCapture(20, 10);
    // If the grab fails, total stays 0 and the check on it fails; filled at -1 alone would pass
    // the comparison at the end.
    int filled = -1, total = 0;
    RunWith(dialog, [&](CDialog& d) {
        CWnd* list = d.GetDlgItem(D::IDC_FORMAT);
        // The focus comes before the redraw and the grab, as the picture must show the list in its
        // focused state.
        list->SetFocus();
        list->RedrawWindow();
        VsTestPumpMessages();
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        // A COLORREF keeps red in its low byte, the grabbed pixels keep blue there, so the
        // channels are swapped. RGB(0, 120, 215) is 0x00D77800 as a COLORREF and 0xFF0078D7 as a
        // pixel. The alpha byte is forced on both sides so that it cannot decide the match.
        const DWORD fill =
            0xFF000000u | DWORD(GetRValue(highlight)) << 16 | DWORD(GetGValue(highlight)) << 8 | GetBValue(highlight);
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(VsGrabWindowImage(list->m_hWnd, pixels, width, height));
        total = width * height;
        filled =
            int(std::count_if(pixels.begin(), pixels.end(), [fill](DWORD p) { return (p | 0xFF000000u) == fill; }));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_GT(total, 0);
    // Less than a twentieth may match: in a box of 100 × 20 pixels that is under 100, far below
    // what a filled row would give.
    EXPECT_LT(filled, total / 20) << filled << " of " << total << " pixels in the selection colour";
}

TEST_F(ExportTest, EachFormatShowsItsControlsAndTransparentPngBorrowsTheBackground)
{
    SetCapture(20, 10);
    // Three different channel values, so swapped channels would show up in the text as 3366CC.
    dialog.Settings.BackgroundColour = RGB(0xCC, 0x66, 0x33);
    dialog.Settings.ColoursChoice = kColours24Bit;
    struct Step {
        int format;
        LPCTSTR background;
        bool colours, jpeg, gifTransparent, twentyFourBit, maskEnabled;
        int coloursChoice;
    };
    // The order of the steps is part of the test. Transparent PNG is chosen twice in a row because
    // the second time must not take the borrowed 000000 for the user's own colour; the PNG step
    // after it expects CC6633 back. GIF comes again after BMP to show that its 256 colours were
    // kept while BMP went back to 24 bit. In the last column 0 is 24 bit and 1 is 256 colours.
    const Step steps[] = {
        {kExportJpeg, u"CC6633", false, true, false, false, true, 0},
        {kExportPngTransparent, u"000000", false, false, false, false, false, 0},
        {kExportPngTransparent, u"000000", false, false, false, false, false, 0},
        {kExportPng, u"CC6633", true, false, false, true, true, 0},
        // GIF has no "24 bit": the choice becomes "256 color".
        {kExportGif, u"CC6633", true, false, true, false, true, 1},
        // BMP holds 24 bits: the GIF's reduction stays with the GIF.
        {kExportBmp, u"CC6633", true, false, false, true, true, 0},
        {kExportGif, u"CC6633", true, false, true, false, true, 1},
    };
    RunWith(dialog, [&](CDialog& d) {
        for (const Step& s : steps) {
            ChooseFormat(d, s.format);
            EXPECT_EQ(TextOf(d, D::IDC_BACKGROUND_TEXT), Utf8(s.background)) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_NUMBER_OF_COLOURS), s.colours) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_DITHER_FLOYD), s.colours) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_QUALITY), s.jpeg) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_SUBSAMPLING), s.jpeg) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_SET_DPI), s.jpeg) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_GIF_TRANSPARENT), s.gifTransparent) << s.format;
            EXPECT_EQ(Visible(d, D::IDC_24_BIT), s.twentyFourBit) << s.format;
            EXPECT_EQ(d.GetDlgItem(D::IDC_ALPHA_MASK_ONLY)->IsWindowEnabled() != 0, s.maskEnabled) << s.format;
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_24_BIT) != 0, s.coloursChoice == 0) << s.format;
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_256_COLOR) != 0, s.coloursChoice == 1) << s.format;
            // The dither choice is open only for a reduced palette.
            EXPECT_EQ(d.GetDlgItem(D::IDC_DITHER_NONE)->IsWindowEnabled() != 0, s.coloursChoice != 0) << s.format;
            // Each format change must leave a size text behind, also for formats that hide most of
            // the controls.
            EXPECT_FALSE(TextOf(d, D::IDC_FILE_SIZE).empty()) << s.format;
        }
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ExportTest, TheBackgroundTextTakesSixHexDigitsAndAppliesAtTheSixth)
{
    SetCapture(20, 10);
    // A colour none of the typed texts gives, so it shows that the first five digits leave the
    // setting alone.
    dialog.Settings.BackgroundColour = RGB(1, 2, 3);
    struct Key {
        LPCTSTR key;
        LPCTSTR shown;
        COLORREF background;
    };
    // One key at a time, with the text and the colour expected after it. A z turns into F, the
    // sixth digit applies the whole colour, and a seventh is dropped.
    const Key keys[] = {
        {u"1", u"1", RGB(1, 2, 3)},           {u"2", u"12", RGB(1, 2, 3)},
        {u"z", u"12F", RGB(1, 2, 3)},         {u"z", u"12FF", RGB(1, 2, 3)},
        {u"3", u"12FF3", RGB(1, 2, 3)},       {u"4", u"12FF34", RGB(0x12, 0xFF, 0x34)},
        {u"5", u"12FF34", RGB(0x12, 0xFF, 0x34)},
    };
    RunWith(dialog, [&](CDialog& d) {
        CWnd* box = d.GetDlgItem(D::IDC_BACKGROUND_TEXT);
        box->SetFocus();
        // The box opens with a full six digits and would take no more, so it is emptied first. The
        // first row shows that emptying it does not change the background either.
        Paste(d, D::IDC_BACKGROUND_TEXT, u"");
        for (const Key& k : keys) {
            VsTestType(box->m_hWnd, k.key);
            VsTestPumpMessages();
            EXPECT_EQ(TextOf(d, D::IDC_BACKGROUND_TEXT), Utf8(k.shown)) << Utf8(k.shown);
            EXPECT_EQ(dialog.Settings.BackgroundColour, k.background) << Utf8(k.shown);
        }
        // The strip has to follow the typed colour, or it would show one background while the
        // export used another.
        EXPECT_EQ(dialog.BackgroundStrip.m_crPrimary, RGB(0x12, 0xFF, 0x34));
        // A colour picked on the strip comes back into the text.
        dialog.BackgroundStrip.m_crPrimary = RGB(0x10, 0x20, 0xA0);
        // Assigning the member tells nobody, so the notification is sent by hand, as the sliders
        // do when they are released.
        dialog.BackgroundStrip.NotifyParent(8);
        VsTestPumpMessages();
        EXPECT_EQ(TextOf(d, D::IDC_BACKGROUND_TEXT), "1020A0");
        EXPECT_EQ(dialog.Settings.BackgroundColour, RGB(0x10, 0x20, 0xA0));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(ExportTest, ExportEndsWithOkEvenWhenTheSaveDialogIsCancelled)
{
    SetCapture(20, 10);
    // Leaves the fixture's answer empty, which makes its file dialog hook report a cancel.
    Cancel();
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) { ClickItem(d, IDOK); });
    EXPECT_EQ(result, IDOK);
    // The save dialog was really asked, once; the OK does not come from skipping the export.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(dialog.Resized, 0);
}

TEST_F(ExportTest, ABurstOfKeystrokesMeasuresOnceAndASliderDragOnRelease)
{
    SetCapture(200, 100);
    CountingExportDlg counted;
    // SetCapture attached the document to the fixture's own dialog only, so this one needs it set
    // by hand.
    counted.Document = &doc;
    RunWith(counted, [&](CDialog& d) {
        // Measurements made while the dialog was opening must not count.
        counted.measured = 0;
        TypeInto(d, D::IDC_WIDTH, u"150");
        VsTestPumpMessages(300);
        // The measurement is delayed after the last key: the short pump ends before it is due, and
        // the longer one that follows sees it run exactly once.
        EXPECT_EQ(counted.measured, 0);
        VsTestPumpMessages(1000);
        EXPECT_EQ(counted.measured, 1);
        // The one measurement used the finished text and not the 1 or 15 on the way to 150.
        EXPECT_EQ(counted.Preview.width, 150u);

        counted.measured = 0;
        CWnd* slider = d.GetDlgItem(D::IDC_SHARPEN);
        CRect r;
        slider->GetClientRect(&r);
        // The drag has to begin on the thumb, whose place depends on the size of the control, so
        // the slider is asked for it.
        const CPoint start = counted.SharpenSlider.ThumbCentre(r.Width(), r.Height());
        VsTestMouse(slider->m_hWnd, WM_LBUTTONDOWN, start, MK_LBUTTON);
        for (int dx : {10, 20, 40}) VsTestMouse(slider->m_hWnd, WM_MOUSEMOVE, CPoint(start.x + dx, start.y), MK_LBUTTON);
        VsTestPumpMessages(50);
        EXPECT_EQ(counted.measured, 0);
        // The release comes at the point of the last move, so it adds no further change of
        // position. The count is then 1 after a pump of only 50, so a release does not wait as
        // keystrokes do.
        VsTestMouse(slider->m_hWnd, WM_LBUTTONUP, CPoint(start.x + 40, start.y));
        VsTestPumpMessages(50);
        EXPECT_EQ(counted.measured, 1);
        EXPECT_GT(counted.Settings.SharpenSlider, 0);
        EXPECT_NE(TextOf(d, D::IDC_FILE_SIZE).find("(Sharpened)"), std::string::npos);
        d.EndDialog(IDCANCEL);
    });
}

// A drawing in capture mode that is no document: the dialog takes the output
// picture it offers, and a pixel of the background colour is transparent.
class OutputPictureDrawing : public IExchangeDocumentServices {
public:
    // The import side of the interface plays no part here; these functions only make the class
    // complete.
    CDrawObject* AddImportedObject() override { return nullptr; }
    void RemoveImportedObject(CDrawObject*) override {}
    CGroup* GroupImportedObjects(const std::vector<CDrawObject*>&) override { return nullptr; }
    int ImportCanvasWidth() const override { return 0; }
    CRect RenderImportedPackage(CDrawObject&, const std::vector<CDrawObject*>&) override { return CRect(); }
    // Not exporting a drawing is what sends the dialog to ExportOutputPicture. The counter in
    // RenderDrawingForExport shows that it was not called all the same.
    bool ExportsDrawing() const override { return false; }
    void RenderDrawingForExport(CDIBSection&, BOOL, COLORREF) override { ++renders; }
    const std::vector<BYTE>* ExportOutputPicture(int& width, int& height) const override
    {
        width = 2;
        height = 1;
        // The picture stays a member of this object, so the object must outlive any use of the
        // pointer.
        return &picture;
    }
    void LoadProjectFrom(CArchive&) override {}

    // Two pixels of three bytes, red first: the first equals the background the test sets, the
    // second does not.
    std::vector<BYTE> picture{10, 20, 30, 200, 0, 0};
    int renders = 0;
};

TEST(ExportSource, TheOutputPictureOfAnyDrawingIsTheSourceWithTheBackgroundTransparent)
{
    OutputPictureDrawing drawing;
    CExportDlg dialog;
    dialog.Document = &drawing;
    // The background has to be set before PrepareSource, which compares the pixels with it to
    // build the mask.
    dialog.Settings.BackgroundColour = RGB(10, 20, 30);
    dialog.PrepareSource();
    ASSERT_EQ(dialog.SourceWidth, 2);
    ASSERT_EQ(dialog.SourceHeight, 1);
    EXPECT_EQ(std::vector<BYTE>(dialog.SourceRGB.Data(), dialog.SourceRGB.Data() + 6), drawing.picture);
    // One mask byte per pixel: 0 where the pixel is the background, 255 elsewhere.
    EXPECT_EQ(std::vector<BYTE>(dialog.SourceMask.Data(), dialog.SourceMask.Data() + 2), (std::vector<BYTE>{0, 255}));
    EXPECT_EQ(drawing.renders, 0);
}

}  // namespace export_dialog_test
