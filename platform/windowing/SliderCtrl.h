#pragma once
// CSliderCtrl: the slider (track bar). It moves its thumb itself and tells its
// parent with WM_HSCROLL (or WM_VSCROLL for TBS_VERT) and the TB_ codes:
// TB_THUMBTRACK while the thumb is dragged, TB_THUMBPOSITION when it is let
// go, the step codes for keys and clicks on the channel, and TB_ENDTRACK
// (8) at the end of each of these.

#include "platform/windowing/Wnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    int GetPos() const;
    void SetPos(int pos);
    void GetRange(int& minPos, int& maxPos) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void SetRangeMin(int minPos, BOOL redraw = FALSE);
    void SetRangeMax(int maxPos, BOOL redraw = FALSE);
    int SetPageSize(int size);
    void SetTicFreq(int frequency);
    BOOL SetTic(int position);
    void ClearTics(BOOL redraw = FALSE);
};
