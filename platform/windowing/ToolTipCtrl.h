#pragma once
// CToolTipCtrl: tips over rectangles ("tools") of windows. The owner relays
// its mouse messages (RelayEvent, usually from PreTranslateMessage); after the
// pointer has rested on a tool for the initial delay the tip shows its text,
// and a click or leaving the tool hides it.

#include "platform/windowing/Wnd.h"

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPTSTR lpszText;
    LPARAM lParam;
};
typedef TOOLINFO* LPTOOLINFO;

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool over rect of wnd's client area; the whole window when rect is
    // null or the id is 0.
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* wnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    void RelayEvent(LPMSG msg);
    void Activate(BOOL activate);
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD which, int delay);
    void Pop();
    // The tool whose tip is showing; FALSE when none is.
    BOOL GetCurrentTool(LPTOOLINFO info) const;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    struct Tool;
    struct Data;
    Tool* ToolAt(HWND hwnd, POINT clientPoint);
    void Show(Tool& tool);
    Data* m_data;
};
