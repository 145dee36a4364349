// The About box through its window: its size from the picture, what it
// shows, its link and a click that closes it.
#include "app/AboutDlg.h"
#include "app/VistrelApp.h"

#include "platform/framework/Paths.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Resources.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

namespace about_dlg_test {

// Installs a dialog hook for the length of a scope. The constructor keeps the hook that
// VsSetDialogHook gives back and the destructor puts it in place again, so a test that ends early
// on a failed ASSERT still leaves no hook of its own behind.
class Answer {
public:
    explicit Answer(VsDialogHook hook) { m_saved = VsSetDialogHook(std::move(hook)); }
    ~Answer() { VsSetDialogHook(m_saved); }

private:
    VsDialogHook m_saved;
};

TEST(AboutDlg, TheBoxIsItsPictureWithA15PixelStripAndAClickAnywhereClosesIt)
{
    for (const CPoint click : {CPoint(20, 20), CPoint(200, 100)}) {
        CRect client, window;
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        CString url;
        bool isLink = false;
        // Declared after the variables it captures by reference, so it is destroyed first in each
        // pass and the hook cannot outlive them.
        Answer answer([&](CDialog& d) {
            d.GetClientRect(&client);
            d.GetWindowRect(&window);
            CWnd* link = d.GetDlgItem(CAboutDlg::IDC_HELP_LINK);
            isLink = link && link->IsKindOf(RUNTIME_CLASS(CHyperLink));
            if (isLink) url = static_cast<CHyperLink*>(link)->m_url;
            d.UpdateWindow();
            VsTestPumpMessages(20);
            // The pixels have to be taken before the click, because the click ends the dialog. The
            // pumping before it gives the window time to paint.
            VsTestGrabClient(d.m_hWnd, pixels, width, height);
            VsTestClick(d.m_hWnd, click);
        });
        CAboutDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);

        const VsBitmapResource* picture = VsFindBitmap(CAboutDlg::IDB_ABOUT);
        ASSERT_NE(picture, nullptr) << "the build draws about.png beside the program";
        EXPECT_EQ(client.Width(), picture->width);
        EXPECT_EQ(client.Height(), picture->height + 15);
        // An even border adds the same amount to both directions, while a caption would add to the
        // height alone.
        EXPECT_EQ(window.Height() - client.Height(), window.Width() - client.Width()) << "a border, no caption";
        EXPECT_TRUE(isLink);
        EXPECT_EQ(url, VsProgramFolder() + u"/VistrelZEN.pdf");

        ASSERT_EQ(width, client.Width());
        ASSERT_EQ(height, client.Height());
        // The picture at the top left, white in the strip below it.
        for (const CPoint p : {CPoint(0, 0), CPoint(width / 2, picture->height / 2), CPoint(width - 1, picture->height - 1)})
            EXPECT_EQ(pixels[size_t(p.y) * width + p.x], picture->pixels[size_t(p.y) * picture->width + p.x]);
        // The bottom row at x = 2 lies left of the text columns searched below, which start at 5.
        EXPECT_EQ(pixels[size_t(height - 1) * width + 2], 0xFFFFFFu);
        // The version's grey text sits in the strip's left part.
        bool grey = false;
        for (int y = picture->height; y < height; ++y)
            for (int x = 5; x < 100; ++x) {
                const DWORD p = pixels[size_t(y) * width + x];
                // A pixel counts when it is not white and its three colour bytes are equal, so one
                // such pixel anywhere in the searched part is enough.
                grey = grey || (p != 0xFFFFFF && ((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF));
            }
        EXPECT_TRUE(grey);
    }
}



TEST(AboutDlg, TheAboutCommandOfTheApplicationRunsTheBox)
{
    UINT shown = 0;
    // Ends the box at once, as DoModal would otherwise wait for input. The template number is
    // noted first to tell which dialog was run.
    Answer answer([&shown](CDialog& d) {
        shown = d.m_nIDTemplate;
        d.EndDialog(IDOK);
    });
    EXPECT_TRUE(TestVistrelApp()->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(shown, UINT(CAboutDlg::IDD));
}

}  // namespace about_dlg_test
