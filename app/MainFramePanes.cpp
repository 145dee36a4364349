// The main window's docking panes: the four panes with their places and
// sizes, their contents made on first show, the saved default arrangement,
// and the capture and editing looks.

#include "app/MainFrame.h"

#include "app/PaneContents.h"
#include "app/PropertColor.h"
#include "app/Resource.h"
#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/PaneContents.h"

namespace {

// The arrangement of panes and bars the frame starts with, under this name.
constexpr const char16_t* kDefaultLayout = u"DefaultLayout";

using ContentFactory = std::unique_ptr<CWnd> (*)(CWnd* pane);

struct PaneRow {
    UINT id;
    // As the tools that draw every pane name it.
    const char16_t* name;
    // Pixels at 96 dots per inch; the kit scales them to the screen.
    int width;
    int height;
    int side;
    // Docked in this pane's column instead of a side of its own; 0 for none.
    UINT below;
    ContentFactory factory;
};

// In creation order: "Quick Palette" goes below "Options", so "Options" comes first.
const PaneRow kPanes[] = {
    {ID_PANE_TIMELINE, u"Timeline", 800, 250, kitPaneDockBottom, 0, &CreateTimelineContent},
    {ID_PANE_OPTIONS, u"Options", 180, 60, kitPaneDockLeft, 0, &CreateOptionsContent},
    {ID_PANE_PROPERTIES, u"Properties", 160, 500, kitPaneDockRight, 0, &CreatePropertiesContent},
    {ID_PANE_QUICK_PALETTE, u"Quick Palette", 160, 200, kitPaneDockBottom, ID_PANE_OPTIONS, &CreateQuickPaletteContent},
};

// Every pane's content can be made without the main window (the template
// renderer draws each).
const bool g_panesRegistered = [] {
    for (const PaneRow& row : kPanes)
        VsRegisterPaneContent({row.name, row.width, row.height, row.factory});
    return true;
}();

// Panes whose icons bitmap 414 holds, in its order.
const UINT kPaneIconIds[] = {ID_PANE_OPTIONS, ID_PANE_OUTLINE,    ID_PANE_TRANSPARENCY, ID_PANE_BEVEL,
                             ID_PANE_EFFECTS, ID_PANE_LIGHTS,     ID_PANE_SURFACE_SKIN, ID_PANE_WHEEL,
                             ID_PANE_MEMORY,  ID_PANE_DIMENSIONS, ID_PANE_LAYERS,       ID_PANE_QUICK_PALETTE};

}  // namespace

BOOL CMainFrame::CreatePanes()
{
    if (!m_paneManager.InstallDockingPanes(this))
        return FALSE;
    ApplyPaneTheme(static_cast<int>(AfxGetApp()->GetProfileInt(u"Settings", u"PaneTheme", 2)));
    for (const PaneRow& row : kPanes) {
        CKitPane* neighbour = row.below ? m_paneManager.FindPane(row.below) : nullptr;
        if (!m_paneManager.CreatePane(row.id, CRect(0, 0, row.width, row.height), row.side, neighbour))
            return FALSE;
    }
    // Bitmap 414's green is transparent.
    m_paneManager.SetIcons(IDB_PANE_ICONS, kPaneIconIds, static_cast<int>(std::size(kPaneIconIds)), RGB(0, 255, 0));

    m_paneManager.ShowPane(ID_PANE_OPTIONS);
    m_paneManager.ClosePane(ID_PANE_TIMELINE);
    // "Reset Layout" goes back to this arrangement of panes and bars; every start begins with it.
    m_paneManager.SaveLayout(kDefaultLayout);
    GetCommandBars()->SaveBarState(kDefaultLayout);
    AfxGetApp()->WriteProfileInt(u"Settings", u"LayoutSave", 1);
    return TRUE;
}

void CMainFrame::OnResetLayout()
{
    if (AfxMessageBox(u"This will reset the position of the floating toolbars to the default.\nThis can come handy if "
                      u"you think you may 'lost' some of the toolbars..:-)\nDo you want to continue?",
                      MB_YESNO) != IDYES)
        return;
    m_paneManager.LoadLayout(kDefaultLayout);
    GetCommandBars()->LoadBarState(kDefaultLayout);
    // The default arrangement is the editing look's; the look of the active document stays.
    CView* view = GetActiveEditView();
    CDocument* document = view ? view->GetDocument() : nullptr;
    auto* drawing = dynamic_cast<CVistrelDoc*>(document);
    ShowEditingTools(drawing && drawing->EditMode ? TRUE : FALSE);
    RecalcLayout();
}

void CMainFrame::EnterCaptureLook()
{
    ShowEditingTools(FALSE);
}

void CMainFrame::ShowEditingTools(BOOL show)
{
    if (m_pToolsBar)
        m_pToolsBar->SetVisible(show);
    if (m_pObjectBar)
        m_pObjectBar->SetVisible(show);
    if (!m_paneManager.GetSite())
        return;
    // A pane the user pinned into the auto-hide strip stays there: it is only slid back.
    const bool paletteAutoHidden = m_paneManager.IsPaneAutoHidden(ID_PANE_QUICK_PALETTE);
    const bool propertiesAutoHidden = m_paneManager.IsPaneAutoHidden(ID_PANE_PROPERTIES);
    if (show) {
        if (!paletteAutoHidden)
            m_paneManager.ShowPane(ID_PANE_QUICK_PALETTE);
        if (propertiesAutoHidden)
            m_paneManager.HidePane(ID_PANE_PROPERTIES);
        else
            m_paneManager.ShowPane(ID_PANE_PROPERTIES);
        if (CPropertColor* options = GetOptionsPane()) options->FitPaneToContent();
    } else {
        for (const UINT id : {ID_PANE_QUICK_PALETTE, ID_PANE_PROPERTIES}) {
            if (m_paneManager.IsPaneAutoHidden(id))
                m_paneManager.HidePane(id);
            else
                m_paneManager.ClosePane(id);
        }
    }
}

std::unique_ptr<CWnd>* CMainFrame::PaneContentSlot(UINT paneId)
{
    switch (paneId) {
    case ID_PANE_QUICK_PALETTE:
        return &m_wndQuickPalette;
    case ID_PANE_OPTIONS:
        return &m_wndOptions;
    case ID_PANE_PROPERTIES:
        return &m_wndProperties;
    case ID_PANE_TIMELINE:
        return &m_wndTimeline;
    default:
        return nullptr;
    }
}

CWnd* CMainFrame::GetPaneContent(UINT paneId) const
{
    std::unique_ptr<CWnd>* slot = const_cast<CMainFrame*>(this)->PaneContentSlot(paneId);
    return slot ? slot->get() : nullptr;
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM code, LPARAM lParam)
{
    auto* pane = reinterpret_cast<CKitPane*>(lParam);
    if (!pane)
        return FALSE;
    if (code == KIT_DPN_SHOWWINDOW) {
        if (pane->IsValid())
            return TRUE;
        std::unique_ptr<CWnd>* slot = PaneContentSlot(pane->GetID());
        if (!slot)
            return FALSE;
        if (!*slot) {
            for (const PaneRow& row : kPanes) {
                if (row.id == pane->GetID())
                    *slot = row.factory(pane);
            }
        }
        if (*slot)
            pane->Attach(slot->get());
        return TRUE;
    }
    if (code == KIT_DPN_CLOSEPANE && pane->GetID() == ID_PANE_LIGHTS) {
        // The lights pane and its companion close together.
        if (m_paneManager.FindPane(ID_PANE_LIGHTS_COMPANION))
            m_paneManager.ClosePane(ID_PANE_LIGHTS_COMPANION);
        return TRUE;
    }
    return FALSE;
}
