#pragma once
// The drop-down list an owner lays over one of its items for one choice. It
// opens with its list shown and the focus taken; Enter, a closed list or the
// loss of the focus end it with the chosen index sent to the parent once,
// Esc ends it without a word; it deletes itself when its window is gone.
// The owner allocates it with new and forgets it.
//
// The engine library compiles this file with TORVANE_BUILD (namespace torvane).

#include "controls/InplaceEdit.h"
#include "platform/windowing/Windowing.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

class CInPlaceComboBox : public CComboBox {
public:
    // Creates and shows the list at rect inside owner with the entries, index selected chosen.
    CInPlaceComboBox(CWnd* owner, const RECT& rect, const CStringArray& entries, int selected);

    int m_bCancelled = 0;
    COLORREF m_crBack = 0xDACFCB;
    int m_nButtonWidth = 0;
    CString m_sWindowText;
    CString m_sLongest;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCloseUp();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnClose();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void GiveBackFocus();

    CBrush m_brBack;
    CFont m_font;
    bool m_ended = false;
    bool m_created = false;
};

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
