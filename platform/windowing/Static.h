#pragma once
// CStatic: text, frames, rectangles and bitmaps. A static lets the mouse
// through to its parent unless it has SS_NOTIFY (then a click reaches the
// parent as STN_CLICKED) or its class answers WM_NCHITTEST otherwise.

#include "platform/windowing/Wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID = 0xFFFF);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;

    // Draws an owner-drawn static (SS_OWNERDRAW).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
