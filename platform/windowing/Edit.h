#pragma once
// CEdit: single-line and multi-line edit controls. Changes reach the parent
// as EN_CHANGE (also when the program sets the text of a single-line edit),
// focus as EN_SETFOCUS and EN_KILLFOCUS. Positions count UTF-16 units, and a
// line break of a multi-line edit counts as the two units "\r\n" it reads as.

#include "platform/windowing/Wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    // start -1 removes the selection; end -1 selects to the end of the text.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetLineCount() const;
    int LineIndex(int line = -1) const;
    int GetLine(int line, LPTSTR buffer, int maxLength) const;
    BOOL CanUndo() const;
    BOOL Undo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
