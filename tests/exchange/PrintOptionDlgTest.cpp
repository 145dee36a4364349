// The print size dialogs on a known printer: the sizes and texts each mode
// gives, the presets, the corrected edits, the MegaRender magnification and
// "Repeat Last", the missing printer, and the page preview's pixels.

#include "../common/MemoryDcTarget.h"
#include "../controls/DialogDriving.h"
#include "animation/LibraryFolders.h"
#include "animation/UserDiffData.h"
#include "exchange/PrintOptionDlg.h"
#include "exchange/PrintOptionMegaDlg.h"
#include "exchange/PrinterPage.h"
#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace print_option_dlg_test {

using D = CPrintSizeDlgBase;

// 8 × 11 inches at 600 dpi.
PrinterPage LetterAt600(int orientation = 1)
{
    PrinterPage page;
    page.width = 4800, page.height = 6600, page.dpiX = page.dpiY = 600;
    page.orientation = orientation;
    page.name = u"Test Printer";
    return page;
}

// SetUp replaces three process-wide hooks: the documents folder, the printer page source and the
// message box handler. TearDown has to put them back, because the page source holds a pointer to
// this fixture and would outlive it.
class PrintOptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last render ("print.png") lives in the user's store: a store of
        // this test's own, so tests run side by side cannot see each other's.
        CUserDiffData::SetDocumentsFolderOverride(documents.ChildC("docs"));
        // The page and the flag are read when a dialog asks, not when the source is set, so a test
        // may still change both after SetUp.
        SetPrinterPageSource([this](PrinterPage& p) {
            p = page;
            return installed;
        });
        image.Create(1600, 1200);
        std::fill(image.GetBits(), image.GetBits() + size_t(1600) * 1200 * 4, 0);
        // Pixels are four bytes in the order blue, green, red, alpha, so offset 2 is the red one.
        for (size_t i = 0; i < size_t(1600) * 1200; ++i) image.GetBits()[i * 4 + 2] = 255; // red
        // The list is static and lasts from test to test, so texts of an earlier test must be
        // dropped first.
        messages().clear();
        // The handler captures nothing and therefore stores the texts through the static
        // messages(). Answering IDOK at once keeps a message from waiting for a user.
        oldHandler = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            messages().push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetPrinterPageSource(nullptr);
        VsSetMessageBoxHandler(oldHandler);
        CUserDiffData::SetDocumentsFolderOverride(CString());
    }
    ScratchFolder documents;
    static std::vector<CString>& messages()
    {
        static std::vector<CString> list;
        return list;
    }
    // The dialog only borrows the image, which the fixture owns and keeps until after the dialog
    // is gone.
    void Prepare(CPrintSizeDlgBase& dialog, int mode, int dpi = 100)
    {
        dialog.m_nMode = mode, dialog.m_nDPI = dpi, dialog.m_dWidth = 4.0, dialog.m_dHeight = 3.0;
        dialog.m_nImageWidth = 1600, dialog.m_nImageHeight = 1200;
        dialog.m_pImage = &image;
    }
    static CString Text(CWnd& d, int id)
    {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    static bool Shown(CWnd& d, int id) { return d.GetDlgItem(id)->IsWindowVisible() != 0; }

    PrinterPage page = LetterAt600();
    bool installed = true;
    CDIBSection image;
    VsMessageBoxHandler oldHandler = nullptr;
};

TEST_F(PrintOptionTest, TheSizeOfEachModeOnA600DpiPage)
{
    // The image is 1600 × 1200 on 8 × 11 inches. Mode 0 fits the page: the larger of 1600/8 = 200
    // and 1200/11 = 109 dpi wins. Mode 1 takes the given dpi, so 100 needs 16 × 12 inches and is
    // too large. Mode 2 fits the given size: the larger of 1600/10 = 160 and 1200/5 = 240. With a
    // width of 0 it falls back to the given dpi, 1600/77 = 20.779.
    const struct {
        PrintSizeChoice choice;
        double dpi, width, height;
        bool tooLarge;
    } cases[] = {
        {{0, 300, 4, 3}, 200, 8, 6, false},
        {{1, 100, 4, 3}, 100, 16, 12, true},
        {{2, 300, 10, 5}, 240, 6.6667, 5, false},
        {{2, 77, 0, 5}, 77, 20.779, 15.584, true},
    };
    for (const auto& c : cases) {
        PrintSize size;
        ASSERT_TRUE(ComputePrintSize(page, c.choice, 1600, 1200, size));
        EXPECT_NEAR(size.dpi, c.dpi, 1e-3);
        EXPECT_NEAR(size.width, c.width, 1e-3);
        EXPECT_NEAR(size.height, c.height, 1e-3);
        EXPECT_EQ(size.tooLarge, c.tooLarge);
    }
    PrintSize size;
    // A default page or an image side of 0 gives no size, and the answer is false.
    EXPECT_FALSE(ComputePrintSize(PrinterPage(), {0, 300, 4, 3}, 1600, 1200, size));
    EXPECT_FALSE(ComputePrintSize(page, {0, 300, 4, 3}, 0, 1200, size));
}

TEST_F(PrintOptionTest, PresetsReadWidthAndHeightFromTheirText)
{
    // Text after the second number is ignored, "10." counts as a number, and sides of zero or less
    // are raised to 1.
    const struct {
        const char16_t* text;
        double width, height;
    } cases[] = {{u"4.0 x 3.0  DC", 4, 3},        {u"10. x 5.0 Panorama", 10, 5}, {u"8.0 x 10.0", 8, 10},
                 {u"4.72 x 4.72 CD", 4.72, 4.72}, {u"0 x -2", 1, 1}};
    for (const auto& c : cases) {
        double w = 0, h = 0;
        ASSERT_TRUE(ParsePaperPreset(c.text, w, h));
        EXPECT_DOUBLE_EQ(w, c.width);
        EXPECT_DOUBLE_EQ(h, c.height);
    }
    double w = 0, h = 0;
    // A text without numbers, such as the heading of the preset list, is refused, so choosing it
    // cannot set a size.
    EXPECT_FALSE(ParsePaperPreset(u"Presets..", w, h));
    EXPECT_EQ(CPrintOptionDlg::PaperPresets().size(), 18u);
}

TEST_F(PrintOptionTest, TheDialogShowsSizesAndTakesPresetsAndCorrections)
{
    CPrintOptionDlg dialog;
    Prepare(dialog, 0);
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        // Mode 0 prints 1600 pixels over 8 inches, hence 200 dpi. The metric line is the same size
        // times 2.54: 8 gives 20.32 and 6 gives 15.24.
        EXPECT_EQ(Text(d, D::IDC_ACTUAL_SIZE), CString(u"Actual Size: 8.00 x 6.00 inch"));
        EXPECT_EQ(Text(d, D::IDC_METRIC_SIZE), CString(u"Metric: 20.32 x 15.24 cm"));
        EXPECT_EQ(Text(d, D::IDC_CURRENT_DPI), CString(u"Curr: 200"));
        EXPECT_EQ(Text(d, D::IDC_PRINTER_LINE), CString(u"DPI: 600 x 600  Resolution: 4800 x 6600"));
        EXPECT_EQ(Text(d, D::IDC_IMAGE_SIZE), CString(u"Image: 1600 x 1200"));
        EXPECT_EQ(Text(d, D::IDC_PRINTER_NAME), CString(u"Test Printer"));
        EXPECT_FALSE(Shown(d, D::IDC_WARNING));
        EXPECT_FALSE(d.GetDlgItem(D::IDC_DPI)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(D::IDC_WIDTH)->IsWindowEnabled());

        ClickItem(d, D::IDC_MODE_DPI);
        EXPECT_TRUE(d.GetDlgItem(D::IDC_DPI)->IsWindowEnabled());
        TypeInto(d, D::IDC_DPI, u"100");
        EXPECT_EQ(Text(d, D::IDC_ACTUAL_SIZE), CString(u"Actual Size: 16.00 x 12.00 inch"));
        EXPECT_TRUE(Shown(d, D::IDC_WARNING));

        // A dpi of 0 would mean dividing by zero, so the field corrects it to 1. The corrected
        // text is selected from 0 to 1, so the next key typed replaces it.
        TypeInto(d, D::IDC_DPI, u"0");
        EXPECT_EQ(Text(d, D::IDC_DPI), CString(u"1"));
        int from = -1, to = -1;
        static_cast<CEdit*>(d.GetDlgItem(D::IDC_DPI))->GetSel(from, to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 1);

        auto* presets = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_COMBO));
        EXPECT_EQ(presets->GetCurSel(), 0);
        presets->SetCurSel(8);
        // The selection is set silently, so the notification is sent by hand. Taking a preset also
        // switches the dialog to mode 2, as its sizes have no effect in the others.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_COMBO, CBN_SELCHANGE), LPARAM(presets->m_hWnd));
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_MODE_SIZE), 1u);
        EXPECT_EQ(Text(d, D::IDC_WIDTH), CString(u"10"));
        EXPECT_EQ(Text(d, D::IDC_HEIGHT), CString(u"5"));
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nMode, 2);
    // The corrected dpi is kept although mode 2 does not use it.
    EXPECT_EQ(dialog.m_nDPI, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dWidth, 10.0);
    EXPECT_DOUBLE_EQ(dialog.m_dHeight, 5.0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PrintOptionTest, WithoutAPrinterTheDialogSaysSoAndShowsNoSize)
{
    // The source still fills in a valid page and only its answer is false, so the dialog has to go
    // by the answer.
    installed = false;
    CPrintOptionDlg dialog;
    Prepare(dialog, 0);
    RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(Text(d, D::IDC_ACTUAL_SIZE), CString(u"Actual Size:"));
        EXPECT_EQ(Text(d, D::IDC_CURRENT_DPI), CString(u"Curr:"));
        ClickItem(d, IDCANCEL);
    });
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], CString(u"There is no printer installed."));
}

TEST_F(PrintOptionTest, MegaRenderChoosesTheMagnificationNearestTheDpi)
{
    // 8 inches wide at 300 dpi, an image 1000 pixels wide: trunc(2.4 - 2) = 0, factor 2.
    page.width = 2400, page.height = 3300, page.dpiX = page.dpiY = 300;
    // The start value of 5 differs from the expected 0, which shows that the function really
    // writes the index.
    int index = 5;
    PrintSize size;
    ASSERT_TRUE(ComputeMegaPrintSize(page, {0, 300, 4, 3}, 1000, 750, index, size));
    EXPECT_EQ(index, 0);
    // Index 3 means factor 5, so the width becomes 5000 pixels. Over the 8 inches of the page that
    // is 625 dpi, over the 4 inches of mode 2 it is 1250, and mode 1 returns the given 300.
    EXPECT_EQ(MegaDpiForIndex(page, {0, 300, 4, 3}, 1000, 3), 625);
    EXPECT_EQ(MegaDpiForIndex(page, {2, 300, 4, 3}, 1000, 3), 1250);
    EXPECT_EQ(MegaDpiForIndex(page, {1, 300, 4, 3}, 1000, 3), 300);

    // The button to repeat depends on this file, so it must be gone before the dialog opens. A
    // failure because it never existed does not matter.
    std::remove(LibraryFilePath(11, u"print.png", false).ToUtf8().c_str());
    CPrintOptionMegaDlg dialog;
    Prepare(dialog, 0, 300);
    dialog.m_nImageWidth = 1000, dialog.m_nImageHeight = 750;
    // A magnification that does not suit the page is set on purpose: the dialog must replace it
    // with index 0, factor 2, which shows 1000 × 750 as 2000 × 1500.
    dialog.m_nMagnification = 5;
    dialog.m_nTexture = 0;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(Text(d, D::IDC_IMAGE_SIZE), CString(u"Image: 2000 x 1500"));
        EXPECT_EQ(Text(d, D::IDC_PRINTER_LINE), CString(u"For this doc. type recommended DPI: 300"));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::IDC_COMBO))->GetCurSel(), 0);
        EXPECT_FALSE(Shown(d, CPrintOptionMegaDlg::IDC_REPEAT_LAST)) << "no earlier render";
        ClickItem(d, CPrintOptionMegaDlg::IDC_RESAMPLE);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nMagnification, 0);
    EXPECT_EQ(dialog.m_nTexture, 1);
    EXPECT_EQ(dialog.m_nRepeatLast, 0);
}

TEST_F(PrintOptionTest, RepeatLastShowsOnlyWithAnEarlierRender)
{
    const CString last = LibraryFilePath(11, u"print.png", false);
    // An ofstream does not create folders, so without this line the file would silently not be
    // written.
    std::filesystem::create_directories(std::filesystem::path(last.ToUtf8()).parent_path());
    // The content is no picture: the button appears because the file exists, whatever it holds.
    std::ofstream(last.ToUtf8()) << "render";
    CPrintOptionMegaDlg dialog;
    Prepare(dialog, 1, 300);
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        EXPECT_TRUE(Shown(d, CPrintOptionMegaDlg::IDC_REPEAT_LAST));
        // This click alone closes the dialog with IDOK, so no click on OK follows.
        ClickItem(d, CPrintOptionMegaDlg::IDC_REPEAT_LAST);
    });
    std::remove(last.ToUtf8().c_str());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nRepeatLast, 1);
}

TEST_F(PrintOptionTest, ThePreviewDrawsPageFormatAndPicture)
{
    const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255), black = RGB(0, 0, 0),
                   red = RGB(255, 0, 0), pale = RGB(224, 224, 255);
    // In the first case the picture spans the page's width but only 6 of its 11 inches, so (100,
    // 100) is still white paper. In the second, 4 of 8 inches cover the left half, so (120, 20) is
    // paper too. In the third no page is drawn and both points stay grey.
    const struct {
        const char* what;
        int orientation, mode;
        double width, height;
        std::vector<std::pair<CPoint, COLORREF>> probes;
    } cases[] = {
        {"stretched: 8 × 6 inches on the 8 × 11 page", 1, 0, 4, 3,
         {{{10, 10}, grey}, {{100, 100}, white}, {{63, 7}, black}, {{100, 30}, red}, {{139, 60}, black}}},
        {"into 4 × 3 inches", 1, 2, 4, 3, {{{96, 20}, pale}, {{64, 8}, black}, {{80, 20}, red}, {{120, 20}, white}}},
        {"an orientation the printer does not know", 3, 0, 4, 3, {{{100, 30}, grey}, {{100, 100}, grey}}},
    };
    for (const auto& c : cases) {
        CPrintPrvWnd preview;
        preview.m_page = LetterAt600(c.orientation);
        preview.m_choice = {c.mode, 300, c.width, c.height};
        preview.m_nImageWidth = 1600, preview.m_nImageHeight = 1200;
        preview.m_pImage = &image;
        // The target starts in a colour that no probe expects, so a pixel Draw leaves untouched
        // fails its check.
        MemoryDcTarget target(RGB(1, 2, 3));
        preview.Draw(target.dc, CSize(MemoryDcTarget::kWidth, MemoryDcTarget::kHeight));
        for (const auto& [point, colour] : c.probes)
            EXPECT_EQ(target.dc.GetPixel(point), colour) << c.what << " at " << point.x << ", " << point.y;
    }
}

}  // namespace print_option_dlg_test
