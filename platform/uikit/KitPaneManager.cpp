#include "platform/uikit/KitPaneManager.h"

#include "platform/gdi/DC.h"
#include "platform/uikit/KitStoredState.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WinApp.h"

#include <algorithm>

namespace {

const int kCaption = 18;
const int kStrip = 22;
const int kMaxGroup = 63;
const int kMaxPaneSize = 10000;
const char16_t kLayoutSection[] = u"DockingPaneLayouts";
const char16_t kLayoutTag[] = u"KitLayout1;";
// Orders may be below 0 (a pane docked before its neighbour); stored shifted up.
const int kOrderShift = 32;

DWORD AlignOf(int side)
{
    switch (side) {
    case kitPaneDockRight: return CBRS_ALIGN_RIGHT;
    case kitPaneDockTop: return CBRS_ALIGN_TOP;
    case kitPaneDockBottom: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_LEFT;
    }
}

bool Vertical(int side)
{
    return side == kitPaneDockLeft || side == kitPaneDockRight;
}

}  // namespace

// The tabs of auto-hidden panes along one side of the frame.
class CKitAutoHideStrip : public CControlBar {
public:
    CKitAutoHideStrip(CKitPaneManager* manager, int side) : m_manager(manager), m_side(side) {}

    CSize CalcFixedLayout(BOOL, BOOL horz) override
    {
        const int thickness = KitScaleFromDpi(kStrip);
        return horz ? CSize(32767, thickness) : CSize(thickness, 32767);
    }

    std::vector<std::pair<UINT, CRect>> Tabs() const
    {
        std::vector<std::pair<UINT, CRect>> tabs;
        int along = 2;
        const int thickness = KitScaleFromDpi(kStrip);
        for (UINT id : m_manager->GetAutoHiddenPanes(m_side)) {
            const CKitPane* pane = m_manager->FindPane(id);
            const int length = static_cast<int>(KitTextExtent(pane->GetTitle()).cx) + 16;
            tabs.emplace_back(id, Vertical(m_side) ? CRect(0, along, thickness, along + length)
                                                   : CRect(along, 0, along + length, thickness));
            along += length + 2;
        }
        return tabs;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CKitPaintDC dc(this);
            for (const auto& [id, rect] : Tabs()) {
                dc.Draw3dRect(&rect, dc.m_palette.border, dc.m_palette.border);
                CRect text(rect);
                dc.DrawText(m_manager->FindPane(id)->GetTitle(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            return 0;
        }
        if (message == WM_LBUTTONDOWN) {
            const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            for (const auto& [id, rect] : Tabs()) {
                if (rect.PtInRect(point)) {
                    m_manager->ShowPane(id);
                    return 0;
                }
            }
            return 0;
        }
        return CControlBar::WindowProc(message, wParam, lParam);
    }

private:
    CKitPaneManager* m_manager;
    int m_side;
};

// CKitPane ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitPane, CControlBar)

BEGIN_MESSAGE_MAP(CKitPane, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_SIZEPARENT, &CKitPane::OnSizeParent)
END_MESSAGE_MAP()

CKitPane::CKitPane(CKitPaneManager* manager, UINT id) : m_manager(manager), m_id(id)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    m_title = VsLoadString(id);
    const int lineBreak = m_title.Find(u'\n');
    if (lineBreak >= 0)
        m_title = m_title.Left(lineBreak);
}

CKitPane::~CKitPane() = default;

void CKitPane::SetTitle(const CString& title)
{
    m_title = title;
    if (m_hWnd)
        Invalidate();
}

void CKitPane::Attach(CWnd* child)
{
    m_child = child;
    if (child && child->m_hWnd) {
        if (child->GetParent() != this)
            child->SetParent(this);
        child->ShowWindow(SW_SHOWNA);
        PlaceChild();
    }
}

CRect CKitPane::GetContentRect() const
{
    CRect client;
    GetClientRect(&client);
    client.top = std::min(client.bottom, client.top + KitScaleFromDpi(kCaption));
    return client;
}

CRect CKitPane::CloseButtonRect() const
{
    CRect client;
    GetClientRect(&client);
    const int size = KitScaleFromDpi(kCaption);
    return CRect(client.right - size, 0, client.right, size);
}

CRect CKitPane::PinButtonRect() const
{
    CRect close = CloseButtonRect();
    close.OffsetRect(-close.Width(), 0);
    return close;
}

void CKitPane::PlaceChild()
{
    if (m_child && m_child->m_hWnd) {
        const CRect content = GetContentRect();
        m_child->MoveWindow(&content);
    }
}

CSize CKitPane::CalcFixedLayout(BOOL, BOOL)
{
    return m_size;
}

LRESULT CKitPane::OnSizeParent(WPARAM, LPARAM lParam)
{
    if (m_state != Docked || !(GetStyle() & WS_VISIBLE))
        return 0;
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    std::vector<CKitPane*> group;
    for (int i = 0; i < m_manager->GetPaneCount(); ++i) {
        CKitPane* pane = m_manager->GetPaneAt(i);
        if (pane->m_state == Docked && (pane->GetStyle() & WS_VISIBLE) && pane->m_side == m_side &&
            pane->m_group == m_group)
            group.push_back(pane);
    }
    // The first pane of a column places the whole column.
    if (group.empty() || group.front() != this)
        return 0;
    std::stable_sort(group.begin(), group.end(),
                     [](const CKitPane* a, const CKitPane* b) { return a->m_order < b->m_order; });
    const bool vertical = Vertical(m_side);
    int thickness = 0, total = 0;
    for (CKitPane* pane : group) {
        thickness = std::max(thickness, static_cast<int>(vertical ? pane->m_size.cx : pane->m_size.cy));
        total += std::max(1, static_cast<int>(vertical ? pane->m_size.cy : pane->m_size.cx));
    }
    CRect room(layout->rect);
    thickness = std::min(thickness, static_cast<int>(vertical ? room.Width() : room.Height()) / 2);
    CRect band(room);
    switch (m_side) {
    case kitPaneDockLeft: band.right = band.left + thickness; layout->rect.left += thickness; break;
    case kitPaneDockRight: band.left = band.right - thickness; layout->rect.right -= thickness; break;
    case kitPaneDockTop: band.bottom = band.top + thickness; layout->rect.top += thickness; break;
    default: band.top = band.bottom - thickness; layout->rect.bottom -= thickness; break;
    }
    if (!layout->hDWP)
        return 0;
    // The column's length is shared in proportion to the panes' own lengths.
    const int length = vertical ? band.Height() : band.Width();
    int along = vertical ? band.top : band.left;
    int used = 0;
    for (size_t i = 0; i < group.size(); ++i) {
        CKitPane* pane = group[i];
        const int own = std::max(1, static_cast<int>(vertical ? pane->m_size.cy : pane->m_size.cx));
        used += own;
        const int end = (vertical ? band.top : band.left) +
                        static_cast<int>(static_cast<long long>(length) * used / total);
        const CRect place = vertical ? CRect(band.left, along, band.right, end) : CRect(along, band.top, end, band.bottom);
        pane->MoveWindow(&place);
        along = end;
    }
    return 0;
}

void CKitPane::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    PlaceChild();
    Invalidate();
}

void CKitPane::OnPaint()
{
    CKitPaintDC dc(this);
    const KitPalette& palette = dc.m_palette;
    CRect caption(dc.m_client);
    caption.bottom = caption.top + KitScaleFromDpi(kCaption);
    dc.FillSolidRect(&caption, m_active ? palette.captionFill : palette.inactiveCaptionFill);
    const COLORREF text = m_active ? palette.captionText : palette.inactiveCaptionText;
    dc.SetTextColor(text);
    CRect title(caption);
    title.left += 4;
    CSize iconSize;
    if (const std::vector<BYTE>* icon = m_manager->GetIcon(m_id, &iconSize)) {
        HICON handle = VsCreateIcon(icon->data(), iconSize.cx, iconSize.cy, 0, 0);
        DrawIconEx(dc.GetSafeHdc(), title.left, caption.top + (caption.Height() - iconSize.cy) / 2, handle, 0, 0, 0,
                   nullptr, DI_NORMAL);
        DestroyIcon(handle);
        title.left += iconSize.cx + 4;
    }
    title.right = PinButtonRect().left;
    dc.DrawText(m_title, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.DrawText(CString(u"x"), CloseButtonRect(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(CString(m_state == AutoHidden ? u"-" : u"|"), PinButtonRect(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CKitPane::OnLButtonDown(UINT flags, CPoint point)
{
    if (CloseButtonRect().PtInRect(point)) {
        m_manager->ClosePane(m_id);
        return;
    }
    if (PinButtonRect().PtInRect(point)) {
        m_manager->SetAutoHide(m_id, m_state != AutoHidden);
        return;
    }
    m_manager->Activate(this);
    CControlBar::OnLButtonDown(flags, point);
}

// CKitPaneManager ---------------------------------------------------------------------------

CKitPaneManager::CKitPaneManager() = default;

CKitPaneManager::~CKitPaneManager()
{
    for (auto& strip : m_strips) {
        if (strip && strip->m_hWnd)
            strip->DestroyWindow();
    }
    for (auto& pane : m_panes) {
        if (pane->m_hWnd)
            pane->DestroyWindow();
    }
}

BOOL CKitPaneManager::InstallDockingPanes(CFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd)
        return FALSE;
    m_frame = frame;
    m_strips.resize(4);
    return TRUE;
}

CKitPane* CKitPaneManager::GetPaneAt(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<size_t>(index)].get() : nullptr;
}

CKitPane* CKitPaneManager::FindPane(UINT id) const
{
    for (const auto& pane : m_panes) {
        if (pane->GetID() == id)
            return pane.get();
    }
    return nullptr;
}

CKitPane* CKitPaneManager::CreatePane(UINT id, const CRect& rect96, int direction, CKitPane* neighbour)
{
    if (!m_frame || FindPane(id))
        return nullptr;
    auto pane = std::make_unique<CKitPane>(this, id);
    pane->m_size = CSize(KitScaleFromDpi(std::max(1, static_cast<int>(rect96.Width()))),
                         KitScaleFromDpi(std::max(1, static_cast<int>(rect96.Height()))));
    if (neighbour) {
        pane->m_side = neighbour->m_side;
        pane->m_group = neighbour->m_group;
        const bool after = direction == kitPaneDockBottom || direction == kitPaneDockRight;
        for (const auto& other : m_panes) {
            if (other->m_side == pane->m_side && other->m_group == pane->m_group) {
                if (after && other->m_order > neighbour->m_order)
                    ++other->m_order;
                if (!after && other->m_order >= neighbour->m_order)
                    ++other->m_order;
            }
        }
        pane->m_order = after ? neighbour->m_order + 1 : neighbour->m_order - 1;
    } else {
        pane->m_side = std::clamp(direction, kitPaneDockLeft, kitPaneDockBottom);
        int group = 0;
        for (const auto& other : m_panes) {
            if (other->m_side == pane->m_side)
                group = std::max(group, other->m_group + 1);
        }
        pane->m_group = group;
    }
    const UINT windowId = AFX_IDW_CONTROLBAR_FIRST + 0x80 + static_cast<UINT>(m_panes.size());
    if (!KitCreateBarWindow(*pane, m_frame, WS_VISIBLE | WS_CLIPCHILDREN, AlignOf(pane->m_side), windowId,
                            pane->m_title.GetString()))
        return nullptr;
    m_panes.push_back(std::move(pane));
    RecalcLayout();
    return m_panes.back().get();
}

void CKitPaneManager::RecalcLayout()
{
    UpdateStrips();
    if (m_frame && m_frame->m_hWnd)
        m_frame->RecalcLayout();
}

void CKitPaneManager::Notify(WPARAM code, CKitPane* pane)
{
    if (m_frame && m_frame->m_hWnd)
        m_frame->SendMessage(WM_KIT_DOCKINGPANENOTIFY, code, reinterpret_cast<LPARAM>(pane));
}

void CKitPaneManager::EnsureContent(CKitPane* pane)
{
    // The frame makes the content on the first showing; one that exists is attached as it is.
    Notify(KIT_DPN_SHOWWINDOW, pane);
    if (pane->m_child)
        pane->PlaceChild();
}

void CKitPaneManager::Activate(CKitPane* pane)
{
    for (auto& other : m_panes) {
        const bool active = other.get() == pane;
        if (other->m_active != active) {
            other->m_active = active;
            if (other->m_hWnd)
                other->Invalidate();
        }
    }
}

void CKitPaneManager::SlideIn(CKitPane* pane)
{
    CControlBar* strip = m_strips.size() > static_cast<size_t>(pane->m_side) ? m_strips[pane->m_side].get() : nullptr;
    CRect along;
    if (strip && strip->m_hWnd) {
        strip->GetWindowRect(&along);
        m_frame->ScreenToClient(&along);
    } else {
        m_frame->GetClientRect(&along);
    }
    CRect place;
    switch (pane->m_side) {
    case kitPaneDockLeft: place = CRect(along.right, along.top, along.right + pane->m_size.cx, along.bottom); break;
    case kitPaneDockRight: place = CRect(along.left - pane->m_size.cx, along.top, along.left, along.bottom); break;
    case kitPaneDockTop: place = CRect(along.left, along.bottom, along.right, along.bottom + pane->m_size.cy); break;
    default: place = CRect(along.left, along.top - pane->m_size.cy, along.right, along.top); break;
    }
    pane->m_slidIn = true;
    pane->SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
}

void CKitPaneManager::ShowPane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane)
        return;
    if (pane->m_state == CKitPane::Closed)
        pane->m_state = CKitPane::Docked;
    EnsureContent(pane);
    if (pane->m_state == CKitPane::AutoHidden) {
        SlideIn(pane);
    } else {
        pane->ShowWindow(SW_SHOWNA);
        RecalcLayout();
    }
    Activate(pane);
}

void CKitPaneManager::ClosePane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state == CKitPane::Closed)
        return;
    Notify(KIT_DPN_CLOSEPANE, pane);
    pane->m_state = CKitPane::Closed;
    pane->m_slidIn = false;
    pane->m_active = false;
    pane->ShowWindow(SW_HIDE);
    RecalcLayout();
}

void CKitPaneManager::HidePane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state != CKitPane::AutoHidden || !pane->m_slidIn)
        return;
    pane->m_slidIn = false;
    pane->m_active = false;
    pane->ShowWindow(SW_HIDE);
}

void CKitPaneManager::SetAutoHide(UINT id, BOOL autoHide)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state == CKitPane::Closed)
        return;
    pane->m_slidIn = false;
    if (autoHide) {
        pane->m_state = CKitPane::AutoHidden;
        pane->ShowWindow(SW_HIDE);
    } else {
        pane->m_state = CKitPane::Docked;
        pane->ShowWindow(SW_SHOWNA);
    }
    RecalcLayout();
}

BOOL CKitPaneManager::IsPaneClosed(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    return !pane || pane->IsClosed();
}

BOOL CKitPaneManager::IsPaneHidden(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    return pane && pane->IsHidden();
}

BOOL CKitPaneManager::IsPaneAutoHidden(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    return pane && pane->IsAutoHidden();
}

std::vector<UINT> CKitPaneManager::GetAutoHiddenPanes(int side) const
{
    std::vector<UINT> ids;
    for (const auto& pane : m_panes) {
        if (pane->m_state == CKitPane::AutoHidden && pane->m_side == side)
            ids.push_back(pane->GetID());
    }
    return ids;
}

void CKitPaneManager::UpdateStrips()
{
    if (!m_frame || !m_frame->m_hWnd)
        return;
    for (int side = 0; side < 4; ++side) {
        const bool needed = !GetAutoHiddenPanes(side).empty();
        auto& strip = m_strips[static_cast<size_t>(side)];
        if (needed && !strip) {
            strip = std::make_unique<CKitAutoHideStrip>(this, side);
            KitCreateBarWindow(*strip, m_frame, 0, AlignOf(side), AFX_IDW_CONTROLBAR_FIRST + 0xC0 + static_cast<UINT>(side));
        }
        if (strip && strip->m_hWnd) {
            strip->ShowWindow(needed ? SW_SHOWNA : SW_HIDE);
            strip->Invalidate();
        }
    }
}

BOOL CKitPaneManager::SetIcons(UINT bitmapId, const UINT* ids, int count, COLORREF transparent, int width, int height)
{
    if (!ids || count < 0 || !VsFindBitmap(bitmapId))
        return FALSE;
    std::vector<std::vector<BYTE>> pictures = KitSliceIcons(bitmapId, count, width, height, transparent);
    for (size_t n = 0; n < pictures.size(); ++n)
        m_icons.push_back(Icon{ids[n], CSize(width, height), std::move(pictures[n])});
    return TRUE;
}

const std::vector<BYTE>* CKitPaneManager::GetIcon(UINT id, CSize* size) const
{
    for (const Icon& icon : m_icons) {
        if (icon.id == id) {
            if (size)
                *size = icon.size;
            return &icon.pixels;
        }
    }
    return nullptr;
}

void CKitPaneManager::RedrawPanes()
{
    for (auto& pane : m_panes) {
        if (pane->m_hWnd)
            pane->Invalidate();
    }
    RecalcLayout();
}

CString CKitPaneManager::SaveLayoutString() const
{
    std::vector<std::vector<long long>> records;
    for (const auto& pane : m_panes)
        records.push_back({pane->GetID(), static_cast<long long>(pane->m_state), pane->m_side, pane->m_group,
                           pane->m_order + kOrderShift, pane->m_size.cx, pane->m_size.cy});
    return CString(kLayoutTag) + KitFormatStoredRecords(records);
}

BOOL CKitPaneManager::LoadLayoutString(const CString& text)
{
    // Everything is checked before anything changes: a layout is outside data.
    const CString tag(kLayoutTag);
    std::vector<std::vector<long long>> records;
    if (text.Left(tag.GetLength()) != tag ||
        !KitParseStoredRecords(text.Mid(tag.GetLength()), 7, m_panes.size(), records))
        return FALSE;
    std::vector<CKitPane*> panes;
    for (const auto& r : records) {
        CKitPane* pane = r[0] <= 0xFFFF ? FindPane(static_cast<UINT>(r[0])) : nullptr;
        if (!pane || std::find(panes.begin(), panes.end(), pane) != panes.end() || r[1] > CKitPane::AutoHidden ||
            r[2] > kitPaneDockBottom || r[3] > kMaxGroup || r[4] > kMaxGroup + kOrderShift || r[5] < 1 ||
            r[5] > kMaxPaneSize || r[6] < 1 || r[6] > kMaxPaneSize)
            return FALSE;
        panes.push_back(pane);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        CKitPane* pane = panes[i];
        pane->m_state = static_cast<CKitPane::State>(r[1]);
        pane->m_side = static_cast<int>(r[2]);
        pane->m_group = static_cast<int>(r[3]);
        pane->m_order = static_cast<int>(r[4]) - kOrderShift;
        pane->m_size = CSize(static_cast<int>(r[5]), static_cast<int>(r[6]));
        pane->m_dwStyle = AlignOf(pane->m_side);
        pane->m_slidIn = false;
        if (pane->m_state == CKitPane::Docked) {
            EnsureContent(pane);
            pane->ShowWindow(SW_SHOWNA);
        } else {
            pane->ShowWindow(SW_HIDE);
        }
    }
    RecalcLayout();
    return TRUE;
}

void CKitPaneManager::SaveLayout(LPCTSTR name) const
{
    if (CWinApp* app = AfxGetApp(); app && name)
        app->WriteProfileString(kLayoutSection, name, SaveLayoutString().GetString());
}

BOOL CKitPaneManager::LoadLayout(LPCTSTR name)
{
    CWinApp* app = AfxGetApp();
    if (!app || !name)
        return FALSE;
    return LoadLayoutString(app->GetProfileString(kLayoutSection, name, u""));
}
