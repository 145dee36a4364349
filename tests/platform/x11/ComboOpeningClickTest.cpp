#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/ComboBoxDropped.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

namespace {

constexpr int kKind = 1001;

void Wait(DWORD ms)
{
    VsXTestWaitUntil([] { return false; }, ms);
}

// A drop-down list at the bottom of the screen opens pushed up over its box,
// so the click that opens it is released over another entry than the chosen
// one. That release chooses nothing, quick or held, and a click outside the
// list afterwards closes it with the chosen entry kept.
TEST(ComboOpeningClick, TheReleaseOfTheOpeningClickChoosesNothing)
{
    ASSERT_TRUE(VsXTestAvailable());
    static const VsDialogTemplate t{
        0, VS_DIALOG_STYLE | WS_VISIBLE, 0, 0, 0, 200, 60, u"Formats", nullptr, 0,
        {VsComboBox(kKind, 60, 40, 120, 120, CBS_DROPDOWNLIST | WS_TABSTOP,
                    {u"Animated GIF", u"CSS Sprite", u"JPG Sequence", u"PNG Sequence", u"Video", u"Frames"})}};
    CDialog dialog(&t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    const RECT work = VsXTestWorkArea();
    CRect placed;
    dialog.GetWindowRect(&placed);
    const int top = work.bottom - placed.Height();
    dialog.SetWindowPos(nullptr, work.left + 40, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        CRect now;
        dialog.GetWindowRect(&now);
        return now.top == top;
    }));
    ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(dialog.GetSafeHwnd())));
    Wait(300);
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(kKind));
    CRect box;
    combo->GetWindowRect(&box);
    CRect outside;
    dialog.GetWindowRect(&outside);
    const POINT away{outside.left + 12, box.CenterPoint().y};

    for (const DWORD hold : {60u, 700u}) {
        SCOPED_TRACE(hold);
        combo->SetCurSel(0);
        ASSERT_TRUE(VsXTestMovePointer(box.CenterPoint()));
        ASSERT_TRUE(VsXTestButton(1, true));
        Wait(hold);
        ASSERT_TRUE(VsXTestButton(1, false));
        ASSERT_TRUE(VsXTestWaitUntil([&] { return combo->GetDroppedState() != FALSE; }));
        Wait(300);
        const CRect list = VsComboDroppedRect(*combo);
        const int under = (box.CenterPoint().y - list.top) / std::max(1, combo->GetItemHeight(0));
        ASSERT_GT(under, 0) << "the list was not pushed over its box; the pointer is over the chosen entry";
        EXPECT_TRUE(combo->GetDroppedState()) << "the opening click closed the list";

        ASSERT_TRUE(VsXTestClick(away));
        EXPECT_TRUE(VsXTestWaitUntil([&] { return !combo->GetDroppedState(); }));
        Wait(200);
        EXPECT_EQ(combo->GetCurSel(), 0) << "entry " << under << " was taken from the opening click";
    }

    // A click on an entry of the open list still chooses it.
    combo->SetCurSel(0);
    ASSERT_TRUE(VsXTestClick(box.CenterPoint()));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return combo->GetDroppedState() != FALSE; }));
    Wait(500);
    const CRect list = VsComboDroppedRect(*combo);
    const int row = combo->GetItemHeight(0);
    ASSERT_TRUE(VsXTestClick(POINT{box.CenterPoint().x, list.top + row * 5 / 2}));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return combo->GetCurSel() == 2 && !combo->GetDroppedState(); }));
    dialog.DestroyWindow();
}

}  // namespace
