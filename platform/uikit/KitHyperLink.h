#pragma once
// The kit's hyperlink control: its text underlined in link colours, a hand
// pointer over it, and a click that opens its target (a web address or a
// file) through the desktop's open service.

#include "platform/framework/String.h"
#include "platform/windowing/Wnd.h"

class CKitHyperLink : public CWnd {
    DECLARE_DYNAMIC(CKitHyperLink)
public:
    CKitHyperLink();
    // The target; the window's text when none is set.
    void SetURL(const CString& url) { m_url = url; }
    CString GetURL() const;
    BOOL IsVisited() const { return m_visited; }
    // Opens the target as a click does; FALSE when it could not be opened.
    BOOL Open();

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CString m_url;
    BOOL m_visited = FALSE;
};
