// The in-place editors through real keys: the numeric filter, how an edit
// ends, and what the owner hears.
#include "controls/InPlaceComboBox.h"
#include "controls/InplaceEdit.h"

#include "ControlHost.h"

#include <gtest/gtest.h>

namespace inplace_editors_test {

// Drives CInplaceEdit and CInPlaceComboBox the way an owner window meets them. The filter is
// called directly with a table, while the other tests open a control on a RecordingHost, send keys
// or clicks to its window, pump messages and then read what the host recorded. Each fixture keeps
// the window handle beside the control, because an ended control has no window left and the tests
// check just that with IsWindow.
TEST(InplaceEditFilter, ATextThatIsNotItsOwnNumberBecomesTheMinimumAndTheBoundsHold)
{
    struct Case {
        const char16_t* typed;
        int minimum;
        int maximum;
        const char16_t* shown;
    };
    // "05" converts to 5, which reads back as "5", so the text is rejected and the minimum 0
    // shows. "300" is its own number and is only capped to 255. Bounds 0 and 0 mean no bounds, so
    // "99999" stays, but "99999999999" does not fit an int and falls back to 0.
    const Case cases[] = {
        {u"05", 0, 255, u"0"},       {u"-", 0, 255, u"0"},       {u"abc", 3, 255, u"3"},
        {u"", 0, 255, u"0"},         {u" 7", 0, 255, u"0"},      {u"300", 0, 255, u"255"},
        {u"-5", 0, 255, u"0"},       {u"99999", 0, 0, u"99999"}, {u"-20", -10, 0, u"-10"},
        {u"12", 0, 255, u"12"},      {u"-7", -10, 255, u"-7"},   {u"99999999999", 0, 0, u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInplaceEdit::FilterNumber(c.typed, c.minimum, c.maximum), CString(c.shown)) << CString(c.typed).ToUtf8();
}

class InplaceEditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    // The item number is set before creation and must come back as wParam of the end message.
    // Tests that type letters clear m_bNumeric on the returned edit before typing.
    CInplaceEdit* Open(LPCTSTR text, bool multiline = false)
    {
        auto* edit = new CInplaceEdit;
        edit->m_nItem = 7;
        const CRect rect(10, 10, 150, 30);
        const BOOL made = multiline ? edit->CreateMultiline(CRect(10, 10, 150, 80), &host, text)
                                    : edit->Create(rect, &host, text);
        EXPECT_TRUE(made);
        hwnd = edit->m_hWnd;
        VsTestPumpMessages();
        return edit;
    }
    CString Shown() const
    {
        CString text;
        if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->GetWindowText(text);
        return text;
    }
    // Both messages are listed, so an empty heard means that neither a change nor an end was
    // reported.
    RecordingHost host{{WM_INPLACE_EDIT_END, WM_INPLACE_EDIT_CHANGE}};
    HWND hwnd = nullptr;
};

// After the second key the text is "05", which the filter replaces by "0". The selection 0 to 1
// covers that one character, so a further digit would replace it.
TEST_F(InplaceEditTest, TypingALeadingZeroShowsTheMinimumFullySelected)
{
    CInplaceEdit* edit = Open(u"");
    VsTestType(hwnd, u"05");
    VsTestPumpMessages();
    EXPECT_EQ(Shown(), CString(u"0"));
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    // The program's build reports nothing while typing.
    EXPECT_TRUE(host.heard.empty());
}

TEST_F(InplaceEditTest, EnterEndsWithTheTextAndTheItemNumberOnceAndTheEditGoes)
{
    Open(u"12");
    // The result is "34" and not "1234": the opening text is replaced by the first key.
    VsTestType(hwnd, u"34");
    VsTestKey(hwnd, VK_RETURN);
    VsTestPumpMessages(20);
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].message, WM_INPLACE_EDIT_END);
    EXPECT_EQ(host.heard[0].wParam, 7u);
    EXPECT_EQ(host.heard[0].text, CString(u"34"));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InplaceEditTest, EscapeEndsWithoutAWord)
{
    Open(u"12");
    VsTestType(hwnd, u"9");
    VsTestKey(hwnd, VK_ESCAPE);
    VsTestPumpMessages(20);
    EXPECT_TRUE(host.heard.empty());
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InplaceEditTest, AClickElsewhereInTheOwnerEndsWithTheCurrentText)
{
    CInplaceEdit* edit = Open(u"12");
    edit->m_bNumeric = 0;
    VsTestType(hwnd, u"ab");
    VsTestClick(host.m_hWnd, CPoint(300, 150));
    // The click and the focus change could each end the edit, yet exactly one end message may
    // arrive.
    host.SetFocus();
    VsTestPumpMessages(20);
    ASSERT_EQ(host.Messages(), (std::vector<UINT>{WM_INPLACE_EDIT_END}));
    EXPECT_EQ(host.heard[0].text, CString(u"ab"));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InplaceEditTest, EnterInAMultiLineEditBreaksTheLineAndOnlyTheFocusLossEndsIt)
{
    CInplaceEdit* edit = Open(u"", true);
    edit->m_bNumeric = 0;
    VsTestType(hwnd, u"one");
    VsTestKey(hwnd, VK_RETURN);
    VsTestType(hwnd, u"two");
    VsTestPumpMessages(20);
    EXPECT_TRUE(host.heard.empty());
    // Fatal on purpose, as the next line uses the edit, which needs its window.
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(edit->GetLineCount(), 2);
    host.SetFocus();
    VsTestPumpMessages(20);
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].text, CString(u"one\r\ntwo"));
}

TEST_F(InplaceEditTest, ARightClickEndsTheEdit)
{
    Open(u"5");
    VsTestMouse(hwnd, WM_RBUTTONDOWN, CPoint(5, 5));
    VsTestMouse(hwnd, WM_RBUTTONUP, CPoint(5, 5));
    VsTestPumpMessages(20);
    EXPECT_EQ(host.Messages(), (std::vector<UINT>{WM_INPLACE_EDIT_END}));
    EXPECT_FALSE(IsWindow(hwnd));
}

// The combo box makes its window in its constructor, so Open has no separate create step. The
// entries must be filled before it.
class InPlaceComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        entries.Add(u"Normal");
        entries.Add(u"Multiply");
        entries.Add(u"A rather longer entry");
    }
    CInPlaceComboBox* Open(int selected)
    {
        auto* combo = new CInPlaceComboBox(&host, CRect(10, 10, 200, 30), entries, selected);
        hwnd = combo->m_hWnd;
        VsTestPumpMessages();
        return combo;
    }
    RecordingHost host{{WM_INPLACE_LIST_END}};
    CStringArray entries;
    HWND hwnd = nullptr;
};

TEST_F(InPlaceComboTest, ItOpensDroppedOnTheChosenEntryWithTheFocus)
{
    CInPlaceComboBox* combo = Open(1);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetDlgCtrlID(), 103);
    EXPECT_EQ(combo->m_sLongest, CString(u"A rather longer entry"));
    EXPECT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(CWnd::GetFocus(), combo);
    // Closes the list so that the control ends before the fixture's host is destroyed.
    combo->ShowDropDown(FALSE);
    VsTestPumpMessages(20);
}

TEST_F(InPlaceComboTest, EnterSendsTheChosenIndexAndEscapeSendsNothing)
{
    struct Case {
        UINT key;
        std::vector<UINT> heard;
    };
    for (const Case& c : {Case{VK_RETURN, {WM_INPLACE_LIST_END}}, Case{VK_ESCAPE, {}}}) {
        // Both rounds share one host, so the message from Enter must be dropped before Escape is
        // judged.
        host.heard.clear();
        Open(2);
        VsTestKey(hwnd, c.key);
        VsTestPumpMessages(20);
        EXPECT_EQ(host.Messages(), c.heard) << c.key;
        // After Escape the list is empty and heard[0] would be out of range.
        if (!host.heard.empty()) {
            EXPECT_EQ(host.heard[0].lParam, 2);
        }
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

TEST_F(InPlaceComboTest, ClosingTheListEndsWithTheSelection)
{
    CInPlaceComboBox* combo = Open(0);
    // The selection moves from 0 to 2 after opening, so lParam 2 shows that the index is read when
    // the list closes.
    combo->SetCurSel(2);
    combo->ShowDropDown(FALSE);
    VsTestPumpMessages(20);
    ASSERT_EQ(host.Messages(), (std::vector<UINT>{WM_INPLACE_LIST_END}));
    EXPECT_EQ(host.heard[0].lParam, 2);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace inplace_editors_test
