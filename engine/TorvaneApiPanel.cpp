// The exported functions of the parameter panel: one panel window in the
// host's dialog, filled from the published list, read back into it and
// through it into the graph after every change the user makes.

#include "engine/TorvaneApi.h"

#include "controls/MultiControl.h"
#include "engine/TorvaneGlobals.h"
#include "engine/UserData.h"
#include "platform/uikit/KitTheme.h"

using namespace torvane;

namespace torvane {

void DeletePanel()
{
    TorvaneGlobals& g = Globals();
    CMultiControl* panel = g.panel;
    g.panel = nullptr;
    delete panel;
}

void FillPanel(CMultiControl& panel)
{
    Globals().published.FillControl(&panel);
    if (panel.GetSafeHwnd())
        panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

} // namespace torvane

namespace {

// The values of the panel into the published list and, through the item the
// user changed last, into the graph; or, with apply 0, the list into the panel.
void Update(CMultiControl& panel, int apply, CWnd* notify)
{
    TorvaneGlobals& g = Globals();
    if (!apply) {
        FillPanel(panel);
        return;
    }
    const int k = panel.GetLastChangedItem();
    const double v = panel.GetLastChangedValue();
    g.published.UpdateFromControl(&panel);
    if (CGraphMaster* graph = CurrentGraph()) {
        graph->PressPublishedButton(g.published, k, static_cast<int>(v), notify);
        graph->ApplyPublishedEntry(g.published, k);
    }
}

} // namespace

void torvane_CreateMultiControl(CWnd* parent, RECT rect, COLORREF background)
{
    TorvaneGlobals& g = Globals();
    if (g.panel)
        return;
    auto* panel = new CMultiControl;
    g.panel = panel;
    panel->SetCount(0);
    if (background >= 2)
        panel->m_crBackground = background;
    else if (background == 0)
        panel->m_crBackground = CKitPaintManager::GetButtonFaceColor();
    if (parent)
        panel->Create(rect, parent);
    panel->m_sTexturesFolder = CUserData(u"Torvane", 0).GetSubFolder(u"Textures");
    FillPanel(*panel);
}

void torvane_DeleteMultiControl()
{
    DeletePanel();
}

HWND torvane_GetMultiControlHWND()
{
    return Globals().panel ? Globals().panel->GetSafeHwnd() : nullptr;
}

void torvane_ResizeMultiControl(CWnd*, RECT rect)
{
    CMultiControl* panel = Globals().panel;
    if (!panel || !panel->GetSafeHwnd())
        return;
    panel->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    panel->Invalidate();
}

void torvane_SetMultiControlLabelColor(COLORREF face, COLORREF text)
{
    if (CMultiControl* panel = Globals().panel) {
        panel->m_crButtonFace = face;
        panel->m_crButtonText = text;
    }
}

void torvane_MultiControlLock(int lock)
{
    if (CMultiControl* panel = Globals().panel)
        panel->m_bLock = lock;
}

void torvane_UpdateMultiControl(int apply, CWnd* notify)
{
    if (CMultiControl* panel = Globals().panel)
        Update(*panel, apply, notify);
}

void torvane_UpdateExtMultiControl(CWnd* panel, int apply, CWnd* notify)
{
    // Only the engine's own panel class can be read; any other window is
    // left alone rather than taken for one.
    if (!panel || !panel->IsKindOf(RUNTIME_CLASS(CMultiControl)))
        return;
    Update(*static_cast<CMultiControl*>(panel), apply, notify);
}
