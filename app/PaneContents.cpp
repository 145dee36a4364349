#include "app/PaneContents.h"

#include "animation/PaneTimelie.h"
#include "app/DockPaneWnd.h"
#include "app/MainFrame.h"
#include "controls/PaneView.h"
#include "document/VistrelDoc.h"
#include "library/StyleDlg.h"
#include "view/VistrelView.h"

std::unique_ptr<CWnd> CreateQuickPaletteContent(CWnd* pane)
{
    auto content = std::make_unique<CDockPaneWnd<CStyleDlg>>();
    if (!content->CreatePane(pane))
        return nullptr;
    content->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    // The canvas view that is active when the pane first shows is the one it serves.
    content->SetView(CVistrelView::GetActiveVistrelView());
    return content;
}

std::unique_ptr<CWnd> CreatePropertiesContent(CWnd* pane)
{
    auto content = std::make_unique<CDockPaneWnd<CPaneView>>();
    if (!content->CreatePane(pane))
        return nullptr;
    // The pane wrapper's one-pixel frame, as around every pane's content.
    content->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    return content;
}

std::unique_ptr<CWnd> CreateTimelineContent(CWnd* pane)
{
    auto content = std::make_unique<CDockPaneWnd<CPaneTimelie>>();
    if (!content->Create(pane))
        return nullptr;
    content->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    // The pane shows the animation of the active document from the start.
    CMainFrame* frame = GetMainFrame();
    if (auto* view = frame ? dynamic_cast<CVistrelView*>(frame->GetActiveEditView()) : nullptr)
        content->SetDocument(view, view->GetDocument(), -1);
    return content;
}
