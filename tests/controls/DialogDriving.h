#pragma once
// Running a modal dialog as a person would: the hook clicks its controls and
// ends it with OK or Cancel through their buttons.

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <functional>

inline void ClickItem(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    ASSERT_NE(item, nullptr) << id;
    CRect r;
    item->GetClientRect(&r);
    // Near the left edge: a check box takes clicks on its box and text only.
    VsTestClick(item->m_hWnd, CPoint(std::min(6, r.Width() / 2), r.Height() / 2));
    VsTestPumpMessages();
}

inline void TypeInto(CWnd& dialog, int id, LPCTSTR text)
{
    CWnd* item = dialog.GetDlgItem(id);
    ASSERT_NE(item, nullptr) << id;
    item->SetFocus();
    static_cast<CEdit*>(item)->SetSel(0, -1);
    VsTestType(item->m_hWnd, text);
    VsTestPumpMessages();
}

// Runs the dialog with the hook's hands; its result.
inline INT_PTR RunWith(CDialog& dialog, std::function<void(CDialog&)> hands)
{
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        hands(d);
    });
    const INT_PTR result = dialog.DoModal();
    VsSetDialogHook(saved);
    return result;
}
