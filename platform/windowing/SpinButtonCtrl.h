#pragma once
// CSpinButtonCtrl: the up-down arrows. A click asks the parent first
// (WM_NOTIFY with UDN_DELTAPOS; a non-zero answer keeps the position), then
// moves the position within the range (wrapping with UDS_WRAP), writes it into
// the buddy window with UDS_SETBUDDYINT and tells the parent with
// WM_VSCROLL (WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION, then SB_ENDSCROLL.
// The range runs from 100 to 0 until it is set (dialogs that never set it rely on that).

#include "platform/windowing/Wnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    int SetPos32(int pos);
    int GetPos32(BOOL* error = nullptr) const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
};
