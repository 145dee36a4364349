#pragma once
// CProgressCtrl: a progress bar over a range (0 to 100 unless set).

#include "platform/windowing/Wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int pos);
    int SetStep(int step);
    // Advances by the step; past the upper end it starts again at the lower one.
    int StepIt();
    COLORREF SetBkColor(COLORREF color);
};
