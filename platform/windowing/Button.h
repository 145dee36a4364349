#pragma once
// CButton: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons. A click reaches the parent as WM_COMMAND with
// BN_CLICKED; automatic check boxes and radio buttons change their own state
// (a radio button clears the others of its group), the others leave it to
// the program. An owner-drawn button asks its parent to draw it (WM_DRAWITEM,
// reflected to DrawItem).

#include "platform/windowing/Wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;

    // Draws an owner-drawn button.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
