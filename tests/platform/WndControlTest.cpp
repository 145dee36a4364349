/*
 * Creates real controls on a recording parent and checks what they report, store and paint. Input
 * comes from the VsTest helpers or direct messages; the controls answer with WM_COMMAND, WM_NOTIFY
 * or scroll messages, which the parent gathers in one list in arrival order. Tests clear that list
 * when only later events matter. Painting tests copy a control's client area into an array and
 * look at single pixels, and those that switch to the dark palette put the old one back at the
 * end.
 */
#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wnd_control_test {

// One event from a control, whatever message carried it. pos holds the proposed change for
// UDN_DELTAPOS, the position sent with a scroll message, and zero otherwise.
struct Notification {
    UINT message;
    UINT id;
    UINT code;
    int pos;
    bool operator==(const Notification& o) const
    {
        return message == o.message && id == o.id && code == o.code && pos == o.pos;
    }
};

// A parent that records what its controls tell it.
class CParentWnd : public CWnd {
public:
    std::vector<Notification> seen;
    // Stays -1 until a control sends a horizontal scroll message other than the end of tracking.
    int sliderPosInHandler = -1;
    // The reply given to every WM_NOTIFY. Zero lets a spin button move; any other value makes it
    // keep its position.
    LRESULT deltaAnswer = 0;
    // Counts presses that reach the parent window itself rather than one of its controls.
    UINT plainClicks = 0;

    BOOL Make()
    {
        return CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // lParam holds the control's window handle. It is zero for menu and accelerator commands,
        // which are not recorded.
        if (lParam)
            seen.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam), 0});
        return CWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Every notification structure begins with NMHDR, so the code can be read first. Only
        // after it proves to be UDN_DELTAPOS may the pointer be used as NMUPDOWN.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        int pos = 0;
        if (header->code == UDN_DELTAPOS)
            pos = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
        seen.push_back({WM_NOTIFY, static_cast<UINT>(header->idFrom), header->code, pos});
        *result = deltaAnswer;
        // TRUE marks the notification as handled, so the reply stored above goes back to the
        // control.
        return TRUE;
    }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        // Sliders send this message too, so the sender need not be a scroll bar. Treating it as a
        // plain CWnd keeps to calls that suit either one. A null sender is recorded with id 0.
        CWnd* control = reinterpret_cast<CWnd*>(bar);
        seen.push_back({WM_HSCROLL, static_cast<UINT>(control ? control->GetDlgCtrlID() : 0), code, static_cast<int>(pos)});
        // Asking inside the handler shows whether the control moved before it told the parent. The
        // closing TB_ENDTRACK is left out so that it can't overwrite that reading.
        if (control && code != TB_ENDTRACK)
            sliderPosInHandler = static_cast<int>(control->SendMessage(TBM_GETPOS));
    }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        CWnd* control = reinterpret_cast<CWnd*>(bar);
        seen.push_back({WM_VSCROLL, static_cast<UINT>(control ? control->GetDlgCtrlID() : 0), code, static_cast<int>(pos)});
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++plainClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

std::vector<UINT> CodesFor(const CParentWnd& parent, UINT id)
{
    // Codes are picked by control id alone, so WM_COMMAND, WM_NOTIFY and scroll codes of one
    // control come out together in arrival order. The spin button test depends on this.
    std::vector<UINT> codes;
    for (const Notification& n : parent.seen) {
        if (n.id == id)
            codes.push_back(n.code);
    }
    return codes;
}

// A point that lies inside every control it is used on, the smallest of which is 30 by 20.
const POINT kInside{5, 5};

TEST(WndControl, ButtonsNotifyAndKeepTheirStateByKind)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CButton push, autoCheck, plainCheck, radio1, radio2, radio3;
    ASSERT_TRUE(push.Create(u"&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &parent, 10));
    ASSERT_TRUE(autoCheck.Create(u"A", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 30, 80, 50), &parent, 11));
    ASSERT_TRUE(plainCheck.Create(u"B", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 60, 80, 80), &parent, 12));
    // WS_GROUP opens a group that lasts until the next control with the flag, so radio1 and radio2
    // exclude each other. The order of creation matters here.
    ASSERT_TRUE(radio1.Create(u"1", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(100, 0, 160, 20), &parent, 13));
    ASSERT_TRUE(radio2.Create(u"2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(100, 30, 160, 50), &parent, 14));
    ASSERT_TRUE(radio3.Create(u"3", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(100, 60, 160, 80), &parent, 15));

    VsTestClick(push, kInside);
    EXPECT_EQ(CodesFor(parent, 10), std::vector<UINT>{BN_CLICKED});

    VsTestClick(autoCheck, kInside);
    EXPECT_EQ(autoCheck.GetCheck(), BST_CHECKED);
    // A plain check box reports the click and leaves its state to the program.
    VsTestClick(plainCheck, kInside);
    EXPECT_EQ(plainCheck.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(CodesFor(parent, 12), std::vector<UINT>{BN_CLICKED});
    // Setting a state is not a click.
    plainCheck.SetCheck(BST_CHECKED);
    EXPECT_EQ(CodesFor(parent, 12).size(), 1u);

    // The third button is checked first, so the clicks that follow would clear it if the group
    // boundary were ignored.
    radio3.SetCheck(BST_CHECKED);
    VsTestClick(radio1, kInside);
    VsTestClick(radio2, kInside);
    EXPECT_EQ(radio1.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(radio2.GetCheck(), BST_CHECKED);
    // radio3 starts a group of its own.
    EXPECT_EQ(radio3.GetCheck(), BST_CHECKED);

    // BM_CLICK on an enabled button reports like a mouse click and brings the count to two. After
    // disabling, the same message must leave it at two.
    push.SendMessage(BM_CLICK);
    EXPECT_EQ(CodesFor(parent, 10).size(), 2u);
    push.EnableWindow(FALSE);
    push.SendMessage(BM_CLICK);
    EXPECT_EQ(CodesFor(parent, 10).size(), 2u);
    CString text;
    // The ampersand marks the access key on screen but remains part of the stored text.
    push.GetWindowText(text);
    EXPECT_EQ(text, u"&Go");
}

TEST(WndControl, EditsReportChangesAndCountLineBreaksAsTwoUnits)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CEdit line, lines;
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, CRect(0, 0, 100, 20), &parent, 20));
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(0, 30, 200, 130), &parent, 21));

    line.SetFocus();
    // Each accepted character brings EN_UPDATE and then EN_CHANGE. The refused letter brings
    // neither, so two pairs follow the focus code.
    VsTestType(line, u"4a2");
    CString text;
    line.GetWindowText(text);
    // A number-only edit takes digits.
    EXPECT_EQ(text, u"42");
    EXPECT_EQ(CodesFor(parent, 20), (std::vector<UINT>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    parent.seen.clear();
    // A single-line edit reports text the program sets; a multi-line edit does not.
    line.SetWindowText(u"7");
    lines.SetWindowText(u"ab\r\ncd");
    EXPECT_EQ(CodesFor(parent, 20), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(CodesFor(parent, 21).empty());

    lines.GetWindowText(text);
    EXPECT_EQ(text, u"ab\r\ncd");
    // The line break counts as two units: 2 + 2 + 2 makes a length of 6, and the second line
    // starts at 4. Selections use the same count, so 4 to 6 covers "cd".
    EXPECT_EQ(lines.GetWindowTextLength(), 6);
    EXPECT_EQ(lines.GetLineCount(), 2);
    EXPECT_EQ(lines.LineIndex(1), 4);
    lines.SetSel(4, 6);
    int start = 0, end = 0;
    lines.GetSel(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 6);
    // Replacing a selection counts as an edit, so here the multi-line control does report, unlike
    // with SetWindowText above.
    lines.ReplaceSel(u"XY");
    lines.GetWindowText(text);
    EXPECT_EQ(text, u"ab\r\nXY");
    EXPECT_EQ(CodesFor(parent, 21), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));

    // With a limit of three, typing five digits keeps "123". The last digit is refused, which
    // makes EN_MAXTEXT the final code.
    line.SetLimitText(3);
    line.SetWindowText(u"");
    line.SetFocus();
    VsTestType(line, u"12345");
    line.GetWindowText(text);
    EXPECT_EQ(text, u"123");
    EXPECT_EQ(CodesFor(parent, 20).back(), EN_MAXTEXT);
    line.SetReadOnly();
    EXPECT_TRUE(line.GetStyle() & ES_READONLY);

    lines.SetFocus();
    // Cleared after the focus has moved to the other edit, so that only its loss of focus is left
    // to record.
    parent.seen.clear();
    line.SetFocus();
    EXPECT_EQ(CodesFor(parent, 21), std::vector<UINT>{EN_KILLFOCUS});
}

TEST(WndControl, ComboBoxesReportOnlyTheUsersChoice)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CComboBox list, sorted;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &parent, 30));
    ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, CRect(0, 40, 120, 200), &parent, 31));
    // The height given is the dropped-down list's; the window keeps the field's.
    CRect r;
    list.GetWindowRect(&r);
    EXPECT_LT(r.Height(), 60);

    EXPECT_EQ(list.AddString(u"red"), 0);
    EXPECT_EQ(list.AddString(u"green"), 1);
    EXPECT_EQ(list.AddString(u"blue"), 2);
    // Adding items selects nothing by itself.
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    list.SetItemData(2, 0xB1);
    EXPECT_EQ(list.GetItemData(2), 0xB1u);
    // A selection made by the program returns the new index and sends the parent nothing.
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_TRUE(CodesFor(parent, 30).empty());
    CString text;
    list.GetWindowText(text);
    EXPECT_EQ(text, u"green");

    list.SetFocus();
    VsTestKey(list, VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 2);
    // Taking the focus may add codes of its own, so the test counts the selection changes instead
    // of comparing the whole list. One key press must give exactly one.
    const std::vector<UINT> codes = CodesFor(parent, 30);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);

    // A start of -1 searches from the top. FindString accepts a prefix in either case, so "GR"
    // finds "green" at 1, while the exact search wants the whole text and refuses "gre".
    EXPECT_EQ(list.FindString(-1, u"GR"), 1);
    EXPECT_EQ(list.FindStringExact(-1, u"gre"), CB_ERR);
    EXPECT_EQ(list.SelectString(-1, u"r"), 0);
    // The return value is the number of items left, 3 - 1 = 2. Item 0 was selected by the call
    // above, so deleting it leaves no selection.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);

    // The names are added out of order. Finding "Apple" at 0 and "pear" at 2 puts "fig" between
    // them.
    sorted.AddString(u"pear");
    sorted.AddString(u"Apple");
    sorted.AddString(u"fig");
    sorted.GetLBText(0, text);
    EXPECT_EQ(text, u"Apple");
    sorted.GetLBText(2, text);
    EXPECT_EQ(text, u"pear");
    // An editable combo takes text that is not in its list, and then no item counts as selected.
    sorted.SetWindowText(u"kiwi");
    sorted.GetWindowText(text);
    EXPECT_EQ(text, u"kiwi");
    EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
    sorted.SetFocus();
    VsTestType(sorted, u"s");
    EXPECT_EQ(CodesFor(parent, 31).back(), CBN_EDITCHANGE);

    // Opening and closing the list without choosing must report just those two steps, with no
    // selection change, so earlier codes are dropped first.
    parent.seen.clear();
    list.ShowDropDown(TRUE);
    EXPECT_TRUE(list.GetDroppedState());
    list.ShowDropDown(FALSE);
    EXPECT_EQ(CodesFor(parent, 30), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST(WndControl, ListBoxesSelectAndNotify)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CListBox single, multiple;
    // LBS_NOTIFY is what makes a list box tell its parent about selections and double clicks.
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 120, 100), &parent, 40));
    ASSERT_TRUE(multiple.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_MULTIPLESEL, CRect(150, 0, 270, 100), &parent, 41));
    for (const char16_t* s : {u"one", u"two", u"three"}) {
        single.AddString(s);
        multiple.AddString(s);
    }
    EXPECT_EQ(single.GetCurSel(), LB_ERR);
    single.SetCurSel(2);
    EXPECT_TRUE(CodesFor(parent, 40).empty());
    CRect item;
    // The row's height depends on the font, so the point to click is taken from the control and
    // not from a fixed number.
    ASSERT_EQ(single.GetItemRect(0, &item), LB_OKAY);
    VsTestClick(single, item.CenterPoint());
    EXPECT_EQ(single.GetCurSel(), 0);
    VsTestMouse(single, WM_LBUTTONDBLCLK, item.CenterPoint());
    const std::vector<UINT> codes = CodesFor(parent, 40);
    // The selection code may have others around it, so it is looked for anywhere; the double click
    // came last and must end the list.
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_SELCHANGE), codes.end());
    EXPECT_EQ(codes.back(), LBN_DBLCLK);

    multiple.SetSel(0);
    multiple.SetSel(2);
    int items[3] = {};
    EXPECT_EQ(multiple.GetSelCount(), 2);
    // The array receives the selected indices in rising order, here 0 and 2, and the return value
    // says how many were filled.
    EXPECT_EQ(multiple.GetSelItems(3, items), 2);
    EXPECT_EQ(items[1], 2);
    CString text;
    multiple.GetText(1, text);
    EXPECT_EQ(text, u"two");
}

TEST(WndControl, SlidersReportTrackBarCodesAfterMoving)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CSliderCtrl slider, vertical;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_NOTICKS, CRect(0, 0, 200, 30), &parent, 50));
    ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(250, 0, 280, 200), &parent, 51));
    slider.SetRange(1, 100);
    slider.SetPos(50);
    // Range and position set by the program send no scroll message.
    EXPECT_TRUE(parent.seen.empty());
    slider.SetFocus();
    // One key press makes two messages: the step and the end of tracking. The step carries
    // position 0 rather than 51, so a parent has to ask the slider where it stands.
    VsTestKey(slider, VK_RIGHT);
    ASSERT_EQ(parent.seen.size(), 2u);
    EXPECT_EQ(parent.seen[0], (Notification{WM_HSCROLL, 50, TB_LINEDOWN, 0}));
    EXPECT_EQ(parent.seen[1], (Notification{WM_HSCROLL, 50, TB_ENDTRACK, 0}));
    // The parent reads the new position while it handles the message.
    EXPECT_EQ(parent.sliderPosInHandler, 51);
    parent.seen.clear();
    vertical.SetFocus();
    VsTestKey(vertical, VK_NEXT);
    ASSERT_FALSE(parent.seen.empty());
    EXPECT_EQ(parent.seen[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(parent.seen[0].code, TB_PAGEDOWN);
    // No range or page was set, so the slider starts at 0 and a page is a fifth of the default
    // range of 100, which gives 20.
    EXPECT_EQ(vertical.GetPos(), 20);
}

TEST(WndControl, ScrollBarsMoveOnlyWhenTheProgramSays)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 200, 17), &parent, 60));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 30, 0};
    bar.SetScrollInfo(&info);
    // The last reachable position keeps a full page in view: 99 - 10 + 1 = 90.
    EXPECT_EQ(bar.GetScrollLimit(), 90);
    bar.SetFocus();
    VsTestKey(bar, VK_RIGHT);
    ASSERT_EQ(parent.seen.size(), 2u);
    EXPECT_EQ(parent.seen[0].code, SB_LINEDOWN);
    EXPECT_EQ(parent.seen[1].code, SB_ENDSCROLL);
    // The bar only reports the request. It stays at 30 until the program sets a new position.
    EXPECT_EQ(bar.GetScrollPos(), 30);
    // A position past the end is cut to the limit: 500 becomes 90.
    bar.SetScrollPos(500);
    EXPECT_EQ(bar.GetScrollPos(), 90);
}

TEST(WndControl, SpinButtonsAskTheParentAndWriteTheBuddy)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 22), &parent, 70));
    // UDS_AUTOBUDDY takes the control that comes just before the spin button, so the edit has to
    // be created first. UDS_ALIGNRIGHT then places the button inside it, and the edit shrinks from
    // 100 to 100 - 16 = 84.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(0, 0, 16, 22),
                            &parent, 71));
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    CRect r;
    buddy.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 84);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    // A new spin button has its lower bound above its upper one. The range set below puts them in
    // rising order, so that the up arrow raises the value.
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);

    spin.SetRange32(0, 2000);
    spin.SetPos32(999);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, u"999");
    parent.seen.clear();
    spin.SendMessage(WM_NULL);  // nothing
    // Three pixels from the top of a 22-pixel control is the up arrow, so 999 becomes 1000.
    // UDS_SETBUDDYINT writes it to the edit with a thousands separator, while the position itself
    // stays a plain number.
    VsTestClick(spin, CPoint(8, 3));
    buddy.GetWindowText(text);
    EXPECT_EQ(text, u"1,000");
    EXPECT_EQ(spin.GetPos32(), 1000);
    const std::vector<UINT> codes = CodesFor(parent, 71);
    // The parent is asked before the move, then told of the new position, then told that the
    // action ended. The first code comes by WM_NOTIFY, the others by WM_VSCROLL.
    EXPECT_EQ(codes, (std::vector<UINT>{UDN_DELTAPOS, SB_THUMBPOSITION, SB_ENDSCROLL}));

    // A parent that answers non-zero keeps the position.
    parent.deltaAnswer = 1;
    VsTestClick(spin, CPoint(8, 3));
    EXPECT_EQ(spin.GetPos32(), 1000);
}

TEST(WndControl, StaticsPassClicksOnUnlessTheyNotify)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CStatic label, notifying;
    ASSERT_TRUE(label.Create(u"&Name", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 80));
    ASSERT_TRUE(notifying.Create(u"link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 40, 100, 60), &parent, 81));
    // A static without SS_NOTIFY lets the mouse through to the window beneath, so this press is
    // counted by the parent.
    VsTestClick(label, kInside);
    VsTestPumpMessages();
    EXPECT_EQ(parent.plainClicks, 1u);
    VsTestClick(notifying, kInside);
    // Messages are served before the count is read, so a click wrongly passed on would have
    // arrived by now.
    VsTestPumpMessages();
    EXPECT_EQ(parent.plainClicks, 1u);
    EXPECT_EQ(CodesFor(parent, 81), std::vector<UINT>{STN_CLICKED});
}

TEST(WndControl, ProgressStepsWrapAtTheEnd)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 90));
    progress.SetRange32(0, 30);
    progress.SetStep(20);
    // StepIt returns the position before the step. The first call goes from 0 to 20; the second
    // reaches 40, passes the end at 30 and wraps to 40 - 30 = 10.
    EXPECT_EQ(progress.StepIt(), 0);
    EXPECT_EQ(progress.StepIt(), 20);
    EXPECT_EQ(progress.GetPos(), 10);
    // SetPos also returns the old position, but it stops at the range's end instead of wrapping:
    // 99 becomes 30.
    EXPECT_EQ(progress.SetPos(99), 10);
    EXPECT_EQ(progress.GetPos(), 30);
}

class CSwatchButton : public CButton {
public:
    int drawn = 0;
    // Paints the whole item, blue while the button is pressed and red otherwise, so a single pixel
    // shows that this method did the drawing.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++drawn;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0));
    }
};

TEST(WndControl, OwnerDrawnButtonsAreDrawnByTheirClass)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CSwatchButton swatch;
    ASSERT_TRUE(swatch.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 40, 30), &parent, 95));
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(swatch, pixels, width, height));
    EXPECT_GE(swatch.drawn, 1);
    ASSERT_EQ(width, 30);
    // The grabbed pixels run row by row with red in the high byte, unlike COLORREF, which keeps
    // red in the low byte. Column 5 of row 5 is entry 5 * 30 + 5 = 155.
    EXPECT_EQ(pixels[static_cast<size_t>(5 * width + 5)], 0xFF0000u);
    VsTestClick(swatch, kInside);
    EXPECT_EQ(CodesFor(parent, 95), std::vector<UINT>{BN_CLICKED});
}

// A tooltip learns of the pointer only through messages handed to RelayEvent. Returning FALSE
// afterwards lets each message go on to its window as usual.
class CTipOwner : public CWnd {
public:
    CToolTipCtrl tip;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        tip.RelayEvent(msg);
        return FALSE;
    }
};

TEST(WndControl, ToolTipsShowAfterThePointerRests)
{
    CTipOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(owner.tip.Create(&owner));
    CRect area(0, 0, 50, 50);
    ASSERT_TRUE(owner.tip.AddTool(&owner, u"hello", &area, 1));
    // The delay is cut to 10 ms so that serving messages for 100 ms below is ample time for the
    // tip to appear.
    owner.tip.SetDelayTime(TTDT_INITIAL, 10);
    VsTestMouse(owner, WM_MOUSEMOVE, CPoint(10, 10));
    TOOLINFO info{};
    VsTestPumpMessages(100);
    ASSERT_TRUE(owner.tip.GetCurrentTool(&info));
    EXPECT_EQ(CString(info.lpszText), u"hello");
    // A press on the tool takes the tip away.
    VsTestMouse(owner, WM_LBUTTONDOWN, CPoint(10, 10));
    VsTestPumpMessages();
    EXPECT_FALSE(owner.tip.GetCurrentTool(&info));
    // Outside the tool's rectangle nothing shows.
    VsTestMouse(owner, WM_MOUSEMOVE, CPoint(100, 10));
    // This wait is also well beyond the 10 ms delay, so a missing tip is not merely a late one.
    VsTestPumpMessages(60);
    EXPECT_FALSE(owner.tip.GetCurrentTool(&info));
}



// A static that draws itself, as a header strip does.
class CBandStatic : public CStatic {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        // CPaintDC must be created even if nothing were drawn: it validates the area, and without
        // that the paint message would keep coming back.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0x56, 0x98, 0xE9));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBandStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CColouringParent : public CParentWnd {
public:
    int asked = 0;
    // A handler hands out this brush without giving up ownership, so it must live as long as
    // controls may paint with it. A brush local to the handler would be gone too soon.
    CBrush brush{RGB(0, 0, 0)};

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT kind)
    {
        if (kind == CTLCOLOR_STATIC)
            ++asked;
        dc->SetTextColor(RGB(255, 0, 0));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouringParent, CParentWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(WndControl, ControlsThatPaintThemselvesAndAskForColours)
{
    CColouringParent parent;
    ASSERT_TRUE(parent.Make());
    CBandStatic band;
    ASSERT_TRUE(band.Create(u"Header", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 16), &parent, 100));
    VsTestPumpMessages();
    // The number of paints is not fixed, so the test asks for at least one.
    EXPECT_GE(band.paints, 1);
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(band, pixels, width, height));
    EXPECT_EQ(pixels[static_cast<size_t>(8 * width + 30)], 0x5698E9u);
    // New text is a reason to paint again.
    const int before = band.paints;
    band.SetWindowText(u"Other");
    VsTestGrabClient(band, pixels, width, height);
    VsTestPumpMessages();
    EXPECT_GT(band.paints, before);

    CStatic plain;
    ASSERT_TRUE(plain.Create(u"Text", WS_CHILD | WS_VISIBLE, CRect(0, 20, 60, 36), &parent, 101));
    // Grabbing the control makes it paint, and a plain static asks its parent for colours when it
    // does.
    VsTestGrabClient(plain, pixels, width, height);
    EXPECT_GE(parent.asked, 1);
}



class CSwatchCombo : public CComboBox {
public:
    std::vector<UINT> drawn;
    int measured = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++measured;
        mis->itemHeight = 18;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        // Keeps just the bit that tells the closed box's field from a row in the list; a row gives
        // zero.
        drawn.push_back(dis->itemState & ODS_COMBOBOXEDIT);
        // The item's data is itself the colour to paint with.
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, static_cast<COLORREF>(dis->itemData));
    }
};

TEST(WndControl, OwnerDrawnCombosAskTheirClassToMeasureAndDraw)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CSwatchCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(0, 0, 120, 200),
                             &parent, 110));
    // Without CBS_HASSTRINGS the added value is the item's data.
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<uintptr_t>(RGB(0, 200, 0))));
    EXPECT_EQ(combo.GetItemData(0), RGB(0, 200, 0));
    combo.SetCurSel(0);
    // The height comes from this class's MeasureItem, which must therefore have run by now.
    EXPECT_EQ(combo.GetItemHeight(0), 18);
    EXPECT_GE(combo.measured, 1);
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(combo, pixels, width, height));
    // back() on an empty vector is undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(combo.drawn.empty());
    EXPECT_EQ(combo.drawn.back(), ODS_COMBOBOXEDIT);
    // Column 10 of the middle row lies in the field, clear of the arrow at the right. Green 200 is
    // 0xC8, so the pixel reads 0x00C800.
    EXPECT_EQ(pixels[static_cast<size_t>(height / 2 * width + 10)], 0x00C800u);
}

// Draws nothing, and remembers the colours its context came with.
class CInkCombo : public CComboBox {
public:
    // CLR_INVALID marks a colour not yet seen; both are filled on the first draw.
    COLORREF text = CLR_INVALID, back = CLR_INVALID;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 18; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        text = GetTextColor(dis->hDC);
        back = GetBkColor(dis->hDC);
    }
};

// The chosen item of an owner-drawn list of fixed choices stands on the
// style's button face, one piece with the arrow as in the style's own lists
// (where the owner draws nothing the box shows what a plain list shows), in
// the face's text colour, dark palettes too; an owner-drawn button shows the
// face where its owner draws nothing.
TEST(WndControl, OwnerDrawnControlsStandOnThePalettesColours)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CInkCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(0, 0, 120, 200),
                             &parent, 111));
    // The null value is stored as item data and never read. The box only needs an item to select,
    // since DrawItem is called for a chosen one.
    combo.AddString(nullptr);
    combo.SetCurSel(0);
    // A box of the same size with no items serves as the reference picture.
    CComboBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 30, 120, 230), &parent, 113));
    CButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(130, 0, 160, 20), &parent, 112));
    // Reorders a COLORREF to match the grabbed pixels: RGB(1, 2, 3) is 0x030201 and becomes
    // 0x010203.
    auto rgb = [](COLORREF c) { return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); };
    auto grey = [](COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; };
    // The light palette goes first because the dark one stays in force until it is restored after
    // the loop.
    for (bool dark : {false, true}) {
        if (dark) {
            VsTestUseDarkPalette();
            // Serving messages lets the controls take in the new palette before they are painted.
            VsTestPumpMessages();
        }
        std::vector<DWORD> pixels, plainPixels;
        int width = 0, height = 0, plainWidth = 0, plainHeight = 0;
        combo.Invalidate();
        plain.Invalidate();
        ASSERT_TRUE(VsTestGrabClient(combo, pixels, width, height));
        ASSERT_TRUE(VsTestGrabClient(plain, plainPixels, plainWidth, plainHeight));
        ASSERT_EQ(width, plainWidth);
        ASSERT_EQ(height, plainHeight);
        // The mean of the three channels stands for brightness. Text and ground must lie more than
        // 100 levels apart, and the ground must be in the dark half exactly when the palette is
        // dark.
        EXPECT_GT(std::abs(grey(combo.text) - grey(combo.back)), 100) << "dark " << dark;
        EXPECT_EQ((grey(combo.back) < 128), dark) << "dark " << dark;
        // Within a few levels: the two boxes' bevels may shade a level apart.
        auto unlike = [](DWORD a, DWORD b) {
            // Red, green and blue are compared one by one. Levels 0x20 and 0x24 differ by 4 and
            // pass; 0x20 and 0x25 differ by 5 and count as unlike.
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4) return true;
            return false;
        };
        int differ = 0;
        for (size_t i = 0; i < pixels.size(); ++i) differ += unlike(pixels[i], plainPixels[i]);
        EXPECT_EQ(differ, 0) << "dark " << dark;
        button.Invalidate();
        ASSERT_TRUE(VsTestGrabClient(button, pixels, width, height));
        // Column 15 of row 10 is the middle of the 30 by 20 button, away from any border.
        EXPECT_EQ(pixels[static_cast<size_t>(10 * width + 15)], rgb(GetSysColor(COLOR_BTNFACE))) << "dark " << dark;
    }
    // The palette is shared by the whole process, so later tests would otherwise run with the dark
    // one.
    VsTestRestorePalette();
}

TEST(WndControl, StaticsShowABitmap)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    CStatic picture;
    ASSERT_TRUE(picture.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 20, 20), &parent, 120));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CClientDC screen(&parent);
    bitmap.CreateCompatibleBitmap(&screen, 8, 8);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 8, 8, RGB(200, 10, 10));
    // The bitmap has to leave the memory context before the static uses it, because a bitmap
    // selected into one context can't be selected into another.
    memory.SelectObject(old);
    // SetBitmap returns the picture it replaces, and a new static has none.
    EXPECT_EQ(picture.SetBitmap(bitmap), nullptr);
    EXPECT_EQ(picture.GetBitmap(), static_cast<HBITMAP>(bitmap));
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(picture, pixels, width, height));
    // Column 2 of row 2 lies inside the 8 by 8 bitmap, and RGB(200, 10, 10) reads as 0xC80A0A.
    EXPECT_EQ(pixels[static_cast<size_t>(2 * width + 2)], 0xC80A0Au);
}

// An empty check box or radio button keeps a visible edge on a dark palette:
// its box has a pixel well off the window colour.
TEST(WndControl, CheckBoxesAndRadioButtonsShowTheirEdgeOnADarkPalette)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Make());
    struct Case {
        const char* name;
        DWORD style;
    };
    VsTestUseDarkPalette();
    const int ground = GetRValue(GetSysColor(COLOR_BTNFACE));
    for (const Case c : {Case{"check box", BS_AUTOCHECKBOX}, Case{"radio button", BS_AUTORADIOBUTTON}}) {
        SCOPED_TRACE(c.name);
        CButton button;
        ASSERT_TRUE(button.Create(u"Choice", WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 100, 20), &parent, 113));
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(VsTestGrabClient(button, pixels, width, height));
        // The indicator sits at the left, before the text.
        int brightest = 0;
        // Only the first 18 columns are searched, so bright label text further right can't pass
        // for the indicator's edge.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < std::min(width, 18); ++x) {
                const DWORD p = pixels[static_cast<size_t>(y * width + x)];
                brightest = std::max(brightest, static_cast<int>((p >> 8) & 0xff));
            }
        EXPECT_GE(brightest - ground, 60) << "the box is a shade off the window colour only";
        // Makes way for the next kind, which uses the same place and id on the same parent.
        button.DestroyWindow();
    }
    VsTestRestorePalette();
}

}  // namespace wnd_control_test
