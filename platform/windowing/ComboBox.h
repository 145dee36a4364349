#pragma once
// CComboBox: drop-down combo boxes (with an edit field) and drop-down lists.
// The user's choice reaches the parent as CBN_SELCHANGE (never the program's
// own SetCurSel), opening the list as CBN_DROPDOWN before it shows, typing as
// CBN_EDITCHANGE. Items carry a data value. An owner-drawn combo box
// (CBS_OWNERDRAWFIXED) asks its parent to draw each item (WM_DRAWITEM,
// reflected to DrawItem) and for their height (WM_MEASUREITEM, to MeasureItem).
// The height given to the window is the height of its dropped-down list; the
// window keeps the height of its selection field.

#include "platform/windowing/Wnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, LPTSTR buffer) const;
    void GetLBText(int index, CString& text) const;
    int FindString(int startAfter, LPCTSTR text) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR text);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    BOOL LimitText(int max);
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
