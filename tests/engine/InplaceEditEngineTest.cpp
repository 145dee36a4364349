// The engine's build of the in-place edit: every accepted change reaches the
// owner as it is typed, replacements included, on the lighter background.
#include "controls/InplaceEdit.h"

#include "controls/ControlHost.h"

#include <gtest/gtest.h>

namespace inplace_edit_engine_test {

TEST(EngineInplaceEdit, EveryAcceptedKeystrokeIsReportedWithTheShownText)
{
    RecordingHost host({WM_INPLACE_EDIT_CHANGE, WM_INPLACE_EDIT_END});
    ASSERT_TRUE(host.Ok());
    auto* edit = new torvane::CInplaceEdit;
    edit->m_nItem = 3;
    edit->m_nMax = 500;
    EXPECT_EQ(edit->m_crBack, COLORREF(0xDACFCB));
    ASSERT_TRUE(edit->Create(CRect(5, 5, 100, 25), &host, u"1"));
    const HWND hwnd = edit->m_hWnd;
    VsTestPumpMessages();
    host.heard.clear();
    VsTestType(hwnd, u"27x");
    VsTestKey(hwnd, VK_RETURN);
    VsTestPumpMessages(20);
    std::vector<CString> texts;
    std::vector<UINT> messages;
    for (const RecordingHost::Heard& h : host.heard) {
        texts.push_back(h.text);
        messages.push_back(h.message);
        EXPECT_EQ(h.wParam, 3u);
    }
    // "1" was selected: typing replaces it; the letter makes the number the minimum.
    EXPECT_EQ(texts, (std::vector<CString>{u"2", u"27", u"0", u"0"}));
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INPLACE_EDIT_CHANGE, WM_INPLACE_EDIT_CHANGE, WM_INPLACE_EDIT_CHANGE,
                                           WM_INPLACE_EDIT_END}));
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace inplace_edit_engine_test
