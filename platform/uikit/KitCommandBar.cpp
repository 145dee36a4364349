#include "platform/uikit/KitCommandBar.h"

#include "platform/gdi/DC.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <algorithm>

namespace {

const int kSeparator = 8;
const int kSplitArrow = 11;
const int kComboDefaultWidth = 80;

}  // namespace

// CKitControl --------------------------------------------------------------------------

CKitControl::CKitControl(int type, UINT id, const CString& caption) : m_type(type), m_id(id), m_caption(caption) {}

CKitControl::~CKitControl() = default;

void CKitControl::Changed(bool layout)
{
    if (!m_parent || !m_parent->m_hWnd)
        return;
    if (layout && m_parent->m_pCommandBars)
        m_parent->m_pCommandBars->RecalcFrameLayout();
    m_parent->Invalidate();
}

void CKitControl::SetType(int type)
{
    if (m_type != type) {
        m_type = type;
        Changed(true);
    }
}

void CKitControl::SetCaption(const CString& caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        Changed(m_type == kitControlLabel || m_type == kitControlPopup);
    }
}

void CKitControl::SetEnabled(BOOL enabled)
{
    enabled = enabled ? TRUE : FALSE;
    if (m_enabled != enabled) {
        m_enabled = enabled;
        Changed(false);
    }
}

void CKitControl::SetChecked(BOOL checked)
{
    checked = checked ? TRUE : FALSE;
    if (m_checked != checked) {
        m_checked = checked;
        Changed(false);
    }
}

void CKitControl::SetHidden(BOOL hidden)
{
    hidden = hidden ? TRUE : FALSE;
    if (m_hidden != hidden) {
        m_hidden = hidden;
        Changed(true);
    }
}

void CKitControl::SetBeginGroup(BOOL begin)
{
    m_beginGroup = begin ? TRUE : FALSE;
    Changed(true);
}

void CKitControl::SetIconId(UINT id)
{
    m_iconId = id;
    Changed(false);
}

void CKitControl::SetWidth(int width)
{
    m_width = std::max(0, width);
    Changed(true);
}

void CKitControl::SetCommandBar(std::unique_ptr<CKitCommandBar> bar)
{
    m_popupBar = std::move(bar);
}

int CKitControl::AddString(const CString& text)
{
    m_entries.push_back(text);
    return static_cast<int>(m_entries.size()) - 1;
}

void CKitControl::ResetContent()
{
    m_entries.clear();
    m_curSel = -1;
    Changed(false);
}

CString CKitControl::GetListText(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : CString();
}

void CKitControl::SetCurSel(int index)
{
    m_curSel = index >= 0 && index < GetCount() ? index : -1;
    m_editText = GetListText(m_curSel);
    Changed(false);
}

CString CKitControl::GetEditText() const
{
    return m_editText;
}

void CKitControl::SetEditText(const CString& text)
{
    m_editText = text;
    m_curSel = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_entries[static_cast<size_t>(i)] == text)
            m_curSel = i;
    }
    Changed(false);
}

void CKitControl::Execute()
{
    if (!m_parent || !m_enabled)
        return;
    switch (m_type) {
    case kitControlLabel: return;
    case kitControlPopup:
    case kitControlButtonPopup: m_parent->OpenPopup(*this); return;
    case kitControlComboBox: m_parent->ChooseComboEntry(*this); return;
    default: m_parent->RunCommand(m_id); return;
    }
}

// CKitCommandBar ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitCommandBar, CControlBar)

BEGIN_MESSAGE_MAP(CKitCommandBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZEPARENT, &CKitCommandBar::OnSizeParent)
END_MESSAGE_MAP()

CKitCommandBar::CKitCommandBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CKitCommandBar::~CKitCommandBar() = default;

BOOL CKitCommandBar::CreateBar(CWnd* parent, UINT barId, DWORD style, UINT windowId)
{
    m_barId = barId;
    return KitCreateBarWindow(*this, parent, style, CBRS_ALIGN_TOP, windowId, m_title.GetString());
}

BOOL CKitCommandBar::LoadToolBar(UINT resourceId, CKitCommandBars* bars)
{
    const VsToolBarResource* resource = VsFindToolBar(resourceId);
    if (!resource)
        return FALSE;
    m_controls.clear();
    m_pressed = m_hot = -1;
    bool group = false;
    for (UINT id : resource->items) {
        if (id == ID_SEPARATOR) {
            group = true;
            continue;
        }
        const int index = GetControlCount();
        std::unique_ptr<CKitControl> control;
        if (bars)
            control = bars->RequestControl(this, id, CString(), false, index, kitControlButton);
        if (!control)
            control = std::make_unique<CKitControl>(kitControlButton, id);
        control->m_beginGroup = group && index > 0;
        group = false;
        CKitControl* made = InsertControl(std::move(control));
        if (bars)
            bars->AnnounceControl(this, made);
    }
    if (bars)
        bars->GetImageManager()->SetIcons(resourceId);
    Layout(32767, IsHorizontal());
    return TRUE;
}

CKitControl* CKitCommandBar::GetControl(int index) const
{
    return index >= 0 && index < GetControlCount() ? m_controls[static_cast<size_t>(index)].get() : nullptr;
}

CKitControl* CKitCommandBar::FindControl(UINT id) const
{
    for (const auto& control : m_controls) {
        if (control->GetID() == id)
            return control.get();
    }
    return nullptr;
}

CKitControl* CKitCommandBar::AddControl(int type, UINT id, const CString& caption, int before)
{
    return InsertControl(std::make_unique<CKitControl>(type, id, caption), before);
}

CKitControl* CKitCommandBar::InsertControl(std::unique_ptr<CKitControl> control, int before)
{
    if (!control)
        return nullptr;
    control->m_parent = this;
    if (CKitCommandBar* popup = control->GetCommandBar())
        popup->m_pCommandBars = m_pCommandBars;
    CKitControl* raw = control.get();
    if (before < 0 || before > GetControlCount())
        m_controls.push_back(std::move(control));
    else
        m_controls.insert(m_controls.begin() + before, std::move(control));
    m_pressed = m_hot = -1;
    raw->Changed(true);
    return raw;
}

void CKitCommandBar::RemoveControl(int index)
{
    if (index < 0 || index >= GetControlCount())
        return;
    m_controls.erase(m_controls.begin() + index);
    m_pressed = m_hot = -1;
    if (m_pCommandBars)
        m_pCommandBars->RecalcFrameLayout();
}

int CKitCommandBar::ButtonToIndex(int button) const
{
    int seen = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        const int type = m_controls[static_cast<size_t>(i)]->GetType();
        if (type == kitControlLabel || type == kitControlComboBox)
            continue;
        if (seen++ == button)
            return i;
    }
    return -1;
}

void CKitCommandBar::SetVisible(BOOL visible)
{
    if (!m_hWnd)
        return;
    ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    if (m_pCommandBars)
        m_pCommandBars->RecalcFrameLayout();
}

void CKitCommandBar::SetButtonSize(CSize size)
{
    m_buttonSize = CSize(std::max(1L, static_cast<long>(size.cx)), std::max(1L, static_cast<long>(size.cy)));
    Layout(32767, IsHorizontal());
}

CString CKitCommandBar::CommandTip(UINT id)
{
    bool found = false;
    const CString text = VsLoadString(id, &found);
    const int lineBreak = text.Find(u'\n');
    if (!found)
        return CString();
    return lineBreak >= 0 ? text.Mid(lineBreak + 1) : text;
}

int CKitCommandBar::NaturalWidth(const CKitControl& control, bool horz) const
{
    switch (control.GetType()) {
    case kitControlLabel: return KitTextExtent(control.GetCaption()).cx + 4;
    case kitControlComboBox: return control.GetWidth() > 0 ? control.GetWidth() : kComboDefaultWidth;
    case kitControlPopup:
        if (!control.GetCaption().IsEmpty() && !(m_pCommandBars && m_pCommandBars->GetImageManager()->GetIcon(control.GetIconId())))
            return KitTextExtent(KitPlainCaption(control.GetCaption())).cx + 14;
        return m_buttonSize.cx + (horz ? 0 : 0);
    case kitControlSplitButtonPopup: return m_buttonSize.cx + kSplitArrow;
    case kitControlButtonPopup: return m_buttonSize.cx + 6;
    default: return control.GetWidth() > 0 ? control.GetWidth() : m_buttonSize.cx;
    }
}

void CKitCommandBar::Layout(int length, bool horz)
{
    CRect inside(0, 0, 32767, 32767);
    CalcInsideRect(inside, horz);
    if (m_columns > 0) {
        // A pop-up grid: m_columns cells per row.
        int column = 0, x = inside.left, y = inside.top;
        for (auto& control : m_controls) {
            if (control->IsHidden()) {
                control->m_rect = CRect(x, y, x, y);
                continue;
            }
            control->m_rect = CRect(x, y, x + m_buttonSize.cx, y + m_buttonSize.cy);
            if (++column == m_columns) {
                column = 0;
                x = inside.left;
                y += m_buttonSize.cy;
            } else {
                x += m_buttonSize.cx;
            }
        }
        if (m_hWnd)
            Invalidate();
        return;
    }
    const int limit = std::max(length, 1);
    int x = inside.left, y = inside.top;
    for (auto& control : m_controls) {
        if (control->IsHidden()) {
            control->m_rect = CRect(x, y, x, y);
            continue;
        }
        const int along = NaturalWidth(*control, horz);
        if (horz) {
            if (control->GetBeginGroup() && x > inside.left)
                x += kSeparator;
            if (x > inside.left && x + along > limit - m_cxRightBorder) {
                x = inside.left;
                y += m_buttonSize.cy;
            }
            control->m_rect = CRect(x, y, x + along, y + m_buttonSize.cy);
            x += along;
        } else {
            if (control->GetBeginGroup() && y > inside.top)
                y += kSeparator;
            const int cx = std::max(along, static_cast<int>(m_buttonSize.cx));
            control->m_rect = CRect(x, y, x + cx, y + m_buttonSize.cy);
            y += m_buttonSize.cy;
        }
    }
    if (m_hWnd)
        Invalidate();
}

CSize CKitCommandBar::CalcDynamicLayout(int length, DWORD mode)
{
    const bool horz = (mode & (LM_HORZ | LM_HORZDOCK)) != 0;
    Layout(horz ? length : 32767, horz);
    int right = 0, bottom = 0;
    for (const auto& control : m_controls) {
        right = std::max(right, static_cast<int>(control->m_rect.right));
        bottom = std::max(bottom, static_cast<int>(control->m_rect.bottom));
    }
    if (m_controls.empty()) {
        right = m_cxLeftBorder;
        bottom = m_cyTopBorder + m_buttonSize.cy;
    }
    CSize size(right + m_cxRightBorder, bottom + m_cyBottomBorder);
    if (m_barWidth > 0)
        size.cx = m_barWidth;
    if (!(mode & LM_COMMIT))
        Layout(32767, IsHorizontal());
    return size;
}

CSize CKitCommandBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    const CSize size = CalcDynamicLayout(32767, (horz ? LM_HORZ : 0) | LM_COMMIT);
    if (stretch)
        return horz ? CSize(32767, size.cy) : CSize(size.cx, 32767);
    return size;
}

LRESULT CKitCommandBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    // Bars that share a dock row are placed together by the first of them.
    if (m_pCommandBars && m_position <= kitBarRight) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        if (!(GetStyle() & WS_VISIBLE))
            return 0;
        std::vector<CKitCommandBar*> row;
        for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
            CKitCommandBar* bar = m_pCommandBars->GetAt(i);
            if (bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE) && bar->m_position == m_position && bar->m_row == m_row)
                row.push_back(bar);
        }
        if (row.empty() || row.front() != this)
            return 0;
        std::stable_sort(row.begin(), row.end(),
                         [](const CKitCommandBar* a, const CKitCommandBar* b) { return a->m_rowOrder < b->m_rowOrder; });
        const bool horz = m_position == kitBarTop || m_position == kitBarBottom;
        int thickness = 0;
        std::vector<CSize> sizes;
        for (CKitCommandBar* bar : row) {
            sizes.push_back(bar->CalcFixedLayout(FALSE, horz));
            thickness = std::max(thickness, static_cast<int>(horz ? sizes.back().cy : sizes.back().cx));
        }
        CRect room(layout->rect);
        CRect band(room);
        switch (m_position) {
        case kitBarTop: band.bottom = band.top + thickness; layout->rect.top += thickness; break;
        case kitBarBottom: band.top = band.bottom - thickness; layout->rect.bottom -= thickness; break;
        case kitBarLeft: band.right = band.left + thickness; layout->rect.left += thickness; break;
        default: band.left = band.right - thickness; layout->rect.right -= thickness; break;
        }
        if (horz)
            layout->sizeTotal.cy += thickness;
        else
            layout->sizeTotal.cx += thickness;
        if (!layout->hDWP)
            return 0;
        int along = horz ? band.left : band.top;
        for (size_t i = 0; i < row.size(); ++i) {
            // The last bar of a row takes what is left of the band.
            CRect place = horz ? CRect(along, band.top, along + sizes[i].cx, band.bottom)
                               : CRect(band.left, along, band.right, along + sizes[i].cy);
            if (i + 1 == row.size()) {
                if (horz)
                    place.right = std::max(place.right, band.right);
                else
                    place.bottom = std::max(place.bottom, band.bottom);
            }
            row[i]->MoveWindow(&place);
            along += horz ? sizes[i].cx : sizes[i].cy;
        }
        return 0;
    }
    return CControlBar::OnSizeParent(wParam, lParam);
}

void CKitCommandBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateControls(target, disableIfNoHandler);
}

namespace {

class CKitControlCmdUI : public CCmdUI {
public:
    CKitControl* control = nullptr;
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        control->SetEnabled(on);
    }
    void SetCheck(int check) override { control->SetChecked(check == 1); }
    void SetRadio(BOOL on) override { control->SetChecked(on); }
    void SetText(LPCTSTR text) override
    {
        if (control->GetType() == kitControlComboBox)
            control->SetEditText(text ? text : u"");
        else
            control->SetCaption(text ? text : u"");
    }
};

}  // namespace

void CKitCommandBar::UpdateControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    CKitControlCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetControlCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        CKitControl* control = m_controls[state.m_nIndex].get();
        // Pop-ups of the menu bar and labels have no command of their own.
        if (control->GetType() == kitControlLabel || control->GetID() == 0)
            continue;
        state.control = control;
        state.m_nID = control->GetID();
        state.DoUpdate(target, disableIfNoHandler);
    }
}

int CKitCommandBar::HitTest(POINT point) const
{
    for (int i = 0; i < GetControlCount(); ++i) {
        const CKitControl& c = *m_controls[static_cast<size_t>(i)];
        if (!c.IsHidden() && c.GetType() != kitControlLabel && c.m_rect.PtInRect(point))
            return i;
    }
    return -1;
}

void CKitCommandBar::RunCommand(UINT id)
{
    if (id == 0)
        return;
    if (m_position == kitBarPopup) {
        m_popupResult = id;
        m_popupDone = true;
        return;
    }
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKitCommandBar::OpenPopup(CKitControl& control)
{
    CRect anchor(control.m_rect);
    ClientToScreen(&anchor);
    CWnd* owner = GetOwner();
    if (control.GetMenu()) {
        ::TrackPopupMenu(control.GetMenu(), TPM_LEFTALIGN, anchor.left, anchor.bottom, 0,
                         owner ? owner->m_hWnd : nullptr, nullptr);
        return;
    }
    if (CKitCommandBar* popup = control.GetCommandBar()) {
        const UINT chosen = popup->TrackPopup(owner, anchor);
        if (chosen)
            RunCommand(chosen);
    }
}

void CKitCommandBar::ChooseComboEntry(CKitControl& control)
{
    // The list drops as a pop-up menu of the entries.
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < control.GetCount(); ++i)
        ::AppendMenu(menu, MF_STRING | (i == control.GetCurSel() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                     control.GetListText(i).GetString());
    CRect anchor(control.m_rect);
    ClientToScreen(&anchor);
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, anchor.left, anchor.bottom, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen == 0)
        return;
    control.SetCurSel(static_cast<int>(chosen) - 1);
    CFrameWnd* frame = m_pCommandBars ? m_pCommandBars->GetSite() : GetParentFrame();
    if (!frame)
        return;
    NMKITCONTROL notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = control.GetID();
    notify.hdr.code = KITN_EXECUTE;
    notify.pControl = &control;
    LRESULT result = 0;
    AFX_NOTIFY extra{&result, &notify.hdr};
    frame->OnCmdMsg(control.GetID(), static_cast<int>(MAKELONG(KITN_EXECUTE, WM_NOTIFY)), &extra, nullptr);
}

UINT CKitCommandBar::TrackPopup(CWnd* owner, const CRect& anchor)
{
    // Where nobody can answer a window (tests), the bar's commands are
    // offered as a pop-up menu, which the tests' hook answers.
    if (VsNobodyToAsk() || !owner) {
        HMENU menu = ::CreatePopupMenu();
        for (const auto& control : m_controls) {
            if (control->GetType() == kitControlLabel || control->GetID() == 0 || control->IsHidden())
                continue;
            CString caption = CommandTip(control->GetID());
            ::AppendMenu(menu, MF_STRING | (control->GetEnabled() ? 0 : MF_GRAYED), control->GetID(),
                         caption.GetString());
        }
        const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, anchor.left,
                                                               anchor.bottom, 0, owner ? owner->m_hWnd : nullptr,
                                                               nullptr));
        ::DestroyMenu(menu);
        return chosen;
    }
    m_position = kitBarPopup;
    if (!m_hWnd) {
        LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
        if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className, m_title.GetString(), WS_POPUP | WS_BORDER, 0, 0, 0,
                      0, owner->m_hWnd, nullptr))
            return 0;
        SetOwner(owner);
    }
    if (CFrameWnd* frame = owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : owner->GetParentFrame())
        UpdateControls(frame, TRUE);
    const CSize size = CalcDynamicLayout(m_barWidth > 0 ? m_barWidth : 32767, LM_HORZ | LM_COMMIT);
    SetWindowPos(&wndTopMost, anchor.left, anchor.bottom, size.cx + 2, size.cy + 2, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetCapture();
    m_popupResult = 0;
    m_popupDone = false;
    VsRunModalLoop([this] { return m_popupDone || !m_hWnd || !(GetStyle() & WS_VISIBLE); });
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    return m_popupResult;
}

void CKitCommandBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    Invalidate();
}

void CKitCommandBar::OnPaint()
{
    CKitPaintDC dc(this);
    const KitPalette& palette = dc.m_palette;
    const CKitImageManager* images = m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr;
    const bool horz = IsHorizontal() || m_position == kitBarPopup;
    for (int i = 0; i < GetControlCount(); ++i) {
        const CKitControl& c = *m_controls[static_cast<size_t>(i)];
        if (c.IsHidden())
            continue;
        CRect r(c.m_rect);
        if (c.GetBeginGroup() && m_columns == 0) {
            if (horz)
                dc.FillSolidRect(r.left - kSeparator / 2 - 1, r.top + 3, 1, r.Height() - 6, palette.border);
            else
                dc.FillSolidRect(r.left + 3, r.top - kSeparator / 2 - 1, r.Width() - 6, 1, palette.border);
        }
        const bool enabled = c.GetEnabled() != FALSE;
        dc.SetTextColor(enabled ? palette.text : palette.disabledText);
        if (c.GetType() == kitControlLabel) {
            dc.DrawText(c.GetCaption(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            continue;
        }
        if (c.GetType() == kitControlComboBox) {
            CRect field(r.left + 1, r.top + 2, r.right - 1, r.bottom - 2);
            dc.FillSolidRect(&field, enabled ? RGB(255, 255, 255) : palette.disabledFill);
            dc.Draw3dRect(&field, enabled ? palette.border : palette.disabledBorder,
                          enabled ? palette.border : palette.disabledBorder);
            CRect text(field.left + 3, field.top, field.right - 12, field.bottom);
            dc.DrawText(c.GetEditText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            KitDrawDropArrow(dc, field.right - 8, field.top + field.Height() / 2, palette.text);
            continue;
        }
        if (i == m_pressed || c.GetChecked())
            dc.FillSolidRect(&r, palette.pressedFill);
        else if (enabled && i == m_hot)
            dc.FillSolidRect(&r, palette.hotFill);
        if ((enabled && i == m_hot) || c.GetChecked() || i == m_pressed)
            dc.Draw3dRect(&r, palette.border, palette.border);
        CRect face(r);
        if (c.GetType() == kitControlSplitButtonPopup || c.GetType() == kitControlButtonPopup) {
            const int arrow = c.GetType() == kitControlSplitButtonPopup ? kSplitArrow : 6;
            face.right -= arrow;
            KitDrawDropArrow(dc, face.right + arrow / 2, r.top + r.Height() / 2, palette.text);
            if (c.GetType() == kitControlSplitButtonPopup && i == m_hot)
                dc.FillSolidRect(face.right, r.top + 2, 1, r.Height() - 4, palette.border);
        }
        CSize iconSize;
        const std::vector<BYTE>* icon = images ? images->GetIcon(c.GetIconId(), &iconSize) : nullptr;
        if (icon) {
            std::vector<BYTE> pixels(*icon);
            if (!enabled) {
                for (size_t p = 0; p + 3 < pixels.size(); p += 4) {
                    const BYTE grey = static_cast<BYTE>((pixels[p] + pixels[p + 1] * 2 + pixels[p + 2]) / 8 + 96);
                    pixels[p] = pixels[p + 1] = pixels[p + 2] = grey;
                    pixels[p + 3] = static_cast<BYTE>(pixels[p + 3] / 2);
                }
            }
            HICON handle = VsCreateIcon(pixels.data(), iconSize.cx, iconSize.cy, 0, 0);
            DrawIconEx(dc.GetSafeHdc(), face.left + (face.Width() - iconSize.cx) / 2,
                       face.top + (face.Height() - iconSize.cy) / 2, handle, 0, 0, 0, nullptr, DI_NORMAL);
            DestroyIcon(handle);
        } else if (!c.GetCaption().IsEmpty()) {
            dc.DrawText(c.GetCaption(), &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void CKitCommandBar::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0) {
        // A click outside a pop-up bar dismisses it.
        if (m_position == kitBarPopup) {
            CRect client;
            GetClientRect(&client);
            if (!client.PtInRect(point))
                m_popupDone = true;
        }
        CControlBar::OnLButtonDown(flags, point);
        return;
    }
    CKitControl& c = *m_controls[static_cast<size_t>(index)];
    if (!c.GetEnabled())
        return;
    const int type = c.GetType();
    m_pressedOnArrow = type == kitControlSplitButtonPopup && point.x >= c.m_rect.right - kSplitArrow;
    if (type == kitControlPopup || type == kitControlButtonPopup || type == kitControlComboBox || m_pressedOnArrow) {
        // Pop-ups open on the press.
        m_pressed = index;
        Invalidate();
        UpdateWindow();
        if (m_pressedOnArrow)
            OpenPopup(c);
        else
            c.Execute();
        m_pressed = -1;
        if (m_hWnd)
            Invalidate();
        return;
    }
    m_pressed = index;
    if (m_position != kitBarPopup)
        SetCapture();
    InvalidateRect(&c.m_rect);
}

void CKitCommandBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressed < 0) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    if (m_position != kitBarPopup)
        ReleaseCapture();
    Invalidate();
    if (HitTest(point) != pressed)
        return;
    CKitControl& c = *m_controls[static_cast<size_t>(pressed)];
    if (c.GetEnabled())
        RunCommand(c.GetID());
}

void CKitCommandBar::OnMouseMove(UINT flags, CPoint point)
{
    const int hot = HitTest(point);
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
        if (hot >= 0) {
            const CKitControl& c = *m_controls[static_cast<size_t>(hot)];
            if (m_dwStyle & CBRS_TOOLTIPS) {
                const CString tip = m_pCommandBars ? m_pCommandBars->GetTipText(c.GetID()) : CommandTip(c.GetID());
                if (VsWindow* w = VsFindWindow(m_hWnd); w && w->client)
                    w->client->setToolTip(QString::fromUtf16(tip.GetString(), tip.GetLength()));
            }
            if (CFrameWnd* frame = GetParentFrame())
                frame->SendMessage(WM_SETMESSAGESTRING, c.GetID());
        }
        if (!m_tracking) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_tracking = ::TrackMouseEvent(&track) != FALSE;
        }
    }
    CControlBar::OnMouseMove(flags, point);
}

void CKitCommandBar::OnMouseLeave()
{
    m_tracking = false;
    if (m_hot >= 0)
        Invalidate();
    m_hot = -1;
}
