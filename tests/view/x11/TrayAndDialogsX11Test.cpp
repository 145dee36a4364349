// The drag-and-drop tray and the exchange dialogs under a real pointer and
// keyboard: the tray's icon dragged into another program delivers the
// drawing as a PNG file, and each dialog closes on Return and on Escape.

#include "../ViewFixture.h"

#include "common/UriDropClient.h"
#include "exchange/DDSinkDlg.h"
#include "exchange/MetafileImportDlg.h"
#include "exchange/PDFExport.h"
#include "exchange/PDFeditDlg.h"
#include "exchange/PrintOptionDlg.h"
#include "exchange/PrintOptionMegaDlg.h"
#include "exchange/PrinterPage.h"
#include "platform/testsupport/XTestInput.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace tray_and_dialogs_x11_test {

// Drives the tray and the exchange dialogs with real input while they run their own message
// handling. The fixture supplies the view the tray draws from and a fixed printer page, so the
// dialogs do not depend on an installed printer. Where the main thread is busy in a drag or a
// modal loop, a second thread plays the user's hand, and it is joined before its local state goes
// away.
class TrayX11 : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        CDDSinkDlg::SetActiveViewSource([this] { return view; });
        SetPrinterPageSource([](PrinterPage& page) {
            // 2400 x 3300 dots at 300 dpi make a page of 8 x 11 inches.
            page.width = 2400, page.height = 3300, page.dpiX = page.dpiY = 300, page.name = u"X11";
            return true;
        });
    }
    void TearDown() override
    {
        // The source captures this fixture, so it is cleared before the base class takes the view
        // down.
        CDDSinkDlg::SetActiveViewSource(nullptr);
        SetPrinterPageSource(nullptr);
        ViewFixture::TearDown();
    }
};

TEST_F(TrayX11, TheIconDraggedIntoAnotherProgramDeliversTheDrawingAsAPng)
{
    Add(doctest::Shape(0, 0, 640, 480, RGB(0, 0, 255)))->Render();
    CDDSinkDlg tray;
    ASSERT_TRUE(tray.Create(nullptr));
    tray.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    tray.ShowWindow(SW_SHOW);
    ASSERT_TRUE(VsXTestWaitPlaced(tray.m_hWnd));
    VsTestPumpMessages(150);

    UriDropClient client(700, 60, 300, 300);
    ASSERT_TRUE(client.Ok());
    CRect icon;
    tray.GetDlgItem(CDDSinkDlg::IDC_ICON_REST)->GetWindowRect(&icon);
    // The drop point is the middle of the client window: 700 + 150 and 60 + 150.
    const POINT start{icon.CenterPoint().x, icon.CenterPoint().y}, to{850, 210};
    ASSERT_TRUE(VsXTestMovePointer(start));
    VsTestPumpMessages(150);
    ASSERT_TRUE(VsXTestButton(1, true));
    VsTestPumpMessages(150);
    // The press must have armed the tray before the pointer starts to move.
    ASSERT_EQ(tray.m_bArmed, 1);
    std::atomic<bool> done{false};
    // The moves come from another thread so that they go on while the main thread handles the
    // drag. 25 steps of 30 ms take about 750 ms and end exactly on the target, since i / 25 is
    // then 1.
    std::thread hand([&] {
        for (int i = 1; i <= 25; ++i) {
            VsXTestMovePointer(POINT{start.x + (to.x - start.x) * i / 25, start.y + (to.y - start.y) * i / 25});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // A further small move over the target and a pause give it time to answer the drag before
        // the button is released; an X drop needs the target's acceptance first.
        VsXTestMovePointer(POINT{to.x + 3, to.y + 3});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestButton(1, false);
        done = true;
    });
    VsXTestWaitUntil([&] { return done.load(); }, 15000);
    // Joined before the next ASSERT: a fatal failure returns from the test, and destroying a
    // thread still joinable ends the program.
    hand.join();
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return client.Dropped();
    }));
    const std::string path = PathOfUri(client.UriList());
    ASSERT_FALSE(path.empty()) << client.UriList();
    CISImageEx picture;
    ASSERT_EQ(picture.LoadFile(CString::FromUtf8(path), IS_TYPE_UNKNOWN), 0);
    // The drawing as its PNG copy makes it: the canvas fitted to the objects.
    const CSize size = picture.GetSize();
    EXPECT_EQ(size, doc->GetCanvasSize());
    ASSERT_EQ(picture.ConvertTo24(), 0);
    // Three bytes per pixel after ConvertTo24, with rows RowBytes apart. In a 640 x 480 picture
    // this is row 240, 960 bytes in. Blue is the third byte, so swapped channels would fail the
    // checks below.
    const BYTE* middle = picture.GetBits() + size_t(picture.RowBytes()) * size_t(size.cy / 2) + size_t(size.cx / 2) * 3;
    EXPECT_EQ(middle[2], 255) << "blue";
    EXPECT_EQ(middle[0], 0);
    EXPECT_TRUE(tray.GetDlgItem(CDDSinkDlg::IDC_ICON_REST)->IsWindowVisible());
}

TEST_F(TrayX11, EachDialogClosesOnReturnAndOnEscape)
{
    // Factories rather than dialogs, because each key needs a fresh one: DoModal ends with the
    // first key.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<CDialog>()>>> dialogs = {
        {"Print Size Set", [] { return std::make_unique<CPrintOptionDlg>(); }},
        {"Fine Print", [] { return std::make_unique<CPrintOptionMegaDlg>(); }},
        {"PDF Pages", [] { return std::make_unique<CPDFeditDlg>(); }},
        {"PDF Properties", [] { return std::make_unique<CPDFExport>(); }},
        {"Metafile Import", [] { return std::make_unique<CMetafileImportDlg>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        for (const auto& [key, result] : {std::pair<UINT, INT_PTR>{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}}) {
            std::unique_ptr<CDialog> dialog = make();
            std::thread hand;
            // Set before DoModal, which does not return until the dialog closes; the hook is what
            // starts the key press.
            const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
                // Return on a focused push button would press that button: the default one takes it.
                d.GotoDlgCtrl(d.GetDlgItem(IDOK));
                // Looked up here on the dialog's thread; the hand gets copies of the window and
                // the key.
                const VsXWindow window = VsXTestWindowOf(d.m_hWnd);
                // A person's hand, while the dialog's own loop runs.
                hand = std::thread([window, key = key] {
                    // The key goes to whichever window has the keyboard, so it is sent only once
                    // the dialog is active.
                    if (VsXTestWaitActive(window)) VsXTestKey(key);
                });
            });
            EXPECT_EQ(dialog->DoModal(), result) << name << " " << key;
            hand.join();
            // The hook refers to this pass's hand, so the former hook is put back before hand goes
            // out of scope.
            VsSetDialogHook(saved);
        }
    }
    // The tray hides on both keys and stays for the next showing.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        CDDSinkDlg::ShowFor(*view, TRUE);
        CDDSinkDlg* tray = CDDSinkDlg::Current();
        ASSERT_NE(tray, nullptr);
        ASSERT_TRUE(VsXTestWaitPlaced(tray->m_hWnd));
        VsXTestActivate(VsXTestWindowOf(tray->m_hWnd));
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(tray->m_hWnd)));
        ASSERT_TRUE(VsXTestKey(key));
        EXPECT_TRUE(VsXTestWaitUntil([&] {
            VsTestPumpMessages(10);
            return !tray->IsWindowVisible();
        })) << key;
        // Hidden but not destroyed: the window handle is still there, unlike after a closed
        // dialog.
        EXPECT_NE(tray->GetSafeHwnd(), nullptr);
    }
    // The tray outlives the loop, so it is destroyed here, while the view it was shown for still
    // exists.
    CDDSinkDlg::DestroyCurrent();
}

}  // namespace tray_and_dialogs_x11_test
