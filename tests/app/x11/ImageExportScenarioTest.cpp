// Image Export in the running program: an ellipse drawn in edit mode,
// exported from the menu command as "PNG transparent" at 50 %, gives an RGBA
// file of half the size whose corners are transparent; the next Image
// Export starts from what the document remembered.
#include "ProgramScenario.h"
#include "app/Resource.h"
#include "controls/DialogDriving.h"
#include "exchange/ExportDlg.h"
#include "platform/windowing/ComboBoxDropped.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace image_export_scenario_test {

// Drives the image export dialog inside the running program and checks the files it writes and the
// settings it brings back. Each test draws one ellipse into the document, then sends the export
// command under a dialog hook that works the dialog's controls. Where a file is written, a second
// hook answers the file dialog, so it has to be in place before the command is sent. Later exports
// in a test meet the state the earlier ones left.
class ImageExportScenario : public ProgramScenario {
protected:
    void ChooseFormat(CExportDlg& d, int format)
    {
        CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(CExportDlg::IDC_FORMAT));
        list->SetCurSel(format);
        // SetCurSel does not notify the parent, so the selection change is sent by hand; otherwise
        // the dialog would not react to the new format.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CExportDlg::IDC_FORMAT, CBN_SELCHANGE), LPARAM(list->m_hWnd));
    }
    void AddEllipse()
    {
        CVistrelDoc* doc = Doc();
        // The call is a toggle, so it is made only when edit mode is off.
        if (!doc->EditMode) doc->ToggleEditMode();
        auto ellipse = std::make_unique<CDrawObject>();
        ellipse->Type = OBJ_BEZIER;
        ellipse->Bezier.MakeEllipse();
        ellipse->Box.Set(0, 0, 240, 160, 0);
        ellipse->FillColor = RGB(200, 40, 40);
        ellipse->SetSize(240, 160);
        ellipse->Render();
        // The document takes ownership here, and the local pointer is null afterwards.
        doc->Objects.push_back(std::move(ellipse));
    }
    void Command(UINT id, std::function<void(CExportDlg&)> hands)
    {
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages(100);
            // Another dialog is cancelled rather than left waiting for a hand, and the callback
            // does not run for it.
            if (auto* dialog = dynamic_cast<CExportDlg*>(&d)) hands(*dialog);
            else d.EndDialog(IDCANCEL);
        });
        // Sent, not posted: the handler has returned before the old hook goes back, so callbacks
        // can capture the caller's locals by reference.
        frame->SendMessage(WM_COMMAND, id);
        VsSetDialogHook(saved);
        VsTestPumpMessages(100);
    }
};

TEST_F(ImageExportScenario, TransparentPngAtHalfSizeAndTheNextRunRemembers)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    AddEllipse();

    const CString path = home.ChildC("Documents/ellipse.png");
    const VsFileDialogHook previous = VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& a) {
        a.paths.push_back(path);
        return true;
    });
    // Filled in by the callback; a width still at zero afterwards shows that the export dialog
    // never came up.
    int sourceWidth = 0, sourceHeight = 0;
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        ChooseFormat(d, kExportPngTransparent);
        TypeInto(d, CExportDlg::IDC_WIDTH_PERCENT, u"50");
        sourceWidth = d.SourceWidth;
        sourceHeight = d.SourceHeight;
        ClickItem(d, IDOK);
    });
    VsSetFileDialogHook(previous);
    ASSERT_GT(sourceWidth, 0);

    CISImageEx written;
    written.keepAlpha = true;
    ASSERT_EQ(written.LoadFile(path, IS_TYPE_PNG), IS_ERR_OK);
    // The offsets below count four bytes a pixel.
    if (written.bitCount != 32) {
        ASSERT_EQ(written.ConvertTo32(), IS_ERR_OK);
    }
    // Integer division rounds an odd size down: 241 would expect 120.
    EXPECT_EQ(int(written.width), sourceWidth / 2);
    EXPECT_EQ(int(written.height), sourceHeight / 2);
    const BYTE* px = written.GetBits();
    // Byte offset of the middle pixel, with rows packed without padding. At 120 x 80 it is (40 *
    // 120 + 60) * 4 = 19440.
    const size_t centre = (size_t(written.height / 2) * written.width + written.width / 2) * 4;
    EXPECT_EQ(px[3], 0) << "the corner outside the ellipse";
    EXPECT_EQ(px[centre + 3], 255);
    // The fill is RGB(200, 40, 40), so 200 in byte 0 also shows that red comes first.
    EXPECT_EQ(px[centre + 0], 200);
    EXPECT_EQ(doc->ExportType, kExportPngTransparent);
    EXPECT_EQ(doc->ExportPath, path);

    // Nothing is chosen or typed this time, so the values read are the ones the dialog opened
    // with.
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        CString text;
        static_cast<CComboBox*>(d.GetDlgItem(CExportDlg::IDC_FORMAT))->GetWindowText(text);
        EXPECT_EQ(text, CString(u"PNG transparent"));
        d.GetDlgItemText(CExportDlg::IDC_WIDTH_PERCENT, text);
        EXPECT_EQ(text, CString(u"50"));
        d.GetDlgItemText(CExportDlg::IDC_WIDTH, text);
        EXPECT_EQ(text.ToUtf8(), std::to_string(sourceWidth / 2));
        ClickItem(d, IDCANCEL);
    });
}

// A GIF export reduces to 256 colours with dithering; the next BMP export
// starts from BMP's own 24 bits and writes them, and a later GIF export
// comes back with its own reduction.
TEST_F(ImageExportScenario, AfterAGifExportTheNextBmpIsTrueColour)
{
    ASSERT_NE(Doc(), nullptr);
    AddEllipse();
    CString path = home.ChildC("Documents/ellipse.gif");
    // The path is captured by reference, so assigning a new one below redirects the next export
    // without a new hook.
    const VsFileDialogHook previous = VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& a) {
        a.paths.push_back(path);
        return true;
    });
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        ChooseFormat(d, kExportGif);
        EXPECT_TRUE(d.IsDlgButtonChecked(CExportDlg::IDC_256_COLOR));
        ClickItem(d, CExportDlg::IDC_DITHER_DIFFUSION);
        ClickItem(d, IDOK);
    });
    path = home.ChildC("Documents/ellipse.bmp");
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        ChooseFormat(d, kExportBmp);
        EXPECT_TRUE(d.IsDlgButtonChecked(CExportDlg::IDC_24_BIT));
        ClickItem(d, IDOK);
    });
    // Cancelled, so the path still names the BMP that is loaded below.
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        ChooseFormat(d, kExportGif);
        EXPECT_TRUE(d.IsDlgButtonChecked(CExportDlg::IDC_256_COLOR));
        EXPECT_TRUE(d.IsDlgButtonChecked(CExportDlg::IDC_DITHER_DIFFUSION));
        ClickItem(d, IDCANCEL);
    });
    VsSetFileDialogHook(previous);

    CISImageEx written;
    ASSERT_EQ(written.LoadFile(path, IS_TYPE_BMP), IS_ERR_OK);
    EXPECT_EQ(written.bitCount, 24u) << "the BMP was written with a palette";
}

// The format list opens below its box whatever format is chosen, so a click
// on its second row chooses the second format every time.
TEST_F(ImageExportScenario, TheFormatListsSecondRowChoosesTheSecondFormatEveryTime)
{
    ASSERT_NE(Doc(), nullptr);
    AddEllipse();
    Command(ID_IMAGE_EXPORT, [&](CExportDlg& d) {
        // The clicks below go to screen positions, so the dialog must first be placed and active.
        ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
        VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd));
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(CExportDlg::IDC_FORMAT));
        const int count = list->GetCount();
        ASSERT_GT(count, 3);
        auto dropped = [&] { return list->GetDroppedState() != FALSE; };
        // Last, first, middle and second row. More than three formats keep them distinct: a count
        // of 4 gives 3, 0, 2, 1.
        for (const int chosen : {count - 1, 0, count / 2, 1}) {
            SCOPED_TRACE(chosen);
            ChooseFormat(d, chosen);
            VsTestPumpMessages(100);
            CRect box;
            list->GetWindowRect(&box);
            ASSERT_TRUE(VsXTestClick(box.CenterPoint()));
            ASSERT_TRUE(VsXTestWaitUntil(dropped, 5000));
            // The condition is never true, which makes this a plain 300 ms wait before the open
            // list is measured and clicked.
            VsXTestWaitUntil([] { return false; }, 300);
            EXPECT_EQ(VsComboDroppedRect(*list).top, box.top) << "the list opened over its box";
            const int row = std::max(1, list->GetItemHeight(0));
            // One and a half rows below the box is the middle of the second row: with rows of 16
            // pixels, 24 lies between 16 and 32.
            ASSERT_TRUE(VsXTestClick(POINT{box.CenterPoint().x, box.bottom + row * 3 / 2}));
            // When row 1 was already chosen the selection proves nothing by itself, so the list
            // must also have closed.
            EXPECT_TRUE(VsXTestWaitUntil([&] { return list->GetCurSel() == 1 && !dropped(); }, 5000));
            EXPECT_EQ(list->GetCurSel(), 1);
        }
        ClickItem(d, IDCANCEL);
    });
}

}  // namespace image_export_scenario_test
