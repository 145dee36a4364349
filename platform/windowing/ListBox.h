/*
 * Declares a CWnd-based control whose entries are addressed by integer index, with text and one
 * pointer-sized value of item data to each. Drawing and measuring are virtual, so a derived class
 * can take them over, and OnChildNotify overrides the base class's hook for messages.
 */
#pragma once
// CListBox: a list of strings with item data, single or multiple selection.
// With LBS_NOTIFY the user's selection reaches the parent as LBN_SELCHANGE
// and a double click as LBN_DBLCLK.

#include "platform/windowing/Wnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    // The caller provides the items array and gives its capacity in maxItems.
    int GetSelItems(int maxItems, LPINT items) const;
    // No buffer size is passed, so the caller must bring room for the whole string and its
    // terminator; the CString overload has no such need.
    int GetText(int index, LPTSTR buffer) const;
    void GetText(int index, CString& text) const;
    int FindString(int startAfter, LPCTSTR text) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR text);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int GetItemRect(int index, LPRECT rect) const;
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
