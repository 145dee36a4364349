// The font combo's open list with the real pointer and keys: the highlighted
// face shows in its own font in a tip beside the list, level with the item's
// lower edge, the tip never takes the focus, follows the highlight and goes
// when the list closes.

#include "controls/FontCombo.h"

#include "controls/ControlHost.h"

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/ComboBoxDropped.h"

#include <gtest/gtest.h>

namespace font_combo_x11_test {

CString Face(int i)
{
    CString face;
    face.Format(u"Face %02d", i);
    return face;
}

class FontComboX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        auto& table = CFontCombo::Fonts();
        table.clear();
        for (int i = 0; i < 30; ++i) {
            table[Face(i)] = std::make_unique<CFontObj>();
            table[Face(i)]->m_type = 1;
        }
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(host.Wnd()->m_hWnd)));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                                     CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS,
                                 CRect(10, 10, 210, 260), host.Wnd(), 1079));
        ASSERT_TRUE(VsXTestWaitPlaced(combo.m_hWnd));
    }
    void TearDown() override
    {
        if (combo.m_hWnd) combo.DestroyWindow();
        CFontCombo::Fonts().clear();
    }
    bool TipShown() { return combo.m_tip.m_hWnd && VsXTestIsMapped(VsXTestWindowOf(combo.m_tip.m_hWnd)); }
    // Where the tip belongs for the highlighted item of the open list.
    CPoint TipPlace()
    {
        const CRect r = VsComboDroppedRect(combo);
        const int h = combo.GetItemHeight(0);
        return CPoint(r.right + 5, h * (combo.GetCurSel() - VsComboTopIndex(combo) + 1) + r.top);
    }

    ControlHost host;
    CFontCombo combo;
};

TEST_F(FontComboX11, TheHighlightedFaceShowsInATipBesideTheOpenList)
{
    const VsXWindow hostWindow = VsXTestWindowOf(host.Wnd()->m_hWnd);
    // Opened from the keyboard with the pointer away: the list may open over
    // its field, where a pointer left there would highlight an entry itself.
    combo.SetFocus();
    const RECT work = VsXTestWorkArea();
    ASSERT_TRUE(VsXTestMovePointer(POINT{work.right - 5, work.bottom - 5}));
    ASSERT_TRUE(VsXTestKey(VK_F4));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return combo.GetDroppedState() != FALSE; }));
    EXPECT_FALSE(TipShown()) << "nothing is highlighted yet";

    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(VsXTestKey(VK_DOWN));
        ASSERT_TRUE(VsXTestWaitUntil([&] {
            CString highlighted;
            const int s = combo.GetCurSel();
            if (s >= 0) combo.GetLBText(s, highlighted);
            return s >= 0 && TipShown() && combo.m_tip.m_strText == highlighted;
        })) << "step " << step;
        CRect tip;
        combo.m_tip.GetWindowRect(&tip);
        EXPECT_EQ(tip.TopLeft(), TipPlace()) << "step " << step;
        EXPECT_GT(tip.Height(), 32) << "the sample is 32 pixels high";
        // The list keeps the keys: the tip never takes the focus.
        EXPECT_NE(VsXTestActiveWindow(), VsXTestWindowOf(combo.m_tip.m_hWnd));
        EXPECT_TRUE(combo.GetDroppedState());
    }

    // The pointer highlights as the keys do.
    CRect tip;
    combo.m_tip.GetWindowRect(&tip);
    const CRect r = VsComboDroppedRect(combo);
    const int h = combo.GetItemHeight(0);
    const CString before = combo.m_tip.m_strText;
    ASSERT_TRUE(VsXTestMovePointer(POINT{(r.left + r.right) / 2, r.bottom - 2 * h}));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return TipShown() && combo.m_tip.m_strText != before; }))
        << "the tip follows the pointer's highlight";

    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !combo.GetDroppedState(); }));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return !TipShown(); })) << "the tip goes with the list";
    VsXTestWaitUntil([] { return false; }, 400);
    EXPECT_FALSE(TipShown()) << "the timer shows nothing while the list is closed";
    EXPECT_TRUE(VsXTestWaitActive(hostWindow));
}

}  // namespace font_combo_x11_test
