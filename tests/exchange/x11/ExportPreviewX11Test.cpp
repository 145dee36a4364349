// The Image Export dialog's preview panel under a real pointer: dragging
// the picture pans it, and only while the button is down.

#include "exchange/ExportFixture.h"

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

namespace export_preview_x11_test {

TEST_F(ExportTest, DraggingThePreviewPansThePicture)
{
    ASSERT_TRUE(VsXTestAvailable());
    // Larger than the panel, so the picture overhangs and every part can be reached.
    SetCapture(900, 700);
    dialog.Settings.FormatIndex = kExportPng;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
        CDisplayDlg& panel = dialog.Panel;
        ASSERT_TRUE(VsXTestWaitUntil([&] { return !panel.m_image.IsEmpty(); }));
        const int startX = panel.m_offsetX, startY = panel.m_offsetY;
        CRect client;
        panel.GetClientRect(&client);
        CPoint from(client.Width() / 2, client.Height() / 2), to(from.x + 60, from.y - 40);
        panel.ClientToScreen(&from);
        panel.ClientToScreen(&to);
        ASSERT_TRUE(VsXTestDrag(POINT{from.x, from.y}, POINT{to.x, to.y}));
        ASSERT_TRUE(VsXTestWaitUntil([&] { return !panel.m_dragging && panel.m_offsetX != startX; }));
        EXPECT_EQ(panel.m_offsetX, startX + 60);
        EXPECT_EQ(panel.m_offsetY, startY - 40);
        // A move without the button leaves the picture where it is.
        ASSERT_TRUE(VsXTestMovePointer(POINT{from.x, from.y}));
        VsTestPumpMessages(100);
        EXPECT_EQ(panel.m_offsetX, startX + 60);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(saved);
}

}  // namespace export_preview_x11_test
