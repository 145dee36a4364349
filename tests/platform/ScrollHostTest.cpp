#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace scroll_host_test {

// The pane: notes the commands that reach it.
class CPaneWnd : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
};

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

TEST(ScrollHost, TallDialogInAShortPaneScrollsToWhatIsWanted)
{
    CPaneWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, u"pane", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    CScrollHost host;
    ASSERT_TRUE(host.Create(WS_VISIBLE, CRect(0, 0, 220, 150), &pane, 10));
    // A dialog taller than the pane, with a field near its bottom.
    CWnd dialog;
    ASSERT_TRUE(dialog.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 420), &pane, 11));
    CWnd field;
    ASSERT_TRUE(field.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 380, 180, 400), &dialog, 12));
    ASSERT_TRUE(host.SetContent(&dialog));
    EXPECT_EQ(host.GetContent(), &dialog);
    EXPECT_EQ(dialog.GetParent(), &host);
    VsTestPumpMessages(20);

    CRect dialogRect, hostRect, fieldRect;
    dialog.GetWindowRect(&dialogRect);
    host.GetWindowRect(&hostRect);
    // The dialog keeps its size; the host shows its top.
    EXPECT_EQ(dialogRect.Size(), CSize(200, 420));
    EXPECT_EQ(dialogRect.TopLeft(), hostRect.TopLeft());
    EXPECT_EQ(host.GetScrollOffset(), CPoint(0, 0));

    host.EnsureVisible(&field);
    VsTestPumpMessages(20);
    field.GetWindowRect(&fieldRect);
    EXPECT_GT(host.GetScrollOffset().y, 0);
    EXPECT_TRUE(Inside(fieldRect, hostRect)) << fieldRect.top << " " << hostRect.bottom;

    // The dialog's commands to its parent reach the pane.
    dialog.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(12, 0), reinterpret_cast<LPARAM>(field.GetSafeHwnd()));
    EXPECT_EQ(pane.commands, std::vector<WPARAM>{MAKEWPARAM(12, 0)});

    // Refused: no dialog, or a top-level window.
    EXPECT_FALSE(host.SetContent(nullptr));
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_FALSE(host.SetContent(&top));
    top.DestroyWindow();
    pane.DestroyWindow();
}

}  // namespace scroll_host_test
