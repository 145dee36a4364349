#pragma once
// CScrollHost: a child window that holds a child dialog at the dialog's own
// size and scrolls it when the host is smaller, so a dialog shown inside a
// pane stays whole in a narrow or short pane. The dialog's parent becomes the
// host; commands and notifications the host receives go on to its parent.
// WM_GETMINMAXINFO answers the narrowest width that shows the whole content's
// width (a pane holding the host is never narrower).

#include "platform/windowing/Wnd.h"

inline constexpr LPCTSTR VS_SCROLLHOST_CLASS = u"VsScrollHost";

class CScrollHost : public CWnd {
    DECLARE_DYNAMIC(CScrollHost)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    // Puts the dialog (a WS_CHILD window) into the host at its top-left;
    // the scrolled area follows the dialog's size from then on.
    BOOL SetContent(CWnd* dialog);
    CWnd* GetContent() const;
    // Scrolls the least that brings the window (inside the content) into view.
    void EnsureVisible(CWnd* inside);
    // How far the content is scrolled.
    CPoint GetScrollOffset() const;
    // How far the content can be scrolled each way (0 where it fits).
    CSize GetScrollRange() const;
};
