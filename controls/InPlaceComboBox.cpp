/*
 * Runs a drop-down list as a one-shot editor that reports its choice when it loses the focus. The
 * constructor creates, fills and opens the window; Enter, Esc and a closing list hand the focus to
 * the parent, and OnKillFocus sends the index and posts WM_CLOSE. That leads through OnClose to
 * PostNcDestroy, which frees the object, so it must come from new.
 */
#include "controls/InPlaceComboBox.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Height of the list the box drops, added to the rectangle it is given.
constexpr int kDropHeight = 200;
constexpr UINT kControlId = 103;

} // namespace

BEGIN_MESSAGE_MAP(CInPlaceComboBox, CComboBox)
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, &CInPlaceComboBox::OnCloseUp)
    ON_WM_CHAR()
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CInPlaceComboBox::CInPlaceComboBox(CWnd* owner, const RECT& rect, const CStringArray& entries, int selected)
{
    m_brBack.CreateSolidBrush(m_crBack);
    m_nButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 1;
    CRect dropped(rect);
    // The height given to a combo box includes its list: a 20-pixel item asks for 220, while the
    // closed box keeps its own height.
    dropped.bottom += kDropHeight;
    if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, dropped, owner, kControlId)) return;
    m_created = true;
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);

    // The style has no CBS_SORT, so positions follow the order of entries and the index sent back
    // means the same to the owner. A selected outside the entries leaves -1, nothing chosen.
    int chosen = -1;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const int index = AddString(entries[i]);
        if (chosen < 0 && index == selected) chosen = index;
        if (entries[i].GetLength() > m_sLongest.GetLength()) m_sLongest = entries[i];
    }

    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        LOGFONT lf = metrics.lfMenuFont;
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        if (m_font.CreateFontIndirect(&lf))
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    }

    SetCurSel(chosen);
    ShowWindow(SW_SHOW);
    ShowDropDown(TRUE);
    SetFocus();
}

void CInPlaceComboBox::GiveBackFocus()
{
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

BOOL CInPlaceComboBox::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        if (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) {
            // Set before the focus moves, since OnKillFocus runs inside GiveBackFocus and tests
            // it.
            if (msg->wParam == VK_ESCAPE) m_bCancelled = 1;
            GiveBackFocus();
            return TRUE;
        }
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CInPlaceComboBox::OnChar(UINT ch, UINT, UINT)
{
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
        if (ch == VK_ESCAPE) m_bCancelled = 1;
        GiveBackFocus();
        return;
    }
    Default();
}

void CInPlaceComboBox::OnCloseUp()
{
    GiveBackFocus();
}

void CInPlaceComboBox::OnKillFocus(CWnd* newWnd)
{
    CComboBox::OnKillFocus(newWnd);
    // Posted, not called: destroying the window here would free the object while this handler
    // still uses it.
    PostMessage(WM_CLOSE);
    const int index = GetCurSel();
    if (m_bCancelled || m_ended) return;
    m_ended = true;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_INPLACE_LIST_END, 0, static_cast<LPARAM>(index));
}

void CInPlaceComboBox::OnClose()
{
    DestroyWindow();
}

void CInPlaceComboBox::PostNcDestroy()
{
    delete this;
}

HBRUSH CInPlaceComboBox::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(m_crBack);
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
