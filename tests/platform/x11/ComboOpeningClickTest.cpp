/*
 * Drives a drop-down list with pointer events and checks which clicks choose an entry. Both tests
 * follow one path: place the dialog, wait until it is active and settled, read the box's
 * rectangle, open the list with a click, then work out the next click from the row height. The
 * coordinates are screen positions, so the dialog must not move once the box has been read.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/ComboBoxDropped.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

namespace combo_opening_click_test {

constexpr int kKind = 1001;

// The condition never holds, so this lasts the full time; it serves where there is no change to
// wait for, as when nothing may happen late.
void Wait(DWORD ms)
{
    VsXTestWaitUntil([] { return false; }, ms);
}

// A drop-down list at the bottom of the screen opens above its box, so the
// click that opens it is released off the chosen entry. That release chooses
// nothing and closes nothing, quick or held, and a click outside the list
// afterwards closes it with the chosen entry kept.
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
    // The dialog's lower edge meets the work area's, which leaves no room for six entries under
    // the box, so the list has to open upwards.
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
    // Left of the box, which starts 60 dialog units in, so the click does not land on the box
    // itself.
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
        // Row under the pointer, which has not moved since the click: with a list top of 600, a
        // centre at 690 and rows of 20 it is 90 / 20 = 4. It must not be 0, the chosen entry, or
        // an entry wrongly taken by the release would leave the selection unchanged and go
        // unnoticed.
        const int under = (box.CenterPoint().y - list.top) / std::max(1, combo->GetItemHeight(0));
        ASSERT_GT(under, 0) << "the list opened with the chosen entry under the pointer";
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
    // Two and a half rows down is the middle of the third row, index 2: with rows of 20, 50 falls
    // in 40 to 59.
    ASSERT_TRUE(VsXTestClick(POINT{box.CenterPoint().x, list.top + row * 5 / 2}));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return combo->GetCurSel() == 2 && !combo->GetDroppedState(); }));
    dialog.DestroyWindow();
}

// A list with room below its box opens there, whichever entry is chosen, so
// a click on its second row chooses the second entry every time.
TEST(ComboOpeningClick, TheListOpensBelowItsBoxAndItsSecondRowChoosesTheSecondEntry)
{
    ASSERT_TRUE(VsXTestAvailable());
    static const VsDialogTemplate t{
        0, VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE, 0, 0, 0, 200, 60, u"Formats", nullptr, 0,
        {VsComboBox(kKind, 40, 10, 120, 120, CBS_DROPDOWNLIST | WS_TABSTOP,
                    {u"BMP", u"GIF", u"JPG", u"PNG", u"TIFF", u"TGA"})}};
    CDialog dialog(&t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(dialog.GetSafeHwnd())));
    Wait(300);
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(kKind));
    CRect box;
    combo->GetWindowRect(&box);
    const int row = std::max(1, combo->GetItemHeight(0));
    for (const int chosen : {0, 3, 5, 1, 4}) {
        SCOPED_TRACE(chosen);
        combo->SetCurSel(chosen);
        ASSERT_TRUE(VsXTestClick(box.CenterPoint()));
        ASSERT_TRUE(VsXTestWaitUntil([&] { return combo->GetDroppedState() != FALSE; }));
        Wait(300);
        const CRect dropped = VsComboDroppedRect(*combo);
        // The dropped rectangle takes in the box as well as the list, so equal tops mean nothing
        // opened above it.
        EXPECT_EQ(dropped.top, box.top) << "the list opened over or above its box";
        EXPECT_GE(dropped.bottom, box.bottom + 6 * row) << "the list shows every entry below the box";
        // One and a half rows below the box is the middle of the second row, index 1: with rows of
        // 20, 30 falls in 20 to 39.
        ASSERT_TRUE(VsXTestClick(POINT{box.CenterPoint().x, box.bottom + row * 3 / 2}));
        EXPECT_TRUE(VsXTestWaitUntil([&] { return combo->GetCurSel() == 1 && !combo->GetDroppedState(); }));
        EXPECT_EQ(combo->GetCurSel(), 1);
    }
    dialog.DestroyWindow();
}

}  // namespace combo_opening_click_test
