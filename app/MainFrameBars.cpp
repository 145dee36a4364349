// The main window's command bars: the menu bar and the three tool bars, and
// the frame's answers when the kit asks for special controls: the pop-up bars
// of the menu's object pop-ups, the fly-outs of the tool bars and the zoom combo.

#include "app/MainFrame.h"

#include "app/Resource.h"
#include "controls/CommandIds.h"

namespace {

// Pop-up entries of the menu that open a bar instead of a menu.
struct PopupBar {
    const char16_t* caption;
    const char16_t* title;
    UINT bar;
};
const PopupBar kPopupBars[] = {
    {u"Boolean Combine", u"Boolean", IDR_BOOLEAN_BAR}, {u"Convert To", u"Convert", IDR_CONVERT_BAR},
    {u"Bitmap", u"Bitmap", IDR_BITMAP_BAR},            {u"Grouping", u"Grouping", IDR_GROUPING_BAR},
    {u"Anchor", u"Anchor", IDR_ANCHOR_BAR},
};
// Every pop-up bar has this width.
constexpr int kPopupBarWidth = 400;

// Tool commands that open a fly-out of related tools.
struct FlyOut {
    UINT command;
    UINT bar;
    const char16_t* title;
    int columns;
};
const FlyOut kFlyOuts[] = {
    {ID_ADD_ELLIPSE, IDR_ELLIPSE_TOOLS, u"Ellipse Tools", 2},
    {ID_PAINT_ON_OBJECT, IDR_BRUSH_TOOLS, u"Brush Tools", 2},
    {ID_ADD_RECTANGLE, IDR_RECTANGLE_TOOLS, u"Rectangle Tools", 3},
    {ID_PROPERTY_GRADIENT, IDR_PROPERTIES_TOOLS, u"Properties Tools", 2},
    {ID_ADD_CURVE, IDR_PATH_TOOLS, u"Path Tools", 3},
    {ID_ADD_ARROW_LINE, IDR_ARROW_TOOLS, u"Arrow Tools", 2},
    {ID_ADD_SPARKLE, IDR_EFFECT_TOOLS, u"Effect Tools", 3},
};
// A fly-out is 23 pixels per column wide, its control 6 more.
constexpr int kFlyOutColumnWidth = 23;
constexpr int kFlyOutExtraWidth = 6;

const char16_t* const kZoomEntries[] = {u"50%", u"80%", u"100%", u"200%", u"300%", u"400%", u"600%", u"800%"};
constexpr int kZoomDefaultEntry = 4;
constexpr int kZoomComboWidth = 55;

}  // namespace

BOOL CMainFrame::CreateCommandBars()
{
    if (!InitCommandBars())
        return FALSE;
    CKitCommandBars* bars = GetCommandBars();
    if (!m_wndTabClient.Attach(this))
        return FALSE;
    if (!bars->SetMenu(u"Menu Bar", IDR_MAINFRAME))
        return FALSE;
    m_pStandardBar = bars->Add(u"Standard Tools", kitBarTop, IDR_STANDARD_TOOLS);
    m_pToolsBar = bars->Add(u"Tools", kitBarRight, IDR_TOOLS);
    m_pObjectBar = bars->Add(u"Object Tools", kitBarTop, IDR_OBJECT_TOOLS);
    if (!m_pStandardBar || !m_pToolsBar || !m_pObjectBar)
        return FALSE;
    // "Object Tools" joins the row of "Standard Tools", right of it (below it when the row stands upright).
    RecalcLayout();
    CRect rect = bars->GetBarRect(m_pStandardBar);
    const int position = m_pStandardBar->GetPosition();
    if (position == kitBarLeft || position == kitBarRight)
        rect.OffsetRect(0, rect.Height());
    else
        rect.OffsetRect(rect.Width(), 0);
    bars->DockCommandBar(m_pObjectBar, rect, position);
    return TRUE;
}

CKitCommandBar* CMainFrame::GetToolBar(UINT toolBarId) const
{
    switch (toolBarId) {
    case IDR_STANDARD_TOOLS:
        return m_pStandardBar;
    case IDR_TOOLS:
        return m_pToolsBar;
    case IDR_OBJECT_TOOLS:
        return m_pObjectBar;
    default:
        return nullptr;
    }
}

LRESULT CMainFrame::OnCreateControl(WPARAM, LPARAM lParam)
{
    auto* request = reinterpret_cast<KIT_CREATECONTROL*>(lParam);
    CKitCommandBars* bars = GetCommandBars();
    if (!request || !bars)
        return FALSE;
    if (request->bPopup) {
        for (const PopupBar& p : kPopupBars) {
            if (request->strCaption != p.caption)
                continue;
            std::unique_ptr<CKitCommandBar> bar = bars->CreatePopupToolBar(p.bar, p.title, 0, kPopupBarWidth);
            if (!bar)
                return FALSE;
            request->pControl = std::make_unique<CKitControl>(kitControlPopup, 0, request->strCaption);
            request->pControl->SetCommandBar(std::move(bar));
            return TRUE;
        }
        return FALSE;
    }
    for (const FlyOut& f : kFlyOuts) {
        if (request->nID != f.command)
            continue;
        std::unique_ptr<CKitCommandBar> bar =
            bars->CreatePopupToolBar(f.bar, f.title, f.columns, kFlyOutColumnWidth * f.columns + kFlyOutExtraWidth);
        if (!bar)
            return FALSE;
        request->pControl = std::make_unique<CKitControl>(kitControlButtonPopup, f.command);
        request->pControl->SetCommandBar(std::move(bar));
        return TRUE;
    }
    return FALSE;
}

LRESULT CMainFrame::OnControlCreated(WPARAM, LPARAM lParam)
{
    auto* created = reinterpret_cast<KIT_CONTROLCREATED*>(lParam);
    if (!created || !created->pControl)
        return FALSE;
    CKitControl* control = created->pControl;
    if (created->pCommandBar && created->pCommandBar->GetBarID() == IDR_TOOLS &&
        created->pCommandBar->GetPosition() != kitBarPopup) {
        // On "Tools" a fly-out's button runs its tool, its arrow opens the fly-out.
        for (const FlyOut& f : kFlyOuts) {
            if (control->GetID() == f.command)
                control->SetType(kitControlSplitButtonPopup);
        }
    }
    if (control->GetID() == ID_ZOOM_COMBO) {
        control->SetType(kitControlComboBox);
        control->SetDropDownStyle(kitComboDropDownList);
        for (const char16_t* entry : kZoomEntries)
            control->AddString(entry);
        control->SetCurSel(kZoomDefaultEntry);
        control->SetWidth(kZoomComboWidth);
    }
    return TRUE;
}
