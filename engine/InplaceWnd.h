#pragma once
// A small framed child window with a title bar that hosts one editor window
// over a node of the workspace, for editing in place. It closes itself when
// the focus leaves it and its editor, or on Enter or Escape, and takes the
// editor with it. An end-of-scroll notification from the editor reaches the
// parent as message 2038 (wParam the node id, lParam the editor window).

#include "platform/windowing/Wnd.h"

namespace torvane {

class CInplaceWnd : public CWnd {
public:
    static constexpr UINT kEditedMessage = 2038;
    static constexpr UINT kChildId = 123456;
    static constexpr int kTitleHeight = 18;

    CInplaceWnd() = default;
    // The window deletes itself when it is destroyed: make it with new.
    BOOL Open(const RECT& rect, CWnd* parent, CWnd* editor, int nodeId, COLORREF color, const CString& title);
    // The client area less 2 on every side and the title bar.
    CRect GetEditorRect();
    // The editor to host; owned from here on.
    void SetEditor(CWnd* editor) { m_editor = editor; }

    CWnd* m_editor = nullptr;
    COLORREF m_color = 0x404040;
    CString m_title;
    int m_nodeId = 0;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOwnWindow(HWND hwnd) const;
};

} // namespace torvane
